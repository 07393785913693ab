#pragma once
#include <cstdint>
#include <vector>

// A PNG of our own making, byte for byte: the content and the pictures in docs/ are built
// reproducibly and compared, so their bytes may depend on nothing but the pixels (no library
// version, no compression level chosen elsewhere). Pixels are 0xRRGGBBAA, row-major. An opaque
// picture of at most 256 colours is written as a palette, a larger opaque one as RGB, and one
// with any see-through pixel as RGBA. Deflate is our own: LZ77 over a 32 KB window and one block
// with Huffman codes made for the picture.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint32_t>& pixels);
