/*
 * Builds a PNG byte by byte: encode_png picks palette, RGB or RGBA, writes the IHDR, PLTE, IDAT
 * and IEND chunks, and wraps the image rows in a zlib stream. RGB and RGBA rows pass through
 * filter_rows first. deflate then turns the bytes into LZ77 tokens with tokens_of, sizes Huffman
 * codes for them with code_lengths and canonical_codes, compacts the code tables with run_lengths,
 * and packs everything through BitWriter into one dynamic-Huffman block. Ties are settled by
 * symbol, position or node creation order, so the output bytes follow from the pixels alone.
 */
#include "tools/png.h"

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
    // `used` counts the bits already filled in the last byte; at 0 a fresh zero byte is appended,
    // so a stream ending mid-byte is padded with zero bits.
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 0) out.push_back(0);
            out.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << used);
            used = (used + 1) % 8;
        }
    }
    // E.g. code 110 in 3 bits becomes 011, which bits() then sends as 1, 1, 0, the code's own
    // order.
    void code(std::uint32_t value, int count) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed |= ((value >> i) & 1u) << (count - 1 - i);
        bits(reversed, count);
    }

private:
    Bytes& out;
    int used = 0;
};

// Base length and extra-bit count for length symbols 257..285, then base distance and extra bits
// for distance codes 0..29, as RFC 1951 tabulates them; a value is sent as its slot's code, then
// value minus base in the extra bits.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kChain = 256;  // candidates tried per position: enough for tiles repeating every 16 pixels
// Heads are kept for 2^15 hash values of three-byte prefixes.
constexpr int kHashBits = 15;
constexpr int kEndOfBlock = 256;

// A literal byte (length 0) or a match of `length` bytes `distance` back.
struct Token {
    int length = 0;
    int value = 0;  // the byte, or the distance
};

// Scans down for the last base not above length; e.g. 12 lands on slot 8 (base 11), sent as symbol
// 265 with one extra bit holding 1. Lengths must lie in 3..258.
int length_slot(int length) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    return l;
}

// E.g. distance 100 lands on slot 13 (base 97) with five extra bits holding 3.
int distance_slot(int distance) {
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    return d;
}

// LZ77 over a 32 KB window: greedy matching that looks one byte ahead.
std::vector<Token> tokens_of(const Bytes& data) {
    std::vector<Token> tokens;
    const int n = static_cast<int>(data.size());
    // head[h] is the latest position with hash h and prev[i] the one before it with the same hash,
    // so each chain runs from nearest to farthest.
    std::vector<int> head(1 << kHashBits, -1);
    std::vector<int> prev(static_cast<std::size_t>(n), -1);
    auto hash = [&](int i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & ((1 << kHashBits) - 1); };
    auto insert = [&](int i) {
        // A position needs three bytes for the hash, so the last two are never inserted.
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
        // Stops at the end of the chain, past the 32 KB window, or after kChain tries; a hash
        // collision just yields a short or zero length.
        for (int tries = 0; candidate >= 0 && i - candidate <= kWindow && tries < kChain; ++tries) {
            int length = 0;
            while (length < limit && data[candidate + length] == data[i + length]) ++length;
            // Strict > keeps the earlier, nearer candidate when lengths tie.
            if (length > best) {
                best = length;
                distance = i - candidate;
                // No later candidate can beat a match that already reaches the limit.
                if (best == limit) break;
            }
            candidate = prev[candidate];
        }
        // Runs shorter than three bytes aren't worth a match and become literals.
        return best >= kMinMatch ? best : 0;
    };
    int i = 0;
    while (i < n) {
        int distance = 0;
        const int length = longest(i, distance);
        if (length == 0) {
            tokens.push_back({0, data[i]});
            insert(i);
            ++i;
            continue;
        }
        // Inserting i before the look-ahead lets i + 1 find a match at distance 1, which is how
        // long runs of one byte get coded.
        insert(i);
        int next_distance = 0;
        // E.g. a 4-byte match here but a 9-byte one at i + 1: data[i] goes out as a literal and
        // the longer match is found again next round.
        if (length < kMaxMatch && i + 1 < n && longest(i + 1, next_distance) > length) {
            // A longer match one byte on is worth a literal now.
            tokens.push_back({0, data[i]});
            ++i;
            continue;
        }
        tokens.push_back({length, distance});
        // Position i is already in; the rest of the match is inserted so later bytes can refer
        // into it.
        for (int k = 1; k < length; ++k) insert(i + k);
        i += length;
    }
    return tokens;
}

// Huffman code lengths of at most `limit` bits for the symbols with a count, ties broken by the
// symbol so that the lengths depend on the counts alone. Over the limit, the counts are halved
// (none below 1) until the code fits, which costs little for the few rare symbols it moves.
std::vector<int> code_lengths(std::vector<long> counts, int limit) {
    const std::size_t n = counts.size();
    std::vector<int> lengths(n, 0);
    // Deflate's decoders want a complete code, so at least two symbols get one.
    auto used = std::count_if(counts.begin(), counts.end(), [](long c) { return c > 0; });
    // E.g. with no matches all distance counts are 0, so symbols 0 and 1 get count 1 and a 1-bit
    // code each; a single used symbol would otherwise get depth 0.
    for (std::size_t s = 0; s < n && used < 2; ++s) {
        if (counts[s] == 0) {
            counts[s] = 1;
            ++used;
        }
    }
    for (;;) {
        // Nodes: the leaves, then each merge; merged in order of (weight, creation).
        struct Node {
            long weight;
            int parent;
        };
        std::vector<Node> nodes;
        std::vector<int> leaf(n, -1);
        // Pairs sort by weight, then node index; leaves are made in symbol order and merges after
        // them, so equal weights take leaves by symbol and older nodes first.
        std::vector<std::pair<long, int>> queue;  // (weight, node), kept sorted
        for (std::size_t s = 0; s < n; ++s) {
            if (counts[s] == 0) continue;
            leaf[s] = static_cast<int>(nodes.size());
            queue.emplace_back(counts[s], static_cast<int>(nodes.size()));
            nodes.push_back({counts[s], -1});
        }
        std::sort(queue.begin(), queue.end());
        std::size_t front = 0;
        // Each step merges the two lightest nodes until one root is left.
        while (queue.size() - front > 1) {
            const auto a = queue[front++];
            const auto b = queue[front++];
            const int parent = static_cast<int>(nodes.size());
            nodes.push_back({a.first + b.first, -1});
            nodes[static_cast<std::size_t>(a.second)].parent = parent;
            nodes[static_cast<std::size_t>(b.second)].parent = parent;
            const std::pair<long, int> merged{a.first + b.first, parent};
            // The search starts at front, past the nodes already merged, and upper_bound places
            // the new node after every equal weight.
            queue.insert(std::upper_bound(queue.begin() + static_cast<std::ptrdiff_t>(front), queue.end(), merged),
                         merged);
        }
        int longest_code = 0;
        for (std::size_t s = 0; s < n; ++s) {
            if (leaf[s] < 0) continue;
            int depth = 0;
            // A symbol's code length is the number of parent links from its leaf to the root.
            for (int node = leaf[s]; nodes[static_cast<std::size_t>(node)].parent >= 0;
                 node = nodes[static_cast<std::size_t>(node)].parent) {
                ++depth;
            }
            lengths[s] = depth;
            longest_code = std::max(longest_code, depth);
        }
        if (longest_code <= limit) return lengths;
        // Halving flattens the weights and so shortens the deepest codes; e.g. counts 1000 and 3
        // become 500 and 1, then 250 and 1. Symbols with count 0 stay without a code.
        for (long& c : counts) {
            if (c > 0) c = std::max(1L, c / 2);
        }
    }
}

// Canonical codes from the lengths, as RFC 1951, 3.2.2 builds them.
std::vector<std::uint32_t> canonical_codes(const std::vector<int>& lengths) {
    std::array<std::uint32_t, 16> count{}, next{};
    for (int l : lengths) ++count[static_cast<std::size_t>(l)];
    // Unused symbols (length 0) must take no code space.
    count[0] = 0;
    std::uint32_t code = 0;
    // E.g. lengths 2, 1, 3, 3 give next[1] = 0, next[2] = 2 and next[3] = 6, so the symbols get
    // codes 10, 0, 110 and 111; codes of one length count up in symbol order.
    for (std::size_t bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] > 0) codes[s] = next[static_cast<std::size_t>(lengths[s])]++;
    }
    return codes;
}

// The code lengths of both alphabets, run-length coded with the symbols 16 (repeat the last
// 3-6 times), 17 (3-10 zeros) and 18 (11-138 zeros): (symbol, extra value) pairs.
std::vector<std::pair<int, int>> run_lengths(const std::vector<int>& lengths) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < lengths.size();) {
        const int l = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == l) ++run;
        // E.g. twenty zeros become (18, 9) and five zeros (17, 2); two zeros stay two literal 0s,
        // since 17 needs at least three.
        if (l == 0 && run >= 3) {
            const int take = static_cast<int>(std::min<std::size_t>(run, 138));
            out.push_back(take >= 11 ? std::pair{18, take - 11} : std::pair{17, take - 3});
            i += static_cast<std::size_t>(take);
        } else if (l != 0 && run >= 4) {
            // Symbol 16 repeats the previous length, so the run's first length is sent as itself;
            // e.g. five 5s become (5, 0) then (16, 1). A run of three stays literal, as 16 would
            // then cover only two.
            out.emplace_back(l, 0);
            const int take = static_cast<int>(std::min<std::size_t>(run - 1, 6));
            out.emplace_back(16, take - 3);
            i += 1 + static_cast<std::size_t>(take);
        } else {
            out.emplace_back(l, 0);
            ++i;
        }
    }
    return out;
}

// One block with Huffman codes made for this data (RFC 1951, 3.2.7).
Bytes deflate(const Bytes& data) {
    const std::vector<Token> tokens = tokens_of(data);
    // Literal/length alphabet: bytes 0..255, end of block 256, lengths 257..285; the distance
    // alphabet has codes 0..29.
    std::vector<long> literal_counts(286, 0), distance_counts(30, 0);
    for (const Token& t : tokens) {
        if (t.length == 0) {
            ++literal_counts[static_cast<std::size_t>(t.value)];
        } else {
            ++literal_counts[static_cast<std::size_t>(257 + length_slot(t.length))];
            ++distance_counts[static_cast<std::size_t>(distance_slot(t.value))];
        }
    }
    // The end-of-block symbol is counted once so it gets a code even in empty data.
    ++literal_counts[kEndOfBlock];
    const std::vector<int> literal_lengths = code_lengths(literal_counts, 15);
    const std::vector<int> distance_lengths = code_lengths(distance_counts, 15);
    const std::vector<std::uint32_t> literal_codes = canonical_codes(literal_lengths);
    const std::vector<std::uint32_t> distance_codes = canonical_codes(distance_lengths);

    // Trailing unused symbols are left out of the header, but at least 257 literal/length and 1
    // distance lengths must be sent.
    int hlit = 286, hdist = 30;
    while (hlit > 257 && literal_lengths[static_cast<std::size_t>(hlit - 1)] == 0) --hlit;
    while (hdist > 1 && distance_lengths[static_cast<std::size_t>(hdist - 1)] == 0) --hdist;
    std::vector<int> all(literal_lengths.begin(), literal_lengths.begin() + hlit);
    all.insert(all.end(), distance_lengths.begin(), distance_lengths.begin() + hdist);
    const std::vector<std::pair<int, int>> runs = run_lengths(all);
    std::vector<long> length_counts(19, 0);
    for (const auto& [symbol, extra] : runs) ++length_counts[static_cast<std::size_t>(symbol)];
    // Limited to 7 bits because each of these lengths is stored in a 3-bit field.
    const std::vector<int> length_lengths = code_lengths(length_counts, 7);
    const std::vector<std::uint32_t> length_codes = canonical_codes(length_lengths);
    // The order the format sends code-length code lengths in; rarely used ones come last so
    // trailing zeros can be cut, down to the minimum of 4.
    constexpr std::array<int, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int hclen = 19;
    while (hclen > 4 && length_lengths[static_cast<std::size_t>(kOrder[static_cast<std::size_t>(hclen - 1)])] == 0) {
        --hclen;
    }

    Bytes out;
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(2, 2);  // codes of its own
    // HLIT, HDIST and HCLEN, each stored minus its minimum.
    w.bits(static_cast<std::uint32_t>(hlit - 257), 5);
    w.bits(static_cast<std::uint32_t>(hdist - 1), 5);
    w.bits(static_cast<std::uint32_t>(hclen - 4), 4);
    for (int k = 0; k < hclen; ++k) {
        w.bits(
            static_cast<std::uint32_t>(length_lengths[static_cast<std::size_t>(kOrder[static_cast<std::size_t>(k)])]),
            3);
    }
    // Symbols 16, 17 and 18 carry 2, 3 and 7 extra bits, holding the values run_lengths computed.
    for (const auto& [symbol, extra] : runs) {
        const auto s = static_cast<std::size_t>(symbol);
        w.code(length_codes[s], length_lengths[s]);
        if (symbol == 16) w.bits(static_cast<std::uint32_t>(extra), 2);
        if (symbol == 17) w.bits(static_cast<std::uint32_t>(extra), 3);
        if (symbol == 18) w.bits(static_cast<std::uint32_t>(extra), 7);
    }
    // A match goes out as length symbol, length extra bits, distance code, distance extra bits, in
    // that order.
    for (const Token& t : tokens) {
        if (t.length == 0) {
            const auto s = static_cast<std::size_t>(t.value);
            w.code(literal_codes[s], literal_lengths[s]);
            continue;
        }
        const int l = length_slot(t.length);
        const auto ls = static_cast<std::size_t>(257 + l);
        w.code(literal_codes[ls], literal_lengths[ls]);
        w.bits(static_cast<std::uint32_t>(t.length - kLengthBase[static_cast<std::size_t>(l)]),
               kLengthExtra[static_cast<std::size_t>(l)]);
        const int d = distance_slot(t.value);
        const auto ds = static_cast<std::size_t>(d);
        w.code(distance_codes[ds], distance_lengths[ds]);
        w.bits(static_cast<std::uint32_t>(t.value - kDistanceBase[ds]), kDistanceExtra[ds]);
    }
    // The last partial byte is already zero-padded, so nothing needs flushing.
    w.code(literal_codes[kEndOfBlock], literal_lengths[kEndOfBlock]);
    return out;
}

// 65521 is the largest prime under 2^16; reducing after every byte keeps both sums from
// overflowing.
std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Bitwise CRC-32 with the reflected polynomial PNG uses, run over data from `from` to the end.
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

// The length counts only the body while the CRC covers type and body, which is why start is taken
// after the length is written.
void chunk(Bytes& png, std::string_view type, const Bytes& body) {
    put32(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(png, start));
}

// Each row gets the filter whose output sums smallest as signed bytes, the usual guess at what
// compresses best. `channels` is 3 (RGB) or 4 (RGBA).
Bytes filter_rows(int width, int height, const std::vector<std::uint32_t>& pixels, int channels) {
    // pixels must hold width * height entries, since raw is sized from those. Bytes are taken from
    // the top of each pixel: R, G, B and, for 4 channels, A.
    const int stride = width * channels;
    Bytes raw(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        for (int k = 0; k < channels; ++k) {
            raw[p * static_cast<std::size_t>(channels) + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(pixels[p] >> (24 - 8 * k));
        }
    }
    Bytes out;
    Bytes row(static_cast<std::size_t>(stride));
    Bytes best_row;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* cur = &raw[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride)];
        const std::uint8_t* up = y > 0 ? cur - stride : nullptr;
        long best_sum = -1;
        int best = 0;
        // Filter types 0 none, 1 left, 2 up, 3 average, 4 Paeth; a, b and c are the bytes left,
        // above and above-left in the same channel, 0 outside the picture.
        for (int f = 0; f < 5; ++f) {
            long sum = 0;
            for (int x = 0; x < stride; ++x) {
                const int a = x >= channels ? cur[x - channels] : 0;
                const int b = up ? up[x] : 0;
                const int c = up && x >= channels ? up[x - channels] : 0;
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
                // Bytes are summed as signed, so 255 costs 1 just as 1 does; residues near zero
                // score low.
                sum += std::abs(static_cast<std::int8_t>(row[static_cast<std::size_t>(x)]));
            }
            // Strict < keeps the lowest filter number on a tie.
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
    // Opaque means every alpha byte is 0xff.
    const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xffu) == 0xffu; });
    // The palette in colour order, so that it depends on the colours alone.
    std::map<std::uint32_t, int> palette;
    // Collection stops at 257 colours, which is enough to rule out a palette.
    for (std::size_t i = 0; opaque && i < pixels.size() && palette.size() <= 256; ++i) palette.emplace(pixels[i], 0);
    const bool indexed = opaque && palette.size() <= 256;
    // PNG colour types: 3 palette, 2 RGB, 6 RGBA.
    const std::uint8_t colour_type = indexed ? 3 : opaque ? 2 : 6;

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, the colour type, then compression, filter and interlace methods 0.
    header.insert(header.end(), {8, colour_type, 0, 0, 0});
    chunk(png, "IHDR", header);

    Bytes image;
    if (indexed) {
        Bytes colours;
        int index = 0;
        for (auto& [colour, slot] : palette) {
            // Map order makes each colour's index its rank by value; PLTE lists them in that order
            // as RGB triples, with alpha dropped since every pixel is opaque.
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
                image.push_back(static_cast<std::uint8_t>(palette[pixels[static_cast<std::size_t>(y * width + x)]]));
            }
        }
    } else {
        image = filter_rows(width, height, pixels, opaque ? 3 : 4);
    }
    // The two-byte zlib header; the deflate block follows, then the big-endian Adler-32 of the
    // uncompressed bytes.
    Bytes zlib = {0x78, 0x01};
    const Bytes compressed = deflate(image);
    zlib.insert(zlib.end(), compressed.begin(), compressed.end());
    put32(zlib, adler32(image));
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", {});
    return png;
}
