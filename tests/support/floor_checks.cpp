#include "tests/support/floor_checks.h"

#include <algorithm>
#include <deque>
#include <sstream>

#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;

constexpr int kRoomCells = Cave::width * Cave::height;

const char* side_name(Direction d) {
    static const char* const kNames[] = {"North", "East", "South", "West"};
    return kNames[static_cast<int>(d) & 3];
}

int edge_length(Direction d) {
    return d == Direction::North || d == Direction::South ? Cave::width : Cave::height;
}

// The edge tile at `position` on side d.
Tile edge_tile(const Cave& room, Direction d, int position) {
    switch (d) {
        case Direction::North:
            return room.get_tile(position, 0);
        case Direction::South:
            return room.get_tile(position, Cave::height - 1);
        case Direction::West:
            return room.get_tile(0, position);
        case Direction::East:
            return room.get_tile(Cave::width - 1, position);
    }
    return Tile::OutOfBounds;
}

std::string list(const std::vector<int>& positions) {
    std::ostringstream out;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out << (i ? "," : "") << positions[i];
    }
    return out.str();
}

}  // namespace

bool walkable_tile(Tile tile) { return tile == Tile::Floor || tile == Tile::Entrance || tile == Tile::Exit; }

int cell_index(const FloorCell& c) {
    return (c.room_x + 4 * c.room_y) * kRoomCells + c.x + Cave::width * c.y;
}

std::string floor_picture(const CaveFloor& floor) {
    std::string out;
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
    std::vector<int> region(kRoomCells, -1);
    FloorCell best{room_x, room_y, -1, -1};
    int best_size = 0;
    for (int start = 0; start < kRoomCells; ++start) {
        if (region[start] >= 0 || !walkable_tile(room.get_tile(start % Cave::width, start / Cave::width))) {
            continue;
        }
        int size = 0;
        std::vector<int> work{start};
        region[start] = start;
        while (!work.empty()) {
            const int i = work.back();
            work.pop_back();
            ++size;
            const int x = i % Cave::width;
            const int y = i / Cave::width;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                const int n = nx + Cave::width * ny;
                if (walkable_tile(room.get_tile(nx, ny)) && region[n] < 0) {
                    region[n] = start;
                    work.push_back(n);
                }
            }
        }
        if (size > best_size) {
            best_size = size;
            best = {room_x, room_y, start % Cave::width, start / Cave::width};
        }
    }
    return best;
}

std::vector<bool> reachable_from(const CaveFloor& floor, const std::vector<FloorCell>& starts) {
    std::vector<bool> reached(16 * kRoomCells, false);
    std::deque<FloorCell> work;
    const auto visit = [&](FloorCell c) {
        // Stepping past a room's edge lands on the facing edge of the neighbour.
        if (c.x < 0) {
            c = {c.room_x - 1, c.room_y, Cave::width - 1, c.y};
        } else if (c.x >= Cave::width) {
            c = {c.room_x + 1, c.room_y, 0, c.y};
        } else if (c.y < 0) {
            c = {c.room_x, c.room_y - 1, c.x, Cave::height - 1};
        } else if (c.y >= Cave::height) {
            c = {c.room_x, c.room_y + 1, c.x, 0};
        }
        if (c.room_x < 0 || c.room_x > 3 || c.room_y < 0 || c.room_y > 3) {
            return;
        }
        if (!walkable_tile(floor.cave(c.room_x, c.room_y).get_tile(c.x, c.y)) || reached[cell_index(c)]) {
            return;
        }
        reached[cell_index(c)] = true;
        work.push_back(c);
    };
    for (const FloorCell& c : starts) {
        visit(c);
    }
    while (!work.empty()) {
        const FloorCell c = work.front();
        work.pop_front();
        visit({c.room_x, c.room_y, c.x + 1, c.y});
        visit({c.room_x, c.room_y, c.x - 1, c.y});
        visit({c.room_x, c.room_y, c.x, c.y + 1});
        visit({c.room_x, c.room_y, c.x, c.y - 1});
    }
    return reached;
}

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
            for (Direction d : {Direction::East, Direction::South}) {
                const int nx = d == Direction::East ? x + 1 : x;
                const int ny = d == Direction::South ? y + 1 : y;
                if (nx > 3 || ny > 3) {
                    continue;
                }
                const std::vector<int> here = open_positions(floor, x, y, d);
                const std::vector<int> there = open_positions(floor, nx, ny, opposite(d));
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
    const auto check = [&](int x, int y, Direction d, Tile allowed) {
        for (int i = 0; i < edge_length(d); ++i) {
            const Tile tile = edge_tile(floor.cave(x, y), d, i);
            if (walkable_tile(tile) && tile != allowed) {
                std::ostringstream out;
                out << "room (" << x << ", " << y << ") open through the rim on its " << side_name(d)
                    << " edge at " << i << " ('" << tile_char(tile) << "')";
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
                const bool one_run = open.back() - open.front() + 1 == size;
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

bool same_tiles(const CaveFloor& a, const CaveFloor& b) {
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < kRoomCells; ++c) {
            if (a.caves[i].cells[c].tile != b.caves[i].cells[c].tile) {
                return false;
            }
        }
    }
    return true;
}
