/*
 * Checks Cave's field of view piece by piece: Shadow containment, ShadowLine's merging of shadow
 * intervals, the octant transform, and calculate_visibility as a whole. The central check runs
 * calculate_visibility and LiteralSight, a plain position-by-position octant scan, from the same
 * viewers on the same caves and demands equal visible and seen flags on every cell. Further tests
 * pin hand-drawn pictures, disc sizes, rock shadows and the memory kept in seen. Several tests
 * call calculate_visibility repeatedly on one cave, since each call clears visible but leaves seen
 * set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/cave.h"
#include "game/field_of_view.h"
#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;
using Shadow = Cave::Shadow;

// Interior open, ring of rock.
Cave open_room() {
    Cave cave;
    fill(cave, Tile::Floor);
    cave.fill_borders();
    return cave;
}

int count_visible(const Cave& cave) {
    int count = 0;
    for (const Cave::Cell& cell : cave.cells) count += cell.visible ? 1 : 0;
    return count;
}

// Flattens a line to start and end pairs, so EXPECT_EQ can compare whole lists and print them on
// failure.
std::vector<std::pair<double, double>> bounds(const Cave::ShadowLine& line) {
    std::vector<std::pair<double, double>> out;
    for (const Shadow& s : line.shadows) out.emplace_back(s.start, s.end);
    return out;
}

TEST(CaveShadow, ContainsWithBothBoundsInclusive) {
    const Shadow s{0.25, 0.5};
    EXPECT_TRUE(s.contains({0.25, 0.5}));
    EXPECT_TRUE(s.contains({0.3, 0.4}));
    EXPECT_FALSE(s.contains({0.2, 0.4}));
    EXPECT_FALSE(s.contains({0.3, 0.6}));
}

TEST(CaveShadowLine, ShadowsOnlyWhatOneShadowHoldsWhole) {
    Cave::ShadowLine line;
    EXPECT_FALSE(line.is_shadowed({0.0, 0.0})) << "an empty line shadows nothing";
    line.shadows = {{0.1, 0.4}, {0.4, 0.7}};
    EXPECT_TRUE(line.is_shadowed({0.45, 0.7}));
    EXPECT_FALSE(line.is_shadowed({0.3, 0.5})) << "two shadows together do not count";
}

TEST(CaveShadowLine, AddMergesWithTheImmediateNeighboursOnly) {
    using Bounds = std::vector<std::pair<double, double>>;
    struct Case {
        Bounds before;
        Shadow added;
        Bounds after;
        const char* why;
    };
    // Traced as LiteralSight's add does it: for {0.5, 0.95} the insertion point is the entry
    // starting at 0.6. 0.95 overlaps that entry, so only its start moves to 0.5. The previous
    // entry ends at 0.4, not past 0.5, so it is left alone.
    const Case cases[] = {
        {{}, {0.2, 0.3}, {{0.2, 0.3}}, "into an empty line"},
        {{{0.5, 0.6}}, {0.1, 0.2}, {{0.1, 0.2}, {0.5, 0.6}}, "in front, apart"},
        {{{0.1, 0.4}, {0.6, 0.9}}, {0.5, 0.7}, {{0.1, 0.4}, {0.5, 0.9}}, "joins the next entry"},
        {{{0.1, 0.4}, {0.6, 0.9}}, {0.3, 0.7}, {{0.1, 0.9}}, "joins both"},
        {{{0.1, 0.4}}, {0.4, 0.5}, {{0.1, 0.4}, {0.4, 0.5}}, "touching is not overlapping"},
        {{{0.1, 0.4}}, {0.3, 0.6}, {{0.1, 0.6}}, "extends the previous entry"},
        {{{0.1, 0.4}, {0.6, 0.9}}, {0.5, 0.95}, {{0.1, 0.4}, {0.5, 0.9}}, "the next entry keeps its end"},
        {{{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}}, {0.15, 0.35}, {{0.1, 0.4}, {0.5, 0.6}}, "entries beyond stay"},
        {{{0.1, 0.4}}, {0.1, 0.3}, {{0.1, 0.4}}, "equal starts meet the entry as next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Cave::ShadowLine line;
        for (const auto& [start, end] : c.before) line.shadows.push_back({start, end});
        line.add(c.added);
        EXPECT_EQ(bounds(line), c.after);
    }
}

TEST(CaveTransform, MapsEachOctantToItsSector) {
    struct Case {
        int octant;
        std::pair<int, int> d;
    };
    // Traced for row 2, col 1: octants 0 to 7 give (col, -row), (row, -col), (row, col), (col,
    // row), (-col, row), (-row, col), (-row, -col) and (-col, -row); any other number gives (0,
    // 0).
    const Case cases[] = {
        {0, {1, -2}},  {1, {2, -1}},  {2, {2, 1}}, {3, {1, 2}}, {4, {-1, 2}}, {5, {-2, 1}},
        {6, {-2, -1}}, {7, {-1, -2}}, {8, {0, 0}}, {9, {0, 0}}, {-1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.octant);
        EXPECT_EQ(transform(2, 1, c.octant), c.d);
    }
}

// The field of view as it reads: every position of every octant, the projection divided
// out each time, the shadow list merged by hand. calculate_visibility must agree with it
// everywhere, viewers outside the grid included.
struct LiteralSight {
    // Flat per-cell flags indexed x + width * y, as fast.cells is read in the comparison. seen is
    // never cleared, so it accumulates over every look, as calculate_visibility's seen must.
    std::vector<bool> visible = std::vector<bool>(Cave::width * Cave::height, false);
    std::vector<bool> seen = std::vector<bool>(Cave::width * Cave::height, false);

    void look(const Cave& cave, int x, int y, int radius) {
        const auto inside = [](int px, int py) { return px >= 0 && px < 32 && py >= 0 && py < 28; };
        std::fill(visible.begin(), visible.end(), false);
        // The viewer's own cell is lit before any octant runs and is never a scanned position,
        // since rows start at 1.
        if (inside(x, y)) visible[x + 32 * y] = seen[x + 32 * y] = true;
        for (int octant = 0; octant < 8; ++octant) {
            std::vector<std::pair<double, double>> line;
            const auto shadowed = [&](double a, double b) {
                for (const auto& [s, e] : line) {
                    if (a >= s && b <= e) return true;
                }
                return false;
            };
            // Merges into the sorted list. i is the first entry whose start is not below a. prev
            // means the entry before i ends strictly past a, and next means entry i starts
            // strictly before b, so touching entries stay apart.
            const auto add = [&](double a, double b) {
                std::size_t i = 0;
                while (i < line.size() && line[i].first < a) ++i;
                const bool prev = i > 0 && line[i - 1].second > a;
                const bool next = i < line.size() && line[i].first < b;
                // Joins both: the previous entry takes the next entry's end and the next entry is
                // erased. For example, 0.1 to 0.4 and 0.6 to 0.9 plus 0.3 to 0.7 become 0.1 to
                // 0.9.
                if (prev && next) {
                    line[i - 1].second = line[i].second;
                    line.erase(line.begin() + static_cast<std::ptrdiff_t>(i));
                } else if (next) {
                    line[i].first = a;
                } else if (prev) {
                    line[i - 1].second = b;
                } else {
                    line.insert(line.begin() + static_cast<std::ptrdiff_t>(i), {a, b});
                }
            };
            // Rows stop at radius - 1 because any position in row radius or beyond has dx^2 + dy^2
            // at least radius^2. For radius 1 or below no row runs, and only the viewer is lit.
            for (int row = 1; row <= radius - 1; ++row) {
                for (int col = 0; col <= row; ++col) {
                    // The position spans slopes a to b, with denominators row + 1 and row. Row 2
                    // col 1 gives 1/3 to 1, and col = row gives a b above 1.
                    const double a = static_cast<double>(col) / (row + 1);
                    const double b = static_cast<double>(col + 1) / row;
                    const auto [dx, dy] = transform(row, col, octant);
                    // Positions outside the disc are skipped without being marked or casting a
                    // shadow: with radius 6, dx 5 and dy 4 give 41, which is not below 36.
                    if (dx * dx + dy * dy >= radius * radius) continue;
                    const int px = x + dx;
                    const int py = y + dy;
                    // A shadowed position clears visible even when another octant sharing that
                    // axis or diagonal lit the cell, while seen set earlier stays.
                    if (shadowed(a, b)) {
                        if (inside(px, py)) visible[px + 32 * py] = false;
                    } else if (inside(px, py)) {
                        visible[px + 32 * py] = seen[px + 32 * py] = true;
                        const Tile t = cave.get_tile(px, py);
                        // Only Wall and OutOfBounds tiles block; the rock cell itself is still lit
                        // before its shadow is added.
                        if (t == Tile::Wall || t == Tile::OutOfBounds) add(a, b);
                    } else {
                        // A position outside the grid is opaque: it casts a shadow over its
                        // interval without lighting anything.
                        add(a, b);
                    }
                }
            }
        }
    }
};

// calculate_visibility against the literal scan for every viewer of the room and `margin`
// cells around it, one call after another, so that `seen` builds up as in play.
testing::AssertionResult sight_matches_from_every_viewer(const Cave& cave, int radius, int margin) {
    // calculate_visibility works on a copy while look reads the untouched cave. Each keeps its own
    // seen flags across the whole sweep, so a difference in memory shows up even when the current
    // view agrees.
    Cave fast = cave;
    LiteralSight literal;
    for (int y = -margin; y < Cave::height + margin; ++y) {
        for (int x = -margin; x < Cave::width + margin; ++x) {
            fast.calculate_visibility(x, y, radius);
            literal.look(cave, x, y, radius);
            for (int i = 0; i < Cave::width * Cave::height; ++i) {
                if (fast.cells[i].visible != literal.visible[i] || fast.cells[i].seen != literal.seen[i]) {
                    return testing::AssertionFailure() << "radius " << radius << " viewer " << x << ", " << y
                                                       << " cell " << i % Cave::width << ", " << i / Cave::width;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(CaveVisibility, MatchesTheOctantScanEverywhere) {
    for (std::uint32_t seed : {3u, 5489u}) {
        Cave cave;
        cave.generate(seed);
        cave.set_tile(5, 5, Tile::OutOfBounds);  // opaque inside the grid too
        // From 42 on the light reaches every cell of the grid from any cell of it.
        for (int radius : {2, 4, 7, 11, 17, 40, 42, 43, 60}) {
            // A margin of 3 adds viewers up to three cells outside every side of the grid.
            ASSERT_TRUE(sight_matches_from_every_viewer(cave, radius, 3)) << "seed " << seed;
        }
        // Far viewers outside the grid with a long reach: their nearest positions lie outside
        // the grid and are opaque, so they light nothing.
        for (const auto& [x, y] : {std::pair{-60, 14}, {16, 90}, {-50, -45}}) {
            Cave fast = cave;
            LiteralSight literal;
            fast.calculate_visibility(x, y, 120);
            literal.look(cave, x, y, 120);
            for (int i = 0; i < Cave::width * Cave::height; ++i) {
                ASSERT_EQ(fast.cells[i].visible, literal.visible[i]) << "viewer " << x << ", " << y << " cell " << i;
            }
        }
    }
}

// The scan takes whole runs of cols at once, guessed from the slopes; the rooms the game plays
// in, with the light radii it uses, must come out as the position-by-position scan gives them
// for every viewer. Some rooms get scattered OutOfBounds cells, rock the generator never makes.
TEST(CaveVisibility, MatchesTheOctantScanOnManyRoomsFromEveryCell) {
    std::mt19937 scatter(99u);
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        Cave cave;
        // Unsigned multiplication wraps modulo 2^32, spreading the 30 small seeds over the whole
        // seed range.
        cave.generate(seed * 2654435761u);
        // Every third room gets twelve OutOfBounds cells from one generator seeded once for all
        // rooms. Later rooms' cells therefore depend on the earlier draws, and a cell may be hit
        // twice.
        if (seed % 3 == 0) {
            for (int i = 0; i < 12; ++i) {
                cave.set_tile(static_cast<int>(scatter() % 32u), static_cast<int>(scatter() % 28u), Tile::OutOfBounds);
            }
        }
        for (int radius : {8, 11, 17}) {
            ASSERT_TRUE(sight_matches_from_every_viewer(cave, radius, 0)) << "seed " << seed;
        }
    }
}

// Small maps drawn as text with the sight expected from '@' (a Floor cell): 'v' lit, '-' dark.
// The room around a map is rock. Sight prefers no direction, so each map is checked in all four
// quarter turns, and in the four turns of its mirror image.
Picture quarter_turn(const Picture& p) {
    // Rotates clockwise: cell (x, y) of an H-row picture moves to row x, column H - 1 - y. The
    // top-left corner goes to the top right, and a 9-wide, 6-tall map becomes 6 wide and 9 tall.
    // Every row must be as long as the first.
    Picture turned(p[0].size(), std::string(p.size(), ' '));
    for (std::size_t y = 0; y < p.size(); ++y) {
        for (std::size_t x = 0; x < p[0].size(); ++x) turned[x][p.size() - 1 - y] = p[y][x];
    }
    return turned;
}

Picture mirrored(Picture p) {
    for (std::string& row : p) std::reverse(row.begin(), row.end());
    return p;
}

Picture sight_from(Picture map, int radius) {
    constexpr int kLeft = 8;
    constexpr int kTop = 6;
    // If several rows hold '@', the last one wins; each '@' found is turned into floor.
    int vx = -1;
    int vy = -1;
    for (int y = 0; y < static_cast<int>(map.size()); ++y) {
        const std::size_t x = map[y].find('@');
        if (x == std::string::npos) continue;
        vx = static_cast<int>(x);
        vy = y;
        map[y][x] = '.';
    }
    Cave cave = cave_from({}, Tile::Wall);
    paint(cave, map, kLeft, kTop);
    cave.calculate_visibility(kLeft + vx, kTop + vy, radius);
    return visibility_of(cave, kLeft, kTop, static_cast<int>(map[0].size()), static_cast<int>(map.size()));
}

TEST(CaveVisibility, SmallMapsInEveryTurnAndMirror) {
    struct Case {
        const char* what;
        int radius;
        Picture map;
        Picture sight;
    };
    // clang-format off
    const Case cases[] = {
        {"a pillar hides a widening wedge behind it; the corners lie beyond the radius", 7,
         {"#########",
          "#.......#",
          "#.......#",
          "#.......#",
          "#.@.#...#",
          "#.......#",
          "#.......#",
          "#.......#",
          "#########"},
         {"vvvvvvvv-",
          "vvvvvvvvv",
          "vvvvvvvv-",
          "vvvvvv---",
          "vvvvv----",
          "vvvvvv---",
          "vvvvvvvv-",
          "vvvvvvvvv",
          "vvvvvvvv-"}},
        {"light through a doorway fans out beyond it", 9,
         {"###########",
          "#.........#",
          "#.........#",
          "#####.#####",
          "#.........#",
          "#....@....#",
          "#.........#",
          "###########"},
         {"----vvv----",
          "----vvv----",
          "----vvv----",
          "vvvvvvvvvvv",
          "vvvvvvvvvvv",
          "vvvvvvvvvvv",
          "vvvvvvvvvvv",
          "vvvvvvvvvvv"}},
        {"no sight around a corner", 9,
         {"#########",
          "#@......#",
          "######..#",
          "#####...#",
          "#####..##",
          "#########"},
         {"vvvvvvvvv",
          "vvvvvvvvv",
          "vvvvvvvvv",
          "---------",
          "---------",
          "---------"}},
        {"four diagonal pillars leave the axes and the slopes past them open", 6,
         {"#########",
          "#.......#",
          "#..#.#..#",
          "#...@...#",
          "#..#.#..#",
          "#.......#",
          "#########"},
         {"---vvv---",
          "v--vvv--v",
          "vvvvvvvvv",
          "vvvvvvvvv",
          "vvvvvvvvv",
          "v--vvv--v",
          "---vvv---"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Picture map = c.map;
        Picture sight = c.sight;
        // Turns 0 to 3 check the map in its four quarter turns. After the fourth turn it is back
        // at the start and is mirrored there, so turns 4 to 7 check the mirror image's four turns.
        for (int turn = 0; turn < 8; ++turn) {
            SCOPED_TRACE(testing::Message()
                         << c.what << ", " << (turn < 4 ? "" : "mirrored, ") << turn % 4 << " quarter turns");
            EXPECT_EQ(to_string(sight_from(map, c.radius)), to_string(sight)) << to_string(map);
            map = quarter_turn(map);
            sight = quarter_turn(sight);
            if (turn == 3) {
                map = mirrored(map);
                sight = mirrored(sight);
            }
        }
    }
}

TEST(CaveVisibility, SmallRadiusLightsOnlyTheViewer) {
    for (int radius : {1, 0, -4}) {
        SCOPED_TRACE(radius);
        Cave cave = open_room();
        // A first call from (10, 10) leaves behind seen cells, and visible ones that the second
        // call must clear.
        cave.calculate_visibility(10, 10, 6);
        cave.calculate_visibility(16, 14, radius);
        EXPECT_EQ(count_visible(cave), 1);
        EXPECT_TRUE(cave.get_cell(16, 14).visible);
        EXPECT_TRUE(cave.get_cell(10, 10).seen) << "seen stays";
    }
    Cave cave = open_room();
    cave.calculate_visibility(-1, 5, 1);
    EXPECT_EQ(count_visible(cave), 0) << "a viewer outside the grid lights nothing of its own";
}

TEST(CaveVisibility, OpenRoomLightsTheDisc) {
    struct Case {
        int radius, visible;
    };
    // These are the integer points with dx^2 + dy^2 below radius^2. Radius 2 gives 3 by 3. Radius
    // 3 gives 5 by 5, since 4 + 4 = 8 is below 9. Radius 5 gives columns of 9, 9, 9, 7 and 5
    // points for dx 0 to 4, so 9 + 18 + 18 + 14 + 10 = 69.
    for (const Case& c : {Case{2, 9}, Case{3, 25}, Case{5, 69}}) {
        SCOPED_TRACE(c.radius);
        Cave cave = open_room();
        cave.calculate_visibility(16, 14, c.radius);
        EXPECT_EQ(count_visible(cave), c.visible) << to_string(visibility_of(cave));
    }
    Cave cave = open_room();
    cave.calculate_visibility(16, 14, 3);
    EXPECT_EQ(visibility_of(cave, 13, 11, 7, 7), (Picture{
                                                     "-------",
                                                     "-vvvvv-",
                                                     "-vvvvv-",
                                                     "-vvvvv-",
                                                     "-vvvvv-",
                                                     "-vvvvv-",
                                                     "-------",
                                                 }));
}

TEST(CaveVisibility, ARockHidesWhatLiesStraightBehindIt) {
    // The same rock two cells away in each of the four directions.
    struct Case {
        int dx, dy;
    };
    for (const Case& c : {Case{1, 0}, Case{-1, 0}, Case{0, 1}, Case{0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        for (Tile rock : {Tile::Wall, Tile::OutOfBounds}) {
            Cave cave = open_room();
            // The rock at row 2 col 0 shadows slopes 0 to 1/2. Each cell straight behind it at row
            // r spans 0 to 1/r, at most 1/3, so one shadow holds it whole and it is never lit or
            // seen.
            cave.set_tile(16 + 2 * c.dx, 14 + 2 * c.dy, rock);
            cave.calculate_visibility(16, 14, 8);
            EXPECT_TRUE(cave.get_cell(16 + c.dx, 14 + c.dy).visible);
            EXPECT_TRUE(cave.get_cell(16 + 2 * c.dx, 14 + 2 * c.dy).visible) << "the rock itself is lit";
            for (int step = 3; step <= 7; ++step) {
                EXPECT_FALSE(cave.get_cell(16 + step * c.dx, 14 + step * c.dy).visible) << step;
                EXPECT_FALSE(cave.get_cell(16 + step * c.dx, 14 + step * c.dy).seen) << step;
            }
        }
    }
}

TEST(CaveVisibility, SightPassesEverythingButRock) {
    for (Tile tile : {Tile::Water, Tile::Hole, Tile::Lava, Tile::Chest, Tile::OpenChest, Tile::Entrance, Tile::Exit,
                      Tile::Reserved}) {
        SCOPED_TRACE(static_cast<int>(tile));
        Cave cave = open_room();
        // Three painted rows give a 3 by 3 block of the tile from (17, 13) to (19, 15), right
        // beside the viewer, so row 14 runs through the block and past it.
        paint(cave, {std::string(3, tile_char(tile))}, 17, 13);
        paint(cave, {std::string(3, tile_char(tile))}, 17, 14);
        paint(cave, {std::string(3, tile_char(tile))}, 17, 15);
        cave.calculate_visibility(16, 14, 8);
        for (int x = 17; x <= 23; ++x) EXPECT_TRUE(cave.get_cell(x, 14).visible) << x;
    }
}

TEST(CaveVisibility, StopsAtTheRing) {
    // The disc dx^2 + dy^2 < 36 around (1, 1), the ring's rock lit, nothing beyond the grid.
    Cave cave = open_room();
    cave.calculate_visibility(1, 1, 6);
    // The unlit cells (6, 5), (5, 6) and (6, 6) have squared distances 41, 41 and 50 from the
    // viewer, none below 36, while (5, 5) at 32 is lit.
    EXPECT_EQ(visibility_of(cave, 0, 0, 7, 7), (Picture{
                                                   "vvvvvvv",
                                                   "vvvvvvv",
                                                   "vvvvvvv",
                                                   "vvvvvvv",
                                                   "vvvvvvv",
                                                   "vvvvvv-",
                                                   "vvvvv--",
                                               }));
}

TEST(CaveVisibility, RememberedCellsStaySeen) {
    Cave cave = open_room();
    cave.calculate_visibility(5, 5, 3);
    cave.calculate_visibility(25, 20, 3);
    // 's' marks cells seen but no longer visible: the second viewer is far enough away that none
    // of the first viewer's 5 by 5 stays lit.
    EXPECT_EQ(visibility_of(cave, 3, 3, 5, 5), (Picture{"sssss", "sssss", "sssss", "sssss", "sssss"}));
    EXPECT_EQ(cave.get_cell(25, 20), (Cave::Cell{Tile::Floor, true, true, 0}));
    cave.generate(1);
    EXPECT_EQ(count_visible(cave), 0);
    for (const Cave::Cell& cell : cave.cells) ASSERT_FALSE(cell.seen) << "a new layout is unseen";
}

}  // namespace
