#pragma once
#include <cstdint>
#include <vector>

// Fewer colours for an opaque picture, so that the PNG writer can store it as a palette: one byte
// a pixel instead of three, which for the full-screen pictures is less than half the file. The
// palette is cut from the picture's own colours as the eye tells them apart (median cut, the
// box with the most error split first, then a few rounds of moving each entry to the mean of its
// colours), and each pixel takes the nearest entry; no dithering adds noise. A painted picture
// comes out about a level a channel from the painting, a small bright detail a few more.
// Pixels are 0xRRGGBBAA; the result is opaque, and the same pixels always give the same result.
namespace palette {

std::vector<std::uint32_t> reduced(const std::vector<std::uint32_t>& pixels, int colours);

}  // namespace palette
