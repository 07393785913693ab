#pragma once
#include <string>

#include "framework/text.h"
#include "game/content.h"
#include "tools/canvas.h"

// The game's 8 x 16 bitmap font, drawn here by hand: 6-pixel-wide glyphs in white with a dark
// ring, so that text reads on the dark message box and on the bright pictures alike.
namespace font {

constexpr int kGlyphWidth = Content::kGlyphWidth;
constexpr int kGlyphHeight = Content::kGlyphHeight;

// The font sheet, laid out as Text reads it; the space cell stays empty.
Canvas sheet();

// Text drawn in the font's plain shapes (no ring), each pixel a `scale` square, spaced by the
// letters' own widths, for titles.
// Returns the glyph mask: opaque where a letter is.
Canvas shapes(const std::string& text, int scale);

}  // namespace font
