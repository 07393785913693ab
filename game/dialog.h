#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/box.h"
#include "framework/text.h"

class Graphics;

// The message box that types out a text over the screen. Open while `message` is not empty.
// The owning screen passes on its A presses through confirm.
class Dialog {
public:
    Dialog();

    // Starts typing m from its first character; the reveal clock runs on.
    void set_message(const std::string& m);
    // Reveals one more character per call, a character a frame, once the dialog's first
    // kFirstRevealMs of revealing are over.
    void update(unsigned int elapsed_ms);
    // The A button: shows the whole text at once while it is still typing, else closes the
    // dialog. True when it closed.
    bool confirm();
    // The box, as wide as the screen less kBoxX on each side, and the revealed text kTextInset
    // inside it. No wrapping: messages carry their own newlines, as many as the box holds.
    void draw(Graphics& graphics) const;

    static constexpr std::int32_t kFirstRevealMs = 50;
    static constexpr int kBoxX = 64;
    static constexpr int kBoxY = 32;
    static constexpr int kBoxHeight = 128;
    static constexpr int kTextInset = 16;

    Text text;
    Box box;
    std::string message;
    std::int32_t reveal_timer = 0;  // never reset, so only a dialog's first message waits
    std::size_t shown = 0;
};
