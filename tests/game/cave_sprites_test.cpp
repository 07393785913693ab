/*
 * Checks how a Cave picks a sprite for each cell from its tile and its neighbours, and how it
 * draws those sprites. The table test paints a small picture over an all-Floor room and runs
 * pick_sprite on one cell. Other tests check that the whole-room pass agrees with cell-by-cell
 * picks, and that chests get their sprites from set_tile. The CaveDraw fixture writes a generated
 * sheet into a temporary working directory, opens Graphics on first use and reads back single
 * pixels to tell plain, dimmed and undrawn cells apart.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/graphics.h"
#include "game/cave.h"
#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;

TEST(CaveSprites, FollowTheTileAndItsMatchingNeighbours) {
    struct Case {
        const char* what;
        Picture picture;  // painted over an all-Floor room at (px, py)
        int px, py;
        int x, y;  // the cell asked about
        int sprite;
    };
    const Case cases[] = {
        {"lone rock", {"...", ".#.", "..."}, 10, 10, 11, 11, 8},
        {"rock inside rock", {".#.", "###", ".#."}, 10, 10, 11, 11, 23},
        {"rock above and to the left", {".#.", "##.", "..."}, 10, 10, 11, 11, 17},
        {"row 0 counts above as rock", {".#.", "..."}, 10, 0, 11, 0, 16},
        {"corner cell: left and above outside", {"#.", ".."}, 0, 0, 0, 0, 17},
        {"OutOfBounds matches everything", {"._.", "_#_", "._."}, 10, 10, 11, 11, 23},
        {"a Hole does not match Wall", {"...", "#o.", "..."}, 10, 10, 11, 11, 24},
        {"a Wall does not match Hole", {"...", "o#o", "..."}, 10, 10, 11, 11, 8},
        {"water right and below", {"...", ".~~", ".~."}, 10, 10, 11, 11, 46},
        {"lava left and above", {".L.", "LL.", "..."}, 10, 10, 11, 11, 65},
        {"entrance between entrances", {"EEE"}, 10, 27, 11, 27, 3},
        {"entrance ignores above and below", {".E.", "#E#", ".E."}, 10, 10, 11, 11, 0},
        {"entrance run ending at the room's left edge", {"E#"}, 0, 27, 0, 27, 1},
        {"one-cell exit between rock", {"#X#"}, 10, 0, 11, 0, 4},
        {"exit with an exit to the right", {"#XX"}, 10, 0, 11, 0, 6},
        {"floor is floor whatever its neighbours", {"###", "#.#", "###"}, 10, 10, 11, 11, 4},
        {"reserved", {"R"}, 10, 10, 10, 10, 0},
        {"marker", {"M"}, 10, 10, 10, 10, 0},
        {"an OutOfBounds cell", {"_"}, 10, 10, 10, 10, 0},
        {"chest", {"CCC"}, 10, 10, 11, 10, 72},
        {"open chest", {"ccc"}, 10, 10, 11, 10, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cave cave;
        fill(cave, Tile::Floor);
        paint(cave, c.picture, c.px, c.py);
        // Clearing the asked cell to -1 first means a pick_sprite that wrote nothing fails the
        // check instead of passing on a leftover value; cells is row-major, so the index is x + 32
        // * y.
        cave.cells[c.x + Cave::width * c.y].sprite = -1;
        cave.pick_sprite(c.x, c.y);
        EXPECT_EQ(cave.get_cell(c.x, c.y).sprite, c.sprite);
    }
}

TEST(CaveSprites, MatchOrOobAcceptsOutsideOutOfBoundsAndTheSameTile) {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.set_tile(3, 3, Tile::OutOfBounds);
    cave.set_tile(4, 3, Tile::Water);
    // (-1, 0) and (0, 28) lie just outside the 32 x 28 grid, and (3, 3) holds OutOfBounds; all
    // three match whatever tile is asked for.
    EXPECT_TRUE(cave.match_or_oob(-1, 0, Tile::Wall));
    EXPECT_TRUE(cave.match_or_oob(0, 28, Tile::Wall));
    EXPECT_TRUE(cave.match_or_oob(3, 3, Tile::Lava));
    EXPECT_TRUE(cave.match_or_oob(4, 3, Tile::Water));
    EXPECT_FALSE(cave.match_or_oob(4, 3, Tile::Wall));
    EXPECT_FALSE(cave.match_or_oob(5, 3, Tile::Wall));
}

TEST(CaveSprites, PickAllCoversEveryCell) {
    Cave cave = cave_from({
        "####",
        "#.o#",
        "#~E#",
    });
    // Marking every cell -1 lets the last loop catch any cell the pass skipped, not only the 4 x 3
    // block compared above.
    for (Cave::Cell& cell : cave.cells) cell.sprite = -1;
    cave.pick_all_sprites();
    const int expected[3][4] = {
        {23, 21, 21, 23},
        {19, 4, 24, 22},
        {19, 40, 0, 22},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(cave.get_cell(x, y).sprite, expected[y][x]) << x << ", " << y;
        }
    }
    for (const Cave::Cell& cell : cave.cells) ASSERT_NE(cell.sprite, -1);
}

// The whole-room pass reads neighbours its own way; cell by cell must give the same sprites on
// rooms with every tile kind, entrance and exit rows, a chest and stray OutOfBounds cells.
TEST(CaveSprites, PickAllAgreesWithPickingEachCell) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        Cave cave;
        cave.generate(seed);
        cave.make_exit(27, Tile::Entrance);
        cave.make_exit(0, Tile::Exit);
        cave.add_treasure();
        const Tile kinds[] = {Tile::OutOfBounds, Tile::Reserved, Tile::Marker, Tile::Hole, Tile::Water, Tile::Lava};
        for (int i = 0; i < 30; ++i) {
            // Spreads 30 overwrites per seed: column n % 32, row (n / 32) % 28, kind n % 6. For
            // seed 0 and i = 1, n = 104729 puts Lava at (25, 24).
            const std::uint32_t n = seed * 7919u + static_cast<std::uint32_t>(i) * 104729u;
            cave.set_tile(static_cast<int>(n % 32u), static_cast<int>((n / 32u) % 28u), kinds[n % 6u]);
        }
        // The copy is taken before either pass, so both start from the same tiles and sprites.
        Cave one_by_one = cave;
        cave.pick_all_sprites();
        for (int y = 0; y < Cave::height; ++y) {
            for (int x = 0; x < Cave::width; ++x) one_by_one.pick_sprite(x, y);
        }
        for (int i = 0; i < Cave::cell_count; ++i) {
            ASSERT_EQ(cave.cells[i].sprite, one_by_one.cells[i].sprite)
                << "seed " << seed << " cell " << i % Cave::width << ", " << i / Cave::width;
        }
    }
}

TEST(CaveSprites, ChestsGetTheirSpritesWithoutASpritePass) {
    Cave cave;
    cave.generate(21);
    cave.add_treasure();
    int chests = 0;
    for (const Cave::Cell& cell : cave.cells) {
        if (cell.tile == Tile::Chest) {
            ++chests;
            EXPECT_EQ(cell.sprite, 72);
        }
    }
    ASSERT_EQ(chests, 1);
    // No sprite pass runs in this test, so every other cell keeps sprite 0 and only set_tile's
    // chest handling produces 72 and then 73.
    cave.open_chest();
    for (const Cave::Cell& cell : cave.cells) {
        if (cell.tile == Tile::OpenChest) {
            EXPECT_EQ(cell.sprite, 73);
        } else {
            EXPECT_EQ(cell.sprite, 0) << "no sprite pass happened";
        }
    }
}

// ---- Drawing, headless ----

constexpr unsigned kBackground = 0x204060ffu;

// The colour of sprite n in the test sheet, 0xRRGGBB: distinct and far from the background.
std::uint32_t sheet_colour(int n) {
    // For sprite 10 this gives red 205, green 30 and blue 240, that is 0xcd1ef0; up to n = 79
    // green stays at most 237, so no channel spills into the next.
    return (static_cast<std::uint32_t>(200 + n / 2) << 16) | (static_cast<std::uint32_t>(3 * n) << 8) | 0xf0u;
}

// A window on the dummy video driver, drawing from a temporary working directory that holds
// content/tiles.png (or not, when `with_sheet` is false).
class CaveDraw : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        old_dir_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("grotmere_cave_draw_" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "content");
        // Changing the working directory makes the relative path content/tiles.png resolve inside
        // the temporary directory.
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        // Graphics is destroyed before the video subsystem shuts down, and the old working
        // directory is restored before the temporary one is deleted.
        graphics_.reset();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void write_sheet() {
        // 128 x 160 pixels holds 8 columns by 10 rows of 16-pixel sprites; sprite n starts at (16
        // * (n % 8), 16 * (n / 8)), so sprite 10 starts at (32, 16).
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 128, 160, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(sheet, nullptr) << SDL_GetError();
        for (int n = 0; n < 80; ++n) {
            const std::uint32_t c = sheet_colour(n);
            const SDL_Rect r{16 * (n % 8), 16 * (n / 8), 16, 16};
            SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, c >> 16, (c >> 8) & 0xff, c & 0xff, 0xff));
        }
        ASSERT_EQ(IMG_SavePNG(sheet, "content/tiles.png"), 0) << SDL_GetError();
        SDL_FreeSurface(sheet);
    }

    // Built on the first call, so a test that calls write_sheet does so before the window exists.
    Graphics& graphics() {
        if (!graphics_) {
            Graphics::Config config;
            config.fullscreen = false;
            config.accelerated = false;
            config.vsync = false;
            config.width = 512;
            config.height = 480;
            config.title = "cave draw test";
            graphics_ = std::make_unique<Graphics>(config);
        }
        return *graphics_;
    }

    // 0xRRGGBB of one pixel of the frame.
    std::uint32_t pixel(int x, int y) {
        std::uint32_t value = 0;
        const SDL_Rect r{x, y, 1, 1};
        // Reading in RGBA8888 puts alpha in the low byte, and the shift below drops it;
        // kBackground >> 8 yields the background's 0x204060 the same way.
        EXPECT_EQ(SDL_RenderReadPixels(graphics().renderer.get(), &r, SDL_PIXELFORMAT_RGBA8888, &value, 4), 0);
        return value >> 8;
    }

    // Half brightness: each channel of a colour under the black square of alpha 128.
    static bool dimmed(std::uint32_t seen, std::uint32_t plain) {
        for (int shift : {0, 8, 16}) {
            const int s = static_cast<int>((seen >> shift) & 0xff);
            const int p = static_cast<int>((plain >> shift) & 0xff);
            // A channel passes when twice the seen value is within 3 of the plain one, which
            // allows for rounding: a plain 240 accepts 119 to 121.
            if (std::abs(2 * s - p) > 3) return false;
        }
        return true;
    }

    // Floor everywhere; (0, 0) lit, (1, 0) remembered, (2, 0) unseen, each with its own sprite.
    static Cave three_cells() {
        Cave cave;
        fill(cave, Tile::Floor);
        // Cells are {tile, visible, seen, sprite}; cell 1 is seen but not visible, which these
        // tests treat as remembered.
        cave.cells[0] = {Tile::Floor, true, true, 10};
        cave.cells[1] = {Tile::Floor, false, true, 20};
        cave.cells[2] = {Tile::Floor, false, false, 30};
        return cave;
    }

    std::filesystem::path old_dir_;
    std::filesystem::path dir_;
    std::unique_ptr<Graphics> graphics_;
};

TEST_F(CaveDraw, ShowsSeenCellsAndDimsTheRemembered) {
    write_sheet();
    const Cave cave = three_cells();
    graphics().clear(kBackground);
    cave.draw(graphics(), 0, 0);
    EXPECT_EQ(pixel(8, 8), sheet_colour(10)) << "a visible cell is drawn plainly";
    EXPECT_TRUE(dimmed(pixel(24, 8), sheet_colour(20))) << std::hex << pixel(24, 8);
    EXPECT_EQ(pixel(40, 8), kBackground >> 8) << "an unseen cell draws nothing";
    // (8, 24) lies in row 1, Floor that was never seen, so it stays background.
    EXPECT_EQ(pixel(8, 24), kBackground >> 8);
}

TEST_F(CaveDraw, DisplacesTheRoom) {
    write_sheet();
    const Cave cave = three_cells();
    graphics().clear(kBackground);
    cave.draw(graphics(), 3, -2);
    // Cell (0, 0) lands at (-3, 2), cell (1, 0) at (13, 2).
    EXPECT_EQ(pixel(12, 2), sheet_colour(10));
    EXPECT_EQ(pixel(12, 17), sheet_colour(10));
    // Pixel rows 2 to 17 are the 16 rows of cell (0, 0), so rows 1 and 18 fall just outside it.
    EXPECT_EQ(pixel(12, 1), kBackground >> 8);
    EXPECT_EQ(pixel(12, 18), kBackground >> 8);
    EXPECT_TRUE(dimmed(pixel(13, 2), sheet_colour(20)));
    EXPECT_TRUE(dimmed(pixel(28, 17), sheet_colour(20)));
    // Column 29 belongs to cell (2, 0), which is unseen.
    EXPECT_EQ(pixel(29, 2), kBackground >> 8);
}

TEST_F(CaveDraw, UnseenRoomDrawsNothing) {
    write_sheet();
    Cave cave;
    cave.generate(4);
    cave.pick_all_sprites();
    graphics().clear(kBackground);
    cave.draw(graphics(), 0, 0);
    // Samples every 37th row and 41st column of the 448-pixel-high room area.
    for (int y = 4; y < 448; y += 37) {
        for (int x = 5; x < 512; x += 41) {
            ASSERT_EQ(pixel(x, y), kBackground >> 8) << x << ", " << y;
        }
    }
}

TEST_F(CaveDraw, WithoutASheetOnlyTheDimmingShows) {
    const Cave cave = three_cells();
    graphics().clear(kBackground);
    cave.draw(graphics(), 0, 0);
    // Without content/tiles.png no sprite appears, so the visible cell stays background while the
    // remembered one still gets its half-dark square.
    EXPECT_EQ(pixel(8, 8), kBackground >> 8);
    EXPECT_TRUE(dimmed(pixel(24, 8), kBackground >> 8)) << std::hex << pixel(24, 8);
    EXPECT_EQ(pixel(40, 8), kBackground >> 8);
}

}  // namespace
