#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player.h"
#include "tests/support/headless.h"
#include "tests/support/pictures.h"

namespace {

using Tile = Cave::Tile;

Cave open_room() {
    Cave room;
    fill(room, Tile::Floor);
    return room;
}

// Solid rock with a cross of corridors four tiles wide, open through all four edges:
// rows 12-15 run from column 0 to 31, columns 14-17 from row 0 to 27.
Cave crossroads() {
    Cave room;
    fill(room, Tile::Wall);
    for (int y = 0; y < Cave::height; ++y) {
        for (int x = 0; x < Cave::width; ++x) {
            if ((y >= 12 && y <= 15) || (x >= 14 && x <= 17)) {
                room.set_tile(x, y, Tile::Floor);
            }
        }
    }
    return room;
}

TEST(Player, StartsStandingFacingNorth) {
    const Player player(256, 224);
    EXPECT_EQ(player.x, 256.0);
    EXPECT_EQ(player.y, 224.0);
    EXPECT_EQ(player.facing, Direction::North);
    EXPECT_EQ(player.state, Player::State::Standing);
    EXPECT_FALSE(player.has_amulet);
    EXPECT_EQ(player.anim_timer, 0);
    EXPECT_EQ(player.sprites.file, "char.png");
    EXPECT_EQ(player.sprites.columns, 4);
    EXPECT_EQ(player.sprites.width, 16);
    EXPECT_EQ(player.sprites.height, 24);
}

TEST(Player, BoxesAroundTheFeet) {
    const Player player(100, 50);
    const Rect box = player.collision_box();
    EXPECT_EQ(box.left, 94.0);
    EXPECT_EQ(box.top, 46.0);
    EXPECT_EQ(box.right, 106.0);
    EXPECT_EQ(box.bottom, 56.0);
    const Rect draw = player.draw_box();
    EXPECT_EQ(draw.left, 92.0);
    EXPECT_EQ(draw.top, 42.0);
    EXPECT_EQ(draw.right, 108.0);
    EXPECT_EQ(draw.bottom, 58.0);
}

// 0.075 pixels per millisecond in the facing direction; the walk cycle shows frame
// anim_timer / 125 of the facing's row.
TEST(Player, WalksAtItsSpeedAndAnimates) {
    struct Case {
        Direction facing;
        double dx;
        double dy;
        int row;
    };
    const Case cases[] = {
        {Direction::North, 0, -7.5, 0},
        {Direction::East, 7.5, 0, 4},
        {Direction::South, 0, 7.5, 8},
        {Direction::West, -7.5, 0, 12},
    };
    const Cave room = open_room();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.facing));
        Player player(200, 200);
        player.move(c.facing);
        EXPECT_EQ(player.x, 200.0) << "move alone does not move";
        player.update(room, 100);
        EXPECT_DOUBLE_EQ(player.x, 200 + c.dx);
        EXPECT_DOUBLE_EQ(player.y, 200 + c.dy);
        EXPECT_EQ(player.anim_timer, 100);
        EXPECT_EQ(player.sprite_number(), c.row);
        player.update(room, 30);
        EXPECT_EQ(player.anim_timer, 130);
        EXPECT_EQ(player.sprite_number(), c.row + 1);
        player.stop();
        EXPECT_EQ(player.sprite_number(), c.row) << "standing shows frame 0";
        EXPECT_EQ(player.anim_timer, 130);
        EXPECT_EQ(player.facing, c.facing);
    }
}

TEST(Player, AnimationClockWrapsAt500) {
    const Cave room = open_room();
    Player player(100, 200);
    player.move(Direction::East);
    const unsigned frames[] = {130, 250, 119, 1, 500, 7};
    const int clock[] = {130, 380, 499, 0, 0, 7};
    const int frame[] = {1, 3, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        player.update(room, frames[i]);
        EXPECT_EQ(player.anim_timer, clock[i]) << "after frame " << i;
        EXPECT_EQ(player.sprite_number(), 4 + frame[i]) << "after frame " << i;
    }
}

// Positions keep their fractions: three 7 ms steps are 1.575 pixels, not 0 or 3.
TEST(Player, KeepsFractionsBetweenFrames) {
    const Cave room = open_room();
    Player player(100, 100);
    player.move(Direction::South);
    for (int i = 0; i < 3; ++i) {
        player.update(room, 7);
    }
    EXPECT_NEAR(player.y, 101.575, 1e-9);
    EXPECT_EQ(player.x, 100.0);
}

TEST(Player, StandingPlayersDoNotMove) {
    const Cave room = open_room();
    Player player(100, 100);
    player.update(room, 100);
    EXPECT_EQ(player.y, 100.0);

    // set_position stops a walk: nothing moves until the next move().
    player.move(Direction::West);
    player.set_position(50, 60);
    EXPECT_EQ(player.state, Player::State::Standing);
    player.update(room, 100);
    EXPECT_EQ(player.x, 50.0);
    EXPECT_EQ(player.y, 60.0);
    EXPECT_EQ(player.anim_timer, 0);
    EXPECT_EQ(player.facing, Direction::West);
}

// A step into a wall is taken back whole: no partial step, no sliding, the clock stops and
// the player goes on walking against the wall, facing it.
TEST(Player, BlockedStepsAreUndoneWhole) {
    Cave room = open_room();
    for (int y = 0; y < Cave::height; ++y) {
        room.set_tile(10, y, Tile::Wall);  // pixels 160-175
    }
    Player player(150, 100);  // box right edge 156: 3.75 pixels from the wall
    player.move(Direction::East);
    player.update(room, 20);  // 1.5 pixels: stands
    EXPECT_DOUBLE_EQ(player.x, 151.5);
    EXPECT_EQ(player.anim_timer, 20);
    const double before = player.x;
    player.update(room, 50);  // 3.75 pixels would put the box's right edge at 161.25
    EXPECT_EQ(player.x, (before + 3.75) - 3.75) << "the step is subtracted again";
    EXPECT_DOUBLE_EQ(player.x, 151.5);
    EXPECT_EQ(player.y, 100.0);
    EXPECT_EQ(player.anim_timer, 20);
    EXPECT_EQ(player.state, Player::State::Walking);
    EXPECT_EQ(player.facing, Direction::East);
    EXPECT_FALSE(player.collision(room));

    player.stop();
    player.set_position(157, 100);
    EXPECT_EQ(player.interact(room).tile, Tile::Wall) << "the stopped player still faces the wall";
}

TEST(Player, CollisionTestsTheBoxWhereItStands) {
    Cave room = open_room();
    room.set_tile(6, 6, Tile::Water);  // pixels 96-111
    const struct {
        int x;
        int y;
        bool blocked;
    } cases[] = {
        {80, 100, false},                   // right edge 86
        {90, 100, true},                    // right edge 96: on the water
        {117, 100, true},                   // left edge 111: still on the water
        {118, 100, false}, {5, 100, true},  // left edge -1: outside the room
        {6, 4, false},                      // top-left corner exactly on pixel (0, 0)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(Player(c.x, c.y).collision(room), c.blocked);
    }
}

// The cell in front of the player, by facing; OutOfBounds (sprite 0) past the room's edge.
TEST(Player, InteractsWithTheCellInFront) {
    Cave room = open_room();
    room.set_tile(5, 4, Tile::Chest);  // sprite 72
    room.set_tile(6, 5, Tile::Water);
    room.set_tile(5, 6, Tile::Hole);
    room.set_tile(4, 5, Tile::Exit);
    const struct {
        Direction facing;
        Tile tile;
    } cases[] = {
        {Direction::North, Tile::Chest},
        {Direction::East, Tile::Water},
        {Direction::South, Tile::Hole},
        {Direction::West, Tile::Exit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.facing));
        Player player(88, 95);  // cell (5, 5); fractions of a cell do not matter
        player.move(c.facing);
        EXPECT_EQ(player.interact(room).tile, c.tile);
    }
    Player chest_side(88, 95);
    EXPECT_EQ(chest_side.interact(room).sprite, 72);

    Player edge(7, 100);
    edge.move(Direction::West);
    EXPECT_EQ(edge.interact(room), (Cave::Cell{Tile::OutOfBounds, false, false, 0}));
    Player top(100, 3);
    EXPECT_EQ(top.interact(room).tile, Tile::OutOfBounds);
}

// The play screen's test for leaving a room: the box inside the last pixel before an edge.
bool at_room_edge(const Rect& b) { return b.left < 1 || b.right > 511 || b.top < 1 || b.bottom > 447; }

// The fault: crossing needs the box inside a one-pixel window, while a step at 60 frames a
// second is 1.2 pixels, so a walk into an open passage could stop just short of the edge and
// stay there, refused every frame. Now every walk into an opening crosses, whatever the frame
// time and wherever it started.
TEST(Player, WalkingIntoAnOpeningAlwaysCrosses) {
    const Cave room = crossroads();
    const unsigned frame_times[] = {1, 7, 16, 17, 33, 50};
    const double offsets[] = {0.0, 0.1, 0.25, 0.4, 0.5, 0.61, 0.75, 0.9, 1.1, 1.3, 2.7, 3.33};
    for (Direction d : {Direction::North, Direction::East, Direction::South, Direction::West}) {
        for (unsigned ms : frame_times) {
            for (double offset : offsets) {
                SCOPED_TRACE(testing::Message()
                             << "facing " << static_cast<int>(d) << ", " << ms << " ms, offset " << offset);
                Player player(256, 224);
                player.x += offset;
                player.y += offset * 0.5;
                player.move(d);
                int frames = 0;
                while (!at_room_edge(player.collision_box()) && frames < 20000) {
                    const double x = player.x;
                    const double y = player.y;
                    player.update(room, ms);
                    ASSERT_TRUE(player.x != x || player.y != y) << "stuck at " << x << ", " << y;
                    ++frames;
                }
                EXPECT_TRUE(at_room_edge(player.collision_box()));
                EXPECT_FALSE(player.collision(room)) << "the crossing box must stand on walkable tiles";
            }
        }
    }
}

// A shortened step keeps the clock running like any step that stands; the box lands in the
// last pixel, never behind the start.
TEST(Player, StepPastTheEdgeEndsInTheLastPixel) {
    const Cave room = crossroads();
    struct Case {
        Direction facing;
        double x;
        double y;
        double end_x;
        double end_y;
    };
    const Case cases[] = {
        {Direction::West, 7.2, 224, 6.5, 224},       // left edge 0.5
        {Direction::East, 504.9, 224, 505.5, 224},   // right edge 511.5
        {Direction::North, 256, 5.1, 256, 4.5},      // top edge 0.5
        {Direction::South, 256, 440.8, 256, 441.5},  // bottom edge 447.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.facing));
        Player player(0, 0);
        player.x = c.x;
        player.y = c.y;
        player.move(c.facing);
        player.update(room, 33);  // 2.475 pixels: past the edge
        EXPECT_EQ(player.x, c.end_x);
        EXPECT_EQ(player.y, c.end_y);
        EXPECT_EQ(player.anim_timer, 33);
        EXPECT_TRUE(at_room_edge(player.collision_box()));
    }
}

// Only the edge is forgiven: a step that would leave the room where the last tiles inside are
// rock is undone whole, as any blocked step. (A walk never takes such a step, being split into
// pieces shorter than a tile; move_if_possible is asked directly.)
TEST(Player, StepPastTheEdgeIntoRockIsUndone) {
    Cave room = open_room();
    for (int y = 0; y < Cave::height; ++y) {
        room.set_tile(31, y, Tile::Wall);  // the east edge closed
    }
    Player player(470, 224);                             // box right edge 476, in column 29
    EXPECT_FALSE(player.move_if_possible(room, 45, 0));  // the box would end past the edge
    EXPECT_EQ(player.x, (470 + 45.0) - 45.0);
    EXPECT_EQ(player.y, 224.0);
}

// Where a walk in one direction comes to rest.
struct WalkStop {
    Direction facing;
    double stop_x;
    double stop_y;
};

// A long frame (a dragged window, a tab back from the background) used to be one long step
// tested only at its end: 500 ms carried the box 37.5 pixels, across a one-tile wall. Now it
// walks exactly as its 100 ms pieces would, one frame each, and the clock counts only the
// pieces that stood.
TEST(Player, LongFramesStopAtTheWall) {
    Cave wall = open_room();
    for (int y = 0; y < Cave::height; ++y) {
        wall.set_tile(10, y, Tile::Wall);  // pixels 160-175
    }
    for (unsigned ms : {500u, 5000u}) {
        Player player(150, 100);  // box right 156: the first 7.5-pixel piece ends in the wall
        player.move(Direction::East);
        player.update(wall, ms);
        EXPECT_EQ(player.x, 150.0) << ms << " ms";
        EXPECT_EQ(player.anim_timer, 0) << ms << " ms";
    }

    // A pocket of rock one tile thick around (256, 224): columns 13 and 18, rows 11 and 16.
    Cave pocket = open_room();
    for (int i = 0; i < Cave::width; ++i) {
        pocket.set_tile(i, 11, Tile::Wall);  // pixels y 176-191
        pocket.set_tile(i, 16, Tile::Wall);  // pixels y 256-271
    }
    for (int i = 0; i < Cave::height; ++i) {
        pocket.set_tile(13, i, Tile::Wall);  // pixels x 208-223
        pocket.set_tile(18, i, Tile::Wall);  // pixels x 288-303
    }
    // The box is x - 6 to x + 6 and y - 4 to y + 6; three pieces stand in every direction.
    const WalkStop cases[] = {
        {Direction::East, 278.5, 224},   // box right 284.5; 292 would be in the rock
        {Direction::West, 233.5, 224},   // box left 227.5; 220 would be
        {Direction::North, 256, 201.5},  // box top 197.5; 190 would be
        {Direction::South, 256, 246.5},  // box bottom 252.5; 260 would be
    };
    for (const WalkStop& c : cases) {
        for (unsigned ms : {500u, 5000u, 60000u}) {
            SCOPED_TRACE(testing::Message() << "facing " << static_cast<int>(c.facing) << ", " << ms << " ms");
            Player pieces(256, 224);
            pieces.move(c.facing);
            for (unsigned t = 0; t < ms; t += 100) pieces.update(pocket, 100);
            Player player(256, 224);
            player.move(c.facing);
            player.update(pocket, ms);
            EXPECT_EQ(player.x, pieces.x);
            EXPECT_EQ(player.y, pieces.y);
            EXPECT_EQ(player.anim_timer, pieces.anim_timer);
            EXPECT_EQ(player.anim_timer, 300);
            EXPECT_NEAR(player.x, c.stop_x, 1e-9);
            EXPECT_NEAR(player.y, c.stop_y, 1e-9);
            EXPECT_FALSE(player.collision(pocket));
            EXPECT_EQ(player.state, Player::State::Walking);
        }
    }
}

// A piece that does not fill 100 ms is the frame's last: 250 ms in the open walks 18.75
// pixels and runs the clock 250 ms, as 100 + 100 + 50 would.
TEST(Player, LongFrameInTheOpenWalksItsWholeTime) {
    const Cave room = open_room();
    Player player(100, 200);
    player.move(Direction::East);
    player.anim_timer = 300;
    player.update(room, 250);
    Player pieces(100, 200);
    pieces.move(Direction::East);
    pieces.anim_timer = 300;
    for (unsigned ms : {100u, 100u, 50u}) pieces.update(room, ms);
    EXPECT_EQ(player.x, pieces.x);
    EXPECT_NEAR(player.x, 118.75, 1e-9);
    EXPECT_EQ(player.anim_timer, 50);
}

// With the edge forgiven, one long step toward an opening used to land the player in the
// room's last pixel through the rock in between, and the screen moved it to the next room.
// The walk now stops at the rock.
TEST(Player, LongFrameTowardAnOpeningBehindRockDoesNotCross) {
    Cave room = crossroads();
    for (int y = 12; y <= 15; ++y) {
        room.set_tile(25, y, Tile::Wall);  // the east corridor blocked at pixels 400-415
    }
    for (int x = 14; x <= 17; ++x) {
        room.set_tile(x, 4, Tile::Wall);  // the north corridor blocked at pixels 64-79
    }
    const WalkStop cases[] = {
        {Direction::East, 391.0, 224},  // box right 397; 404.5 would be in the rock
        {Direction::North, 256, 89.0},  // box top 85; 77.5 would be in the rock
    };
    for (const WalkStop& c : cases) {
        for (unsigned ms : {5000u, 20000u}) {  // far enough to reach the edge in one step
            SCOPED_TRACE(testing::Message() << "facing " << static_cast<int>(c.facing) << ", " << ms << " ms");
            Player player(256, 224);
            player.move(c.facing);
            player.update(room, ms);
            EXPECT_FALSE(at_room_edge(player.collision_box()));
            EXPECT_NEAR(player.x, c.stop_x, 1e-9);
            EXPECT_NEAR(player.y, c.stop_y, 1e-9);
        }
    }
    // Without the rock the same frame reaches the edge and crosses.
    Player open(256, 224);
    open.move(Direction::East);
    open.update(crossroads(), 5000);
    EXPECT_TRUE(at_room_edge(open.collision_box()));
}

class PlayerDraw : public HeadlessGraphicsTest {
protected:
    void SetUp() override {
        HeadlessGraphicsTest::SetUp();
        // 4 x 4 cells of 16 x 24, cell n painted glyph_colour(n).
        content.write_png("char.png", 64, 96, [](int x, int y) { return glyph_colour(y / 24 * 4 + x / 16); });
        open(128, 96);
    }
};

// The sprite's top-left corner is (x - ox - 8, y - oy - 16), each truncated toward zero.
TEST_F(PlayerDraw, DrawsItsFrameAtTheTruncatedCorner) {
    struct Case {
        double x;
        double y;
        int ox;
        int oy;
        Direction facing;
        bool walking;
        int cell;
        int left;
        int top;
    };
    const Case cases[] = {
        {40.9, 50.6, 0, 0, Direction::North, false, 0, 32, 34},
        {40.9, 50.6, 3, -2, Direction::South, false, 8, 29, 36},
        {4.3, 10.5, 0, 0, Direction::West, false, 12, -3, -5},  // -3.7 and -5.5 truncate up
        {60.0, 40.0, 0, 0, Direction::East, true, 6, 52, 24},   // anim_timer 260: frame 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Player player(0, 0);
        player.x = c.x;
        player.y = c.y;
        player.facing = c.facing;
        player.state = c.walking ? Player::State::Walking : Player::State::Standing;
        player.anim_timer = 260;
        graphics->clear();
        player.draw(*graphics, c.ox, c.oy);
        EXPECT_TRUE(
            same_frame(read_frame(*graphics), frame_with_cells(128, 96, 16, 24, {{c.cell, c.left, c.top}}), 128));
    }
}

}  // namespace
