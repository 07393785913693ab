#include "tools/art.h"

#include "game/content.h"
#include "tools/explorer.h"
#include "tools/font.h"
#include "tools/palette.h"
#include "tools/pictures.h"
#include "tools/tiles.h"

namespace art {

namespace {

// The full-screen pictures are painted in thousands of colours and stored in 256: about a level
// a channel from the painting, which no one sees, for files of half the size (the title's is the
// first picture a phone waits for).
constexpr int kPictureColours = 256;

bool save_picture(Canvas picture, const std::string& path) {
    picture.pixels = palette::reduced(picture.pixels, kPictureColours);
    return picture.save_png(path);
}

}  // namespace

bool write_all(const std::string& folder) {
    const std::string out = folder + "/";
    bool ok = true;
    ok = font::sheet().save_png(out + Content::kFontSheet) && ok;
    ok = tiles::sheet().save_png(out + Content::kTileSheet) && ok;
    ok = explorer::sheet().save_png(out + Content::kExplorerSheet) && ok;
    ok = pictures::box().save_png(out + Content::kBoxSheet) && ok;
    ok = save_picture(pictures::title(), out + Content::kTitlePicture) && ok;
    ok = save_picture(pictures::story(), out + Content::kStoryPicture) && ok;
    ok = save_picture(pictures::winner(), out + Content::kWinnerPicture) && ok;
    return ok;
}

bool write_icons(const std::string& folder) {
    const std::string out = folder + "/";
    bool ok = true;
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        ok = pictures::icon(size).save_png(out + "grotmere-" + std::to_string(size) + ".png") && ok;
    }
    // The web page's home-screen icons: cropped by Android's launchers, and by iOS, which also
    // shows no transparency.
    for (int size : {180, 512}) {
        ok = pictures::maskable_icon(size).save_png(out + "grotmere-maskable-" + std::to_string(size) + ".png") && ok;
    }
    return ok;
}

}  // namespace art
