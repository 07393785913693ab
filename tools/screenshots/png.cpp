/*
 * Writes 0xRRGGBBAA pixels as a PNG with alpha dropped: a palette image for at most 256 colours,
 * filtered RGB otherwise. The row bytes go through deflate, a greedy LZ77 search that emits each
 * literal or match at once through literal_code and match_code into a BitWriter. The result is one
 * block with the fixed Huffman codes of RFC 1951, so no code tables are built or stored.
 * encode_png wraps that block in a zlib stream inside the IDAT chunk.
 */
#include "tools/screenshots/png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bits go out least significant first, as deflate packs them; Huffman codes are written
// most significant first, so they are reversed on the way in.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out(out) {}
    // `used` counts filled bits in the last byte; at 0 a zero byte is appended, so the stream ends
    // padded with zero bits.
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 0) out.push_back(0);
            out.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << used);
            used = (used + 1) % 8;
        }
    }
    // E.g. code 110 in 3 bits is stored reversed as 011, so bits() sends 1, 1, 0.
    void code(std::uint32_t value, int count) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed |= ((value >> i) & 1u) << (count - 1 - i);
        bits(reversed, count);
    }

private:
    Bytes& out;
    int used = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void literal_code(BitWriter& w, int symbol) {
    // E.g. byte 200 falls in 144..255 and is sent as 0x190 + 56 in 9 bits; the 7-bit range holds
    // end of block 256 and the shortest lengths.
    if (symbol < 144) {
        w.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        w.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        w.code(symbol - 256, 7);
    } else {
        w.code(0xc0 + symbol - 280, 8);
    }
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void match_code(BitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    // E.g. length 12 stops on slot 8 (base 11): symbol 265, a 7-bit code, then one extra bit
    // holding 1.
    literal_code(w, 257 + l);
    w.bits(length - kLengthBase[l], kLengthExtra[l]);
    // E.g. distance 100 stops on slot 13 (base 97), with five extra bits holding 3.
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // Fixed distance codes are just the 5-bit slot number.
    w.code(d, 5);
    w.bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kChain = 256;  // candidates tried per position: enough for tiles repeating every 16 pixels
constexpr int kHashBits = 15;

// One fixed-Huffman block holding everything, with greedy matching that looks one byte ahead.
Bytes deflate(const Bytes& data) {
    Bytes out;
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed codes
    const int n = static_cast<int>(data.size());
    std::vector<int> head(1 << kHashBits, -1);
    // head[h] is the latest position with hash h and prev[i] the previous one with i's hash, so
    // chains run nearest first.
    std::vector<int> prev(static_cast<std::size_t>(n), -1);
    auto hash = [&](int i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & ((1 << kHashBits) - 1); };
    auto insert = [&](int i) {
        // The hash reads three bytes, so the last two positions are never inserted.
        if (i + kMinMatch > n) return;
        const int h = hash(i);
        prev[i] = head[h];
        head[h] = i;
    };
    // The longest earlier match at i, nearest first among equals.
    auto longest = [&](int i, int& distance) {
        int best = 0;
        if (i + kMinMatch > n) return best;
        const int limit = std::min(kMaxMatch, n - i);
        int candidate = head[hash(i)];
        // Ends at the chain's end, beyond the 32 KB window or after kChain tries; strict > below
        // keeps the nearer of equal matches.
        for (int tries = 0; candidate >= 0 && i - candidate <= kWindow && tries < kChain; ++tries) {
            int length = 0;
            while (length < limit && data[candidate + length] == data[i + length]) ++length;
            if (length > best) {
                best = length;
                distance = i - candidate;
                // Nothing can beat a match that reaches the limit.
                if (best == limit) break;
            }
            candidate = prev[candidate];
        }
        return best >= kMinMatch ? best : 0;
    };
    int i = 0;
    while (i < n) {
        int distance = 0;
        const int length = longest(i, distance);
        // The look-ahead only pays when the match could still grow and a next byte exists.
        if (length > 0 && length < kMaxMatch && i + 1 < n) {
            // A longer match one byte on is worth a literal now.
            insert(i);
            int next_distance = 0;
            // E.g. 4 bytes match here but 9 at i + 1: data[i] goes out as a literal and i + 1 is
            // searched again next round.
            if (longest(i + 1, next_distance) > length) {
                literal_code(w, data[i]);
                ++i;
                continue;
            }
            match_code(w, length, distance);
            // i is in already, so only the rest of the match is added.
            for (int k = 1; k < length; ++k) insert(i + k);
            i += length;
        } else if (length > 0) {
            match_code(w, length, distance);
            for (int k = 0; k < length; ++k) insert(i + k);
            i += length;
        } else {
            literal_code(w, data[i]);
            insert(i);
            ++i;
        }
    }
    // Its fixed code is seven zero bits; the last byte stays zero-padded.
    literal_code(w, 256);  // end of block
    return out;
}

// 65521 is the largest prime under 2^16; reducing each step keeps both sums small.
std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Bitwise CRC-32 with PNG's reflected polynomial, from `from` to the end.
std::uint32_t crc32(const Bytes& data, std::size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC covers type and body but not the length, hence start is taken after put32.
void chunk(Bytes& png, std::string_view type, const Bytes& body) {
    put32(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(png, start));
}

// Each row of RGB gets the filter whose output sums smallest as signed bytes, the usual guess
// at what compresses best.
Bytes filter_rgb(int width, int height, const std::vector<std::uint32_t>& pixels) {
    // Alpha bytes are dropped; pixels must hold width * height entries.
    const int stride = width * 3;
    Bytes raw(static_cast<std::size_t>(stride * height));
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        raw[3 * p] = static_cast<std::uint8_t>(pixels[p] >> 24);
        raw[3 * p + 1] = static_cast<std::uint8_t>(pixels[p] >> 16);
        raw[3 * p + 2] = static_cast<std::uint8_t>(pixels[p] >> 8);
    }
    Bytes out;
    Bytes row(static_cast<std::size_t>(stride));
    Bytes best_row;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* cur = &raw[static_cast<std::size_t>(y * stride)];
        const std::uint8_t* up = y > 0 ? cur - stride : nullptr;
        long best_sum = -1;
        int best = 0;
        // Filters 0 none, 1 left, 2 up, 3 average, 4 Paeth; a, b and c are the same channel's
        // bytes left, above and above-left, 0 outside the image. Strict < below keeps the lowest
        // filter on a tie.
        for (int f = 0; f < 5; ++f) {
            long sum = 0;
            for (int x = 0; x < stride; ++x) {
                const int a = x >= 3 ? cur[x - 3] : 0;
                const int b = up ? up[x] : 0;
                const int c = up && x >= 3 ? up[x - 3] : 0;
                int predicted = 0;
                switch (f) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: break;
                }
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(cur[x] - predicted);
                // Signed sum: 255 scores 1, just as 1 does.
                sum += std::abs(static_cast<std::int8_t>(row[static_cast<std::size_t>(x)]));
            }
            if (best_sum < 0 || sum < best_sum) {
                best_sum = sum;
                best = f;
                best_row = row;
            }
        }
        out.push_back(static_cast<std::uint8_t>(best));
        out.insert(out.end(), best_row.begin(), best_row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint32_t>& pixels) {
    // The palette in colour order, so that it depends on the colours alone.
    std::map<std::uint32_t, int> palette;
    for (std::uint32_t p : pixels) {
        // Stops once 257 colours are seen, which is enough to rule out a palette.
        if (palette.size() > 256) break;
        // Alpha is forced to 0xff, so colours differing only in alpha share one entry and the file
        // carries no transparency.
        palette.emplace(p | 0xffu, 0);
    }
    const bool indexed = palette.size() <= 256;

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 3 (palette) or 2 (RGB), then compression, filter and interlace 0.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(indexed ? 3 : 2), 0, 0, 0});
    chunk(png, "IHDR", header);

    Bytes image;
    if (indexed) {
        Bytes colours;
        int index = 0;
        for (auto& [colour, slot] : palette) {
            // Map order makes each index the colour's rank by value; PLTE takes its RGB bytes.
            slot = index++;
            colours.insert(colours.end(),
                           {static_cast<std::uint8_t>(colour >> 24), static_cast<std::uint8_t>(colour >> 16),
                            static_cast<std::uint8_t>(colour >> 8)});
        }
        chunk(png, "PLTE", colours);
        // Palette rows compress best unfiltered.
        for (int y = 0; y < height; ++y) {
            image.push_back(0);
            for (int x = 0; x < width; ++x) {
                // The lookup applies the same alpha mask as the keys, so it finds the entry made
                // for this colour.
                image.push_back(
                    static_cast<std::uint8_t>(palette[pixels[static_cast<std::size_t>(y * width + x)] | 0xffu]));
            }
        }
    } else {
        image = filter_rgb(width, height, pixels);
    }
    // zlib header, the deflate block, then the big-endian Adler-32 of the uncompressed rows.
    Bytes zlib = {0x78, 0x01};
    const Bytes compressed = deflate(image);
    zlib.insert(zlib.end(), compressed.begin(), compressed.end());
    put32(zlib, adler32(image));
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", {});
    return png;
}
