/*
 * Types a message into a framed box one character per update call, and lets confirm either finish
 * the typing at once or close the box.
 */
#include "game/dialog.h"

#include <algorithm>

#include "framework/graphics.h"
#include "game/content.h"

Dialog::Dialog()
    : text(Content::kFontSheet, Content::kGlyphWidth, Content::kGlyphHeight),
      box(Content::kBoxSheet, Content::kBoxCell, Content::kBoxCell) {}

void Dialog::set_message(const std::string& m) {
    message = m;
    shown = 0;
}

void Dialog::update(unsigned int elapsed_ms) {
    if (shown >= message.size()) return;
    reveal_timer += static_cast<std::int32_t>(elapsed_ms);
    if (reveal_timer > kFirstRevealMs) ++shown;
}

bool Dialog::confirm() {
    if (shown < message.size()) {
        shown = message.size();
        return false;
    }
    message.clear();
    return true;
}

void Dialog::draw(Graphics& graphics) const {
    box.draw(graphics, kBoxX, kBoxY, graphics.width() - 2 * kBoxX, kBoxHeight);
    // After confirm clears the message, shown keeps the old length, so the substring is capped at
    // the message's current size.
    const std::size_t visible = std::min(shown, message.size());
    text.draw(graphics, message.substr(0, visible), kBoxX + kTextInset, kBoxY + kTextInset, Text::Left);
}
