#pragma once
#include <cstdint>

#include "framework/rect.h"
#include "framework/spritemap.h"
#include "game/cave.h"
#include "game/content.h"
#include "game/direction.h"

class Graphics;

// The character the user walks through the cave. Positions are the feet point in room pixels
// and keep their fractions between frames; only drawing and tile lookups round them.
class Player {
public:
    enum class State : std::int32_t {
        Standing = 0,
        Walking = 1,
    };

    static constexpr double speed = 0.075;  // pixels per millisecond
    // The longest piece of a frame's walk that is tested at once: 7.5 pixels.
    static constexpr unsigned kLongestStepMs = 100;
    // The walk shows each frame of its facing's row of the sheet for kFrameMs, and so comes
    // round again every kWalkCycleMs.
    static constexpr std::int32_t kFrameMs = 125;
    static constexpr std::int32_t kWalkCycleMs = kFrameMs * Content::kExplorerColumns;

    Player(int x, int y);

    void move(Direction d);
    // Keeps the facing and the animation clock.
    void stop();
    // Also stops the walk.
    void set_position(int x, int y);

    // One frame of walking in the facing direction, in pieces of at most kLongestStepMs;
    // the walk stops at the first piece that is refused.
    void update(const Cave& room, unsigned elapsed_ms);
    // Moves by (dx, dy) when the collision box there is walkable; true when it moved.
    // A step refused only because the box would leave the room ends with the box in the
    // room's last pixel instead, so that the play screen sees the room change.
    bool move_if_possible(const Cave& room, double dx, double dy);
    // True when the collision box where the player stands is not walkable.
    bool collision(const Cave& room) const;

    Rect collision_box() const;
    Rect draw_box() const;
    int sprite_number() const;
    // The cell in front of the player; OutOfBounds outside the room.
    Cave::Cell interact(const Cave& room) const;
    void draw(Graphics& graphics, int ox, int oy) const;

    double x;
    double y;
    Direction facing = Direction::North;
    State state = State::Standing;
    bool has_amulet = false;
    SpriteMap sprites;
    std::int32_t anim_timer = 0;  // milliseconds into the walk cycle
};
