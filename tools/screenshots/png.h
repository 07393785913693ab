#pragma once
#include <cstdint>
#include <vector>

// A PNG of our own making, byte for byte: the pictures in docs/ are committed and compared, so
// their bytes may depend on nothing but the pixels (no library version, no compression level
// chosen elsewhere). Opaque pixels, 0xRRGGBBAA as the renderer reads them back; at most 256
// colours are written as a palette, more as RGB. Deflate is our own: LZ77 over a 32 KB window
// and one block with Huffman codes made for the picture.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint32_t>& pixels);
