#include "game/player.h"

#include <algorithm>

#include "game/content.h"
#include "game/room_edges.h"

using namespace RoomEdges;

Player::Player(int x_, int y_)
    : x(x_),
      y(y_),
      sprites(Content::kExplorerSheet, Content::kExplorerColumns, Content::kExplorerWidth, Content::kExplorerHeight) {}

void Player::move(Direction d) {
    facing = d;
    state = State::Walking;
}

void Player::stop() { state = State::Standing; }

void Player::set_position(int x_, int y_) {
    x = x_;
    y = y_;
    state = State::Standing;
}

// A long frame (a dragged window, a tab back from the background) is walked as pieces of at
// most one 100 ms step, each tested like a whole step, so no frame can carry the box through
// rock. Frames up to 100 ms are one piece and move exactly as a single step.
void Player::update(const Cave& room, unsigned elapsed_ms) {
    if (state != State::Walking) {
        return;
    }
    // The facing as a unit step; times a distance it gives that distance exactly, signs included.
    const Step step = step_towards(facing);
    const double ux = step.dx;
    const double uy = step.dy;
    unsigned left = elapsed_ms;
    do {
        const unsigned piece = std::min(left, kLongestStepMs);
        left -= piece;
        const double v = piece * speed;
        const double dx = ux * v;
        const double dy = uy * v;
        const double planned_x = x + dx;
        const double planned_y = y + dy;
        if (!move_if_possible(room, dx, dy)) {
            return;
        }
        anim_timer = static_cast<std::int32_t>((static_cast<unsigned>(anim_timer) + piece) %
                                               static_cast<unsigned>(kWalkCycleMs));
        // A piece shortened to the room's last pixel: the play screen changes rooms before
        // anything more is walked.
        if (x != planned_x || y != planned_y) {
            return;
        }
    } while (left > 0);
}

// Only the end point is tested, and a refused step is undone whole: no sliding along walls.
// The exception is the room's edge. Crossing needs a box inside the last pixel, a window far
// narrower than a step, so a step that only overshoots the edge is shortened to end in it
// (never behind where it started), provided the tiles under that box are walkable.
bool Player::move_if_possible(const Cave& room, double dx, double dy) {
    const double start_x = x;
    const double start_y = y;
    x += dx;
    y += dy;
    if (room.box_walkable(collision_box())) {
        return true;
    }
    const double stepped_x = x;
    const double stepped_y = y;
    const Rect box = collision_box();
    bool past_edge = true;
    if (dx < 0 && box.left < 0) {
        x = std::min(kLastLeftX, start_x);
    } else if (dx > 0 && box.right >= kWidth) {
        x = std::max(kLastRightX, start_x);
    } else if (dy < 0 && box.top < 0) {
        y = std::min(kLastTopY, start_y);
    } else if (dy > 0 && box.bottom >= kHeight) {
        y = std::max(kLastBottomY, start_y);
    } else {
        past_edge = false;
    }
    if (past_edge && room.box_walkable(collision_box())) {
        return true;
    }
    x = stepped_x - dx;
    y = stepped_y - dy;
    return false;
}

bool Player::collision(const Cave& room) const { return !room.box_walkable(collision_box()); }

Rect Player::collision_box() const {
    return Rect(x - kSpriteHalf + kBoxInset, y - kBoxAbove, x + kSpriteHalf - kBoxInset, y + kSpriteHalf - kBoxInset);
}

Rect Player::draw_box() const { return Rect(x - kSpriteHalf, y - kSpriteHalf, x + kSpriteHalf, y + kSpriteHalf); }

int Player::sprite_number() const {
    // A row of the sheet a facing, a walking frame a column.
    const int row = static_cast<int>(facing) * Content::kExplorerColumns;
    return state == State::Walking ? row + anim_timer / kFrameMs : row;
}

Cave::Cell Player::interact(const Cave& room) const {
    const Step step = step_towards(facing);
    return room.get_cell(cell_of(x) + step.dx, cell_of(y) + step.dy);
}

void Player::draw(Graphics& graphics, int ox, int oy) const {
    // The sprite's cell ends where the draw box does, half a sprite below the feet.
    constexpr int kAboveFeet = Content::kExplorerHeight - kSpriteHalf;
    sprites.draw(graphics, sprite_number(), static_cast<int>(x - ox - kSpriteHalf),
                 static_cast<int>(y - oy - kAboveFeet));
}
