#include "tools/art.h"

#include "game/content.h"
#include "tools/explorer.h"
#include "tools/font.h"
#include "tools/pictures.h"
#include "tools/tiles.h"

namespace art {

bool write_all(const std::string& folder) {
    const std::string out = folder + "/";
    bool ok = true;
    ok = font::sheet().save_png(out + Content::kFontSheet) && ok;
    ok = tiles::sheet().save_png(out + Content::kTileSheet) && ok;
    ok = explorer::sheet().save_png(out + Content::kExplorerSheet) && ok;
    ok = pictures::box().save_png(out + Content::kBoxSheet) && ok;
    ok = pictures::title().save_png(out + Content::kTitlePicture) && ok;
    ok = pictures::story().save_png(out + Content::kStoryPicture) && ok;
    ok = pictures::winner().save_png(out + Content::kWinnerPicture) && ok;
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
