// The generated content in <build>/content: picture sizes and sheets, the music's loop
// markers and seams, and that the generator writes the same bytes every time.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>  // and POSIX's mkdtemp with it
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/content.h"
#include "tools/canvas.h"
#include "tools/pictures.h"

namespace {

const std::string kContent = std::string(GROTMERE_BUILD_DIR) + "/content/";
const std::string kGenerator = std::string(GROTMERE_BUILD_DIR) + "/tools/make_content";

constexpr double kLoopStart = Content::kCaveLoopStart;
constexpr double kLoopEnd = Content::kCaveLoopEnd;
constexpr int kRate = Content::kMusicRate;

// A picture decoded to RGBA8888, one 0xRRGGBBAA word a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    int alpha(int x, int y) const { return int(at(x, y) & 255); }
    int luma(int x, int y) const {
        const std::uint32_t p = at(x, y);
        return int((p >> 24) * 3 + ((p >> 16) & 255) * 6 + ((p >> 8) & 255)) / 10;
    }
};

Picture load_picture(const std::string& name) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load((kContent + name).c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << name << ": " << IMG_GetError();
        return picture;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        picture.pixels.insert(picture.pixels.end(), row, row + rgba->w);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

bool cell_has_ink(const Picture& p, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (p.alpha(x, y) != 0) return true;
    return false;
}

std::vector<std::uint32_t> cell_pixels(const Picture& p, int x0, int y0, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) out.push_back(p.at(x, y));
    return out;
}

// Mean brightness step between neighbouring pixels: low for a calm area that text can sit on.
double busyness(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            sum += std::abs(p.luma(x, y) - p.luma(x + 1, y)) + std::abs(p.luma(x, y) - p.luma(x, y + 1));
            count += 2;
        }
    return sum / double(count);
}

class Content : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_Init(SDL_INIT_AUDIO);
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(Content, PicturesArePngOfTheirExactSize) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"text.png", 128, 96},   {"tiles.png", 128, 160}, {"char.png", 64, 96},
                          {"box.png", 24, 24},     {"title.png", 512, 480}, {"story.png", 512, 480},
                          {"winner.png", 512, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_RWops* file = SDL_RWFromFile((kContent + c.name).c_str(), "rb");
        ASSERT_NE(file, nullptr) << SDL_GetError();
        EXPECT_TRUE(IMG_isPNG(file));
        SDL_RWclose(file);
        const Picture p = load_picture(c.name);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

// A picture with no see-through pixel is stored without alpha, which the phone's first visit
// downloads faster: as a palette (PNG colour type 3) where it has at most 256 colours, else as
// RGB (type 2); one with any see-through pixel keeps its alpha (type 6). The full-screen
// pictures are stored in 256 colours, the sheets and the round icons are see-through.
TEST_F(Content, OpaquePicturesAreStoredWithoutAlpha) {
    constexpr int kPalette = 3, kRgb = 2, kRgba = 6;
    struct Case {
        std::string name;
        int colour_type;
    };
    const Case cases[] = {{"title.png", kPalette},
                          {"story.png", kPalette},
                          {"winner.png", kPalette},
                          {"text.png", kRgba},
                          {"tiles.png", kRgba},
                          {"char.png", kRgba},
                          {"box.png", kRgba},
                          {"../icons/grotmere-192.png", kRgba},
                          {"../icons/grotmere-maskable-180.png", kRgb},
                          {"../icons/grotmere-maskable-512.png", kRgb}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream file(kContent + c.name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 25u);
        // The colour type is the tenth byte of the header chunk's data, which follows the
        // signature (8 bytes), the chunk's length and its name (4 each), width and height.
        EXPECT_EQ(int(bytes[25]), c.colour_type);
        const Picture p = load_picture(c.name);
        const bool opaque =
            std::all_of(p.pixels.begin(), p.pixels.end(), [](std::uint32_t px) { return (px & 255) == 255; });
        EXPECT_EQ(opaque, c.colour_type != kRgba) << "the case's expectation follows the picture";
    }
}

// The full-screen pictures are painted in thousands of colours and stored in 256: what the
// player sees may differ from the painting by about a level a channel on the whole, only a
// handful of pixels (a few bright stars) by more than a dozen, and the title's dark cave mouth,
// where a step of two levels shows, keeps its shades.
TEST_F(Content, FullScreenPicturesAreStoredCloseToThePainting) {
    struct Box {
        int left, top, right, bottom;
    };
    struct Distance {
        double rms = 0;
        int far_off = 0;  // pixels with a channel more than 12 levels off
    };
    const auto distance = [](const Picture& stored, const Canvas& painted, Box box) {
        Distance d;
        double squares = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                int worst = 0;
                for (int shift : {8, 16, 24}) {
                    const int off =
                        std::abs(int((stored.at(x, y) >> shift) & 255) - int((painted.get(x, y) >> shift) & 255));
                    squares += off * off;
                    worst = std::max(worst, off);
                }
                if (worst > 12) ++d.far_off;
            }
        d.rms = std::sqrt(squares / (3.0 * (box.right - box.left) * (box.bottom - box.top)));
        return d;
    };
    struct Case {
        const char* name;
        Canvas painted;
        std::optional<Box> dark;  // a dark part, held closer
    };
    // The title's dark part is the mouth of the cave, its glow and the path leading in.
    const Case cases[] = {{"title.png", pictures::title(), Box{176, 262, 336, 432}},
                          {"story.png", pictures::story(), std::nullopt},
                          {"winner.png", pictures::winner(), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture stored = load_picture(c.name);
        ASSERT_EQ(stored.width, c.painted.width);
        ASSERT_EQ(stored.height, c.painted.height);
        EXPECT_GT(std::set<std::uint32_t>(c.painted.pixels.begin(), c.painted.pixels.end()).size(), 256u)
            << "painted in more colours than a palette holds";
        const Distance whole = distance(stored, c.painted, {0, 0, stored.width, stored.height});
        EXPECT_LE(whole.rms, 1.5);
        EXPECT_LE(whole.far_off, 16);
        if (c.dark) {
            EXPECT_LE(distance(stored, c.painted, *c.dark).rms, 1.0);
        }
    }
}

// The web page's icons: the round one is see-through outside its medallion; the maskable
// ones, which launchers crop to their own shape keeping the middle circle of 80 % of the
// side, are opaque to the edges with everything but plain rock inside that circle.
TEST_F(Content, WebIconsHaveTheirSizesAndTheMaskableOnesKeepToTheSafeCircle) {
    struct Case {
        const char* name;
        int size;
        bool maskable;
    };
    const Case cases[] = {{"grotmere-192.png", 192, false},
                          {"grotmere-512.png", 512, false},
                          {"grotmere-maskable-180.png", 180, true},
                          {"grotmere-maskable-512.png", 512, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = load_picture(std::string("../icons/") + c.name);
        ASSERT_EQ(p.width, c.size);
        ASSERT_EQ(p.height, c.size);
        const std::uint32_t corner = p.at(0, 0);
        EXPECT_EQ(corner & 255, c.maskable ? 255u : 0u);
        // The amulet's soft shadow may tint the rock by a shade; anything more is art.
        const auto rock = [&](int x, int y) {
            for (int shift : {8, 16, 24})
                if (std::abs(int((p.at(x, y) >> shift) & 255) - int((corner >> shift) & 255)) > 4) return false;
            return p.alpha(x, y) == int(corner & 255);
        };
        int outside_safe = 0, inside_art = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                const double d = std::hypot(x + 0.5 - c.size / 2.0, y + 0.5 - c.size / 2.0);
                if (c.maskable && (p.alpha(x, y) != 255 || (d > 0.4 * c.size && !rock(x, y)))) ++outside_safe;
                if (d < 0.4 * c.size && !rock(x, y)) ++inside_art;
            }
        EXPECT_EQ(outside_safe, 0) << "pixels a launcher may crop away";
        EXPECT_GT(inside_art, c.size * c.size / 4) << "the medallion fills the middle";
    }
}

TEST_F(Content, FontSheetHasABlankSpaceAndInkInEveryPrintableGlyph) {
    const Picture font = load_picture("text.png");
    ASSERT_EQ(font.width, 128);
    EXPECT_FALSE(cell_has_ink(font, 0, 0, 8, 16)) << "the space cell is drawn for every unprintable byte";
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(code);
        const int cell = code - 32;
        EXPECT_TRUE(cell_has_ink(font, (cell % 16) * 8, (cell / 16) * 16, 8, 16));
    }
}

TEST_F(Content, EveryTileSpriteIsDrawnAndTheRockPiecesDiffer) {
    const Picture tiles = load_picture("tiles.png");
    ASSERT_EQ(tiles.width, 128);
    auto sprite = [&](int n) { return cell_pixels(tiles, (n % 8) * 16, (n / 8) * 16, 16, 16); };
    for (int n = 0; n < 74; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(cell_has_ink(tiles, (n % 8) * 16, (n / 8) * 16, 16, 16));
    }
    // Rock pieces 8-23, one per neighbour mask: two equal pieces would hide an edge.
    for (int a = 8; a < 24; ++a)
        for (int b = a + 1; b < 24; ++b) EXPECT_NE(sprite(a), sprite(b)) << "rock pieces " << a << " and " << b;
    // Every other masked group too, and the two chests, must tell their pieces apart.
    for (int group : {24, 40, 56})
        for (int a = group; a < group + 16; ++a)
            for (int b = a + 1; b < group + 16; ++b) EXPECT_NE(sprite(a), sprite(b)) << "pieces " << a << " and " << b;
    EXPECT_NE(sprite(72), sprite(73)) << "closed and open chest";
}

TEST_F(Content, TilesAreOpaqueSoRoomsHaveNoGaps) {
    const Picture tiles = load_picture("tiles.png");
    ASSERT_EQ(tiles.height, 160);
    for (int n = 0; n < 74; ++n) {
        SCOPED_TRACE(n);
        int see_through = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) see_through += tiles.alpha((n % 8) * 16 + x, (n / 8) * 16 + y) != 255;
        EXPECT_EQ(see_through, 0);
    }
}

TEST_F(Content, ExplorerFacesFourWaysAndWalks) {
    const Picture sheet = load_picture("char.png");
    ASSERT_EQ(sheet.width, 64);
    auto frame = [&](int row, int column) { return cell_pixels(sheet, column * 16, row * 24, 16, 24); };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        for (int column = 0; column < 4; ++column) EXPECT_TRUE(cell_has_ink(sheet, column * 16, row * 24, 16, 24));
        // The stepping frames move away from the standing pose, and differ from each other.
        EXPECT_NE(frame(row, 1), frame(row, 0));
        EXPECT_NE(frame(row, 3), frame(row, 0));
        EXPECT_NE(frame(row, 1), frame(row, 3));
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(frame(a, 0), frame(b, 0)) << "facings " << a << " and " << b;
}

TEST_F(Content, MessageBoxIsATranslucentPanelWithAnOpaqueBorder) {
    const Picture box = load_picture("box.png");
    ASSERT_EQ(box.width, 24);
    // The middle cell is stretched over the whole box: it must be uniform and see-through.
    const std::uint32_t middle = box.at(8, 8);
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) EXPECT_EQ(box.at(x, y), middle);
    EXPECT_GT(box.alpha(12, 12), 100);
    EXPECT_LT(box.alpha(12, 12), 255);
    // Edges are stretched along the box: each row of the top edge and column of the left edge is uniform.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) EXPECT_EQ(box.at(x, y), box.at(8, y));
    for (int x = 0; x < 8; ++x)
        for (int y = 8; y < 16; ++y) EXPECT_EQ(box.at(x, y), box.at(x, 8));
    EXPECT_EQ(box.alpha(12, 1), 255) << "the border is solid";
}

TEST_F(Content, TextAreasOfThePicturesAreCalm) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;  // area where the game writes text
    };
    const Case cases[] = {
        {"title.png", 0, 432, 511, 479},   // "Press any key"
        {"story.png", 64, 32, 448, 160},   // the story's message box
        {"winner.png", 16, 16, 207, 128},  // the ending's text column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = load_picture(c.name);
        ASSERT_EQ(p.width, 512);
        EXPECT_LT(busyness(p, c.x0, c.y0, c.x1, c.y1), 3.0);
        // ...while the picture as a whole has something to show.
        EXPECT_GT(busyness(p, 0, 0, 511, 479), busyness(p, c.x0, c.y0, c.x1, c.y1));
    }
}

// ---- Music -----------------------------------------------------------------------------------

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // The game's format, and no changes allowed: decoded chunks then hold the file's samples.
        ASSERT_EQ(Mix_OpenAudioDevice(kRate, AUDIO_S16LSB, 2, 1024, nullptr, 0), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }

    struct MusicDeleter {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
};

const char* const kCaveTracks[] = {"funky-cave-0.ogg", "funky-cave-1.ogg", "funky-cave-2.ogg", "funky-cave-3.ogg",
                                   "funky-cave-4.ogg"};

TEST_F(Music, CaveTracksShareTheTimeline) {
    for (const char* name : kCaveTracks) {
        SCOPED_TRACE(name);
        std::unique_ptr<Mix_Music, MusicDeleter> music(Mix_LoadMUS((kContent + name).c_str()));
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music.get()), MUS_OGG);
        EXPECT_GE(Mix_MusicDuration(music.get()), kLoopEnd);
        EXPECT_NEAR(Mix_GetMusicLoopStartTime(music.get()), kLoopStart, 0.001);
        EXPECT_NEAR(Mix_GetMusicLoopEndTime(music.get()), kLoopEnd, 0.001);
    }
}

TEST_F(Music, TitleThemeLoadsAndLoopsAsAWhole) {
    std::unique_ptr<Mix_Music, MusicDeleter> music(Mix_LoadMUS((kContent + "title.ogg").c_str()));
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music.get()), MUS_OGG);
    EXPECT_NEAR(Mix_GetMusicLoopStartTime(music.get()), 0.0, 0.001);
    EXPECT_GT(Mix_GetMusicLoopEndTime(music.get()), 30.0);
    EXPECT_LE(Mix_GetMusicLoopEndTime(music.get()), Mix_MusicDuration(music.get()));
}

// Each file runs on past its loop's end with what follows the jump back, so the samples just
// after the loop start must match the samples just after the loop end: if they do, the
// jump is inaudible. Vorbis is lossy and codes the two passages in differently aligned blocks,
// so they match within its coding noise, which is what the ratio below allows.
TEST_F(Music, LoopSeamsContinueWithoutAClick) {
    struct Case {
        const char* name;
        double start, end;
    };
    std::vector<Case> cases;
    for (const char* name : kCaveTracks) cases.push_back({name, kLoopStart, kLoopEnd});
    {
        std::unique_ptr<Mix_Music, MusicDeleter> title(Mix_LoadMUS((kContent + "title.ogg").c_str()));
        ASSERT_NE(title, nullptr);
        cases.push_back({"title.ogg", Mix_GetMusicLoopStartTime(title.get()), Mix_GetMusicLoopEndTime(title.get())});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV((kContent + c.name).c_str()));
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const long frames = long(chunk->alen / 4);
        const long start = std::lround(c.start * kRate), end = std::lround(c.end * kRate);
        const long span = kRate / 2;
        ASSERT_LE(end + span, frames) << "the file must run on past its loop";
        double signal = 0.0, error = 0.0;
        for (long f = 0; f < span; ++f)
            for (int side = 0; side < 2; ++side) {
                const double a = samples[(start + f) * 2 + side], b = samples[(end + f) * 2 + side];
                signal += a * a;
                error += (a - b) * (a - b);
            }
        ASSERT_GT(signal, 0.0) << "silence would pass any seam test";
        // Other music after the jump would give a ratio near 1 or above; a seamless loop only
        // the codec's noise.
        EXPECT_LT(error / signal, 0.03) << "difference across the seam relative to the music";
    }
}

// ---- Determinism -----------------------------------------------------------------------------

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ContentGenerator, WritesTheSameBytesEveryRun) {
    // The build's own run made <build>/content; a second run into a fresh folder must match it.
    std::string pattern = (std::filesystem::temp_directory_path() / "grotmere-content-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path fresh = pattern;
    const std::string command = "\"" + kGenerator + "\" \"" + fresh.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(fresh / name));
        EXPECT_TRUE(read_file(entry.path()) == read_file(fresh / name)) << "differs between two runs";
        ++compared;
    }
    EXPECT_EQ(compared, 13) << "seven pictures and six tracks";
    std::filesystem::remove_all(fresh);
}

// The generator's standard output, a line an entry, and its exit status.
struct Printed {
    std::vector<std::string> lines;
    int status = -1;
};

Printed run_generator(const std::string& arguments) {
    Printed printed;
    const std::string command = "\"" + kGenerator + "\" " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return printed;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line += char(c);
        } else {
            printed.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    printed.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return printed;
}

// The build, the browser build and the script tests know the files only from this list.
TEST(ContentGenerator, ListsWhatItWritesWithTheTitlesFilesFirst) {
    const Printed all = run_generator("--list");
    const Printed title = run_generator("--list title");
    const Printed later = run_generator("--list later");
    ASSERT_EQ(all.status, 0);
    ASSERT_EQ(title.status, 0);
    ASSERT_EQ(later.status, 0);

    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(kContent))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(std::set<std::string>(all.lines.begin(), all.lines.end()), written) << "the list is what the build wrote";
    EXPECT_EQ(all.lines.size(), written.size()) << "no file listed twice";

    // The title screen and its story draw the font, the title picture and the message box.
    EXPECT_EQ(title.lines, (std::vector<std::string>{"text.png", "title.png", "box.png"}));
    std::vector<std::string> joined = title.lines;
    joined.insert(joined.end(), later.lines.begin(), later.lines.end());
    EXPECT_EQ(joined, all.lines) << "the title's files first, then the others in the same order";
    // Play order: each floor's track before the next floor's, the ending's picture last.
    const auto at = [&](const std::string& name) {
        return std::find(all.lines.begin(), all.lines.end(), name) - all.lines.begin();
    };
    for (std::size_t depth = 1; depth < std::size(kCaveTracks); ++depth)
        EXPECT_LT(at(kCaveTracks[depth - 1]), at(kCaveTracks[depth]));
    EXPECT_EQ(all.lines.back(), "winner.png");
}

TEST(ContentGenerator, SaysTheScreenSizeAndRefusesWhatItDoesNotKnow) {
    const Printed screen = run_generator("--screen");
    EXPECT_EQ(screen.status, 0);
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"512x480"}));
    for (const char* wrong : {"--list music", "--list title later", "--screen 2", "--size", "a b c"}) {
        SCOPED_TRACE(wrong);
        const Printed refused = run_generator(wrong);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.lines.empty());
    }
}

}  // namespace
