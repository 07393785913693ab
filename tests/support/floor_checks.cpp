/*
 * Checks whole cave floors for the tests: it finds cells by tile kind, reaches across the 4 x 4
 * rooms as one 128 x 112 grid, compares floors, and reports broken edge rules as readable lines.
 * Two indexings meet here. cell_index numbers cells room by room, while reachable_from searches in
 * whole-floor order and converts each reached cell back to cell_index before returning. The edge
 * checks all rest on open_positions, which lists the walkable tiles along one side of one room,
 * and edge_tile, which maps a position on that side to a room cell.
 */
#include "tests/support/floor_checks.h"

#include <algorithm>
#include <sstream>

#include "tests/support/pictures.h"
#include "tests/support/regions.h"

namespace {

using Tile = Cave::Tile;

// 896 cells for a 32 x 28 room; cell_index and same_tiles step through rooms in blocks of this
// size.
constexpr int kRoomCells = Cave::width * Cave::height;

const char* side_name(Direction d) {
    static const char* const kNames[] = {"North", "East", "South", "West"};
    // Masking with 3 keeps any enum value inside the four-entry table.
    return kNames[static_cast<int>(d) & 3];
}

// North and South edges run along a row, so they are as long as a room is wide (32); West and East
// run down a column (28).
int edge_length(Direction d) { return d == Direction::North || d == Direction::South ? Cave::width : Cave::height; }

// The edge tile at `position` on side d.
Tile edge_tile(const Cave& room, Direction d, int position) {
    switch (d) {
    case Direction::North: return room.get_tile(position, 0);
    case Direction::South: return room.get_tile(position, Cave::height - 1);
    case Direction::West: return room.get_tile(0, position);
    case Direction::East: return room.get_tile(Cave::width - 1, position);
    }
    // Reached only for a value outside the four sides; OutOfBounds is not walkable, so such an
    // edge reads as closed.
    return Tile::OutOfBounds;
}

// Joins the positions with commas and no spaces, so {3, 4, 5} gives "3,4,5".
std::string list(const std::vector<int>& positions) {
    std::ostringstream out;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out << (i ? "," : "") << positions[i];
    }
    return out.str();
}

}  // namespace

// Floor, Entrance and Exit are the only kinds counted as standing room; chests and every other
// kind block.
bool walkable_tile(Tile tile) { return tile == Tile::Floor || tile == Tile::Entrance || tile == Tile::Exit; }

// Rooms are numbered row by row (room_x + 4 * room_y), and each takes a block of 896 cells inside
// which cells run row by row. For example, room (1, 0) cell (2, 3) is 1 * 896 + 2 + 32 * 3 = 994.
int cell_index(const FloorCell& c) { return (c.room_x + 4 * c.room_y) * kRoomCells + c.x + Cave::width * c.y; }

std::string floor_picture(const CaveFloor& floor) {
    std::string out;
    // Each room row gives 28 text lines. Line n of the four rooms is joined with a space between
    // rooms, and a blank line separates room rows.
    for (int ry = 0; ry < 4; ++ry) {
        std::vector<Picture> row;
        for (int rx = 0; rx < 4; ++rx) {
            row.push_back(picture_of(floor.cave(rx, ry)));
        }
        for (int line = 0; line < Cave::height; ++line) {
            for (int rx = 0; rx < 4; ++rx) {
                out += row[rx][line] + (rx < 3 ? " " : "\n");
            }
        }
        out += "\n";
    }
    return out;
}

std::vector<FloorCell> cells_with(const CaveFloor& floor, Tile tile) {
    std::vector<FloorCell> cells;
    for (int ry = 0; ry < 4; ++ry) {
        for (int rx = 0; rx < 4; ++rx) {
            for (int y = 0; y < Cave::height; ++y) {
                for (int x = 0; x < Cave::width; ++x) {
                    // The loops run by room row, room column, cell row, then cell column, so the
                    // result comes out in cell_index order.
                    if (floor.cave(rx, ry).get_tile(x, y) == tile) {
                        cells.push_back({rx, ry, x, y});
                    }
                }
            }
        }
    }
    return cells;
}

std::vector<FloorCell> cells_facing_chest(const CaveFloor& floor) {
    std::vector<FloorCell> chests = cells_with(floor, Tile::Chest);
    const std::vector<FloorCell> open = cells_with(floor, Tile::OpenChest);
    chests.insert(chests.end(), open.begin(), open.end());
    std::vector<FloorCell> facing;
    for (const FloorCell& c : chests) {
        const Cave& room = floor.cave(c.room_x, c.room_y);
        // Neighbours are looked up with in-room coordinates of the chest's own room. A cell beside
        // two chests is listed once per chest.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (walkable_tile(room.get_tile(c.x + dx, c.y + dy))) {
                facing.push_back({c.room_x, c.room_y, c.x + dx, c.y + dy});
            }
        }
    }
    return facing;
}

FloorCell main_region_cell(const CaveFloor& floor, int room_x, int room_y) {
    const Cave& room = floor.cave(room_x, room_y);
    FloorCell best{room_x, room_y, -1, -1};
    std::size_t best_size = 0;
    const auto open = [&](int x, int y) { return walkable_tile(room.get_tile(x, y)); };
    // The strict > keeps the earlier region on a tie. The reported cell is the region's first
    // index, split into x and y by the room width. A room with no walkable tile leaves x and y at
    // -1.
    for (const std::vector<int>& region : regions(Cave::width, Cave::height, open)) {
        if (region.size() > best_size) {
            best_size = region.size();
            best = {room_x, room_y, region.front() % Cave::width, region.front() / Cave::width};
        }
    }
    return best;
}

// The floor as one grid of 128 x 112 cells, rooms side by side, so that a step over a shared
// edge is a step to the neighbouring cell.
std::vector<bool> reachable_from(const CaveFloor& floor, const std::vector<FloorCell>& starts) {
    constexpr int kWide = CaveFloor::rooms_across * Cave::width;
    constexpr int kHigh = CaveFloor::rooms_down * Cave::height;
    std::vector<int> seeds;
    for (const FloorCell& c : starts) {
        // Whole-floor index: room (1, 2) cell (3, 4) sits at column 32 + 3 = 35 and row 56 + 4 =
        // 60, so its index is 35 + 128 * 60 = 7715.
        seeds.push_back(Cave::width * c.room_x + c.x + kWide * (Cave::height * c.room_y + c.y));
    }
    const auto open = [&](int x, int y) {
        return walkable_tile(floor.cave(x / Cave::width, y / Cave::height).get_tile(x % Cave::width, y % Cave::height));
    };
    // reach yields one flag per whole-floor index. The loop below copies each flag into the
    // room-by-room layout of cell_index, which holds the same 16 * 896 = 14336 cells.
    const std::vector<bool> on_floor = reach(kWide, kHigh, open, seeds);
    std::vector<bool> reached(16 * kRoomCells, false);
    for (int i = 0; i < kWide * kHigh; ++i) {
        const int x = i % kWide;
        const int y = i / kWide;
        if (on_floor[static_cast<std::size_t>(i)]) {
            reached[static_cast<std::size_t>(
                cell_index({x / Cave::width, y / Cave::height, x % Cave::width, y % Cave::height}))] = true;
        }
    }
    return reached;
}

// Positions come out ascending, which the run test in badly_shaped_openings and the list
// comparison in unpaired_openings rely on.
std::vector<int> open_positions(const CaveFloor& floor, int x, int y, Direction d) {
    std::vector<int> positions;
    for (int i = 0; i < edge_length(d); ++i) {
        if (walkable_tile(edge_tile(floor.cave(x, y), d, i))) {
            positions.push_back(i);
        }
    }
    return positions;
}

std::vector<std::string> unpaired_openings(const CaveFloor& floor) {
    std::vector<std::string> problems;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Only East and South sides are checked, so each shared edge is compared once; sides
            // of the last column and row face the rim and are skipped below.
            for (Direction d : {Direction::East, Direction::South}) {
                const int nx = d == Direction::East ? x + 1 : x;
                const int ny = d == Direction::South ? y + 1 : y;
                if (nx > 3 || ny > 3) {
                    continue;
                }
                const std::vector<int> here = open_positions(floor, x, y, d);
                const std::vector<int> there = open_positions(floor, nx, ny, opposite(d));
                // Exact list equality: an opening must match the neighbour's position for
                // position. Two closed sides compare equal as two empty lists.
                if (here != there) {
                    std::ostringstream out;
                    out << "room (" << x << ", " << y << ") " << side_name(d) << " open at {" << list(here)
                        << "} but room (" << nx << ", " << ny << ") " << side_name(opposite(d)) << " at {"
                        << list(there) << "}";
                    problems.push_back(out.str());
                }
            }
        }
    }
    return problems;
}

std::vector<std::string> rim_openings(const CaveFloor& floor) {
    std::vector<std::string> problems;
    // Any walkable rim tile other than `allowed` is reported. A Floor tile on the top rim counts
    // as a problem, while an Exit there does not.
    const auto check = [&](int x, int y, Direction d, Tile allowed) {
        for (int i = 0; i < edge_length(d); ++i) {
            const Tile tile = edge_tile(floor.cave(x, y), d, i);
            if (walkable_tile(tile) && tile != allowed) {
                std::ostringstream out;
                out << "room (" << x << ", " << y << ") open through the rim on its " << side_name(d) << " edge at "
                    << i << " ('" << tile_char(tile) << "')";
                problems.push_back(out.str());
            }
        }
    };
    for (int i = 0; i < 4; ++i) {
        check(i, 0, Direction::North, Tile::Exit);
        check(i, 3, Direction::South, Tile::Entrance);
        // No tile kind may open the sides: OutOfBounds is never walkable.
        check(0, i, Direction::West, Tile::OutOfBounds);
        check(3, i, Direction::East, Tile::OutOfBounds);
    }
    return problems;
}

std::vector<std::string> badly_shaped_openings(const CaveFloor& floor) {
    std::vector<std::string> problems;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            for (Direction d : {Direction::North, Direction::East, Direction::South, Direction::West}) {
                const std::vector<int> open = open_positions(floor, x, y, d);
                if (open.empty()) {
                    continue;
                }
                const bool rows = d == Direction::East || d == Direction::West;
                const int size = static_cast<int>(open.size());
                // Positions are ascending and distinct, so they form one run exactly when the span
                // equals the count. For example, {3, 4, 6} spans 4 but holds 3, so it fails.
                const bool one_run = open.back() - open.front() + 1 == size;
                // East/West openings need 2 to 5 rows and North/South openings 2 to 10 columns.
                // The band below keeps them off the two end tiles at each end of a 28-row or
                // 32-column edge.
                const bool sized = size >= 2 && size <= (rows ? 5 : 10);
                const bool banded = open.front() >= 2 && open.back() <= (rows ? 25 : 29);
                if (!one_run || !sized || !banded) {
                    std::ostringstream out;
                    out << "room (" << x << ", " << y << ") " << side_name(d) << " open at {" << list(open) << "}";
                    problems.push_back(out.str());
                }
            }
        }
    }
    return problems;
}

testing::AssertionResult same_floor(const CaveFloor& a, const CaveFloor& b) {
    for (int i = 0; i < 16; ++i) {
        // Whole cells are compared, not just tiles. Rooms, generator, entrance and exit are
        // checked in that order, and the first mismatch is the one reported.
        if (a.caves[i].cells != b.caves[i].cells) return testing::AssertionFailure() << "room " << i << " differs";
    }
    if (!(a.rng == b.rng)) return testing::AssertionFailure() << "the generators differ";
    if (a.entrance != b.entrance) return testing::AssertionFailure() << "the entrances differ";
    if (a.exit != b.exit) return testing::AssertionFailure() << "the exits differ";
    return testing::AssertionSuccess();
}

bool same_tiles(const CaveFloor& a, const CaveFloor& b) {
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < kRoomCells; ++c) {
            // Only each cell's tile counts here, so floors whose cells differ in other fields
            // still match.
            if (a.caves[i].cells[c].tile != b.caves[i].cells[c].tile) {
                return false;
            }
        }
    }
    return true;
}
