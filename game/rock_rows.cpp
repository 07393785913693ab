// Bit-parallel automaton and flood fill over a room's rock rows.
//
// Smoothing counts rock in blocks around every cell. Here a row's 32 cells are counted at
// once: each bit position of a word is one cell, and sums are kept as bit planes (one word per
// binary digit, or per "at least N"), added with the logic of a hardware adder. The results
// are exactly the counts Cave::walls_near walks out cell by cell, for the parts the rule reads:
// - The 3 x 3 sum is carried in full (0 to 9 in four planes), and "more than 4" read off it.
// - The 5 x 5 sum only meets "fewer than 3", so its counters saturate at 3: every count of 3
//   or more compares the same way, and saturating adds need only ANDs and ORs.
// - The two padding columns and rows are rock, as positions outside the grid are for walls_near.
//
// The flood fill spreads a region along each row by doubling shifts (log 32 steps reach the
// whole row), then between neighbouring rows, until no row grows: the same 4-connected set a
// cell-by-cell fill reaches, since a cell joins exactly when an open path links it to a seed.
#include "game/rock_rows.h"

#include <algorithm>

namespace RockBits {

namespace {

// Counters kept as bit planes: `at_leastN` has a bit set where the count is at least N.
// Adding two counters that saturate at 3 needs only ANDs and ORs.
struct Saturated3 {
    Row at_least1 = 0, at_least2 = 0, at_least3 = 0;

    // Five cells in a row: the middle three as a 2-bit count (high, low), plus the two ends.
    static Saturated3 of_five(Row high, Row low, Row end1, Row end2) {
        const Row one_end = end1 | end2;
        const Row both_ends = end1 & end2;
        return {high | low | one_end, high | (low & one_end) | both_ends,
                (high & low) | (high & one_end) | (low & both_ends)};
    }

    Saturated3 operator+(const Saturated3& o) const {
        return {at_least1 | o.at_least1, at_least2 | o.at_least2 | (at_least1 & o.at_least1),
                at_least3 | o.at_least3 | (at_least2 & o.at_least1) | (at_least1 & o.at_least2)};
    }
};

// Spreads seeds (which lie inside `open`) along a row within `open`, both ways. Upwards by one
// addition: a seed's carry runs through the open bits above it, flipping them, and stops on
// the first closed bit; the seeds themselves may not flip (a carry meets a second seed), so
// they are added back. Downwards by doubling steps.
Row fill_row(Row seeds, Row open) {
    const Row up = (((open + seeds) ^ open) & open) | seeds;
    Row down = seeds;
    Row pass_down = open;
    for (int shift = 1; shift <= 32; shift *= 2) {
        down |= pass_down & (down >> shift);
        pass_down &= pass_down >> shift;
    }
    return up | down;
}

// Per row, the 3-wide sums as 2-bit binary numbers and the 5-wide sums as counters saturating
// at 3 (the 3-wide sum plus the two outer cells); then per room row the 3 x 3 total (0-9, only
// "more than 4" matters) and the 5 x 5 total (only "fewer than 3" matters), the latter from
// sums of pairs of rows, each pair shared by two room rows. A template on the rule, so that
// neither rule's loops test it.
template <bool open_rule>
void smooth(RockRows& rock) {
    std::array<Row, kPaddedRows> low;
    std::array<Row, kPaddedRows> high;
    std::array<Saturated3, kPaddedRows> wide;
    std::array<Saturated3, kPaddedRows - 1> pair;  // rows j and j + 1
    for (int j = 0; j < kPaddedRows; ++j) {
        const Row w = rock[j];
        const Row a = w << 1;
        const Row c = w >> 1;
        low[j] = a ^ w ^ c;
        high[j] = (a & w) | (c & (a ^ w));
        if constexpr (open_rule) {
            wide[j] = Saturated3::of_five(high[j], low[j], w << 2, w >> 2);
            if (j > 0) pair[j - 1] = wide[j - 1] + wide[j];
        }
    }
    for (int y = 0; y < Cave::height; ++y) {
        const int j = y + kPad;
        // (high, low) of row j-1 plus that of row j: a 3-bit number (c1, m, l).
        const Row l = low[j - 1] ^ low[j];
        const Row k0 = low[j - 1] & low[j];
        const Row m = high[j - 1] ^ high[j] ^ k0;
        const Row c1 = (high[j - 1] & high[j]) | (k0 & (high[j - 1] ^ high[j]));
        // Plus row j+1: a 4-bit number (t2, t, m2, l2).
        const Row l2 = l ^ low[j + 1];
        const Row k1 = l & low[j + 1];
        const Row m2 = m ^ high[j + 1] ^ k1;
        const Row k2 = (m & high[j + 1]) | (k1 & (m ^ high[j + 1]));
        const Row t = c1 ^ k2;
        const Row t2 = c1 & k2;
        Row wall = t2 | (t & (m2 | l2));  // at least 5
        if constexpr (open_rule) {
            const Saturated3 sum = pair[j - 2] + pair[j] + wide[j + 2];
            wall |= ~sum.at_least3;
        }
        rock[j] = (wall & kRoomBits) | kPadBits;
    }
}

}  // namespace

void smooth_rows(RockRows& rock, bool open_rule) {
    if (open_rule) {
        smooth<true>(rock);
    } else {
        smooth<false>(rock);
    }
}

// Every row of the region is kept filled along itself, so a row needs filling again only when
// its neighbours bring it new seeds. Swept down and up until a round trip brings none.
void flood_rows(RoomRows& region, const RoomRows& open) {
    for (int y = 0; y < Cave::height; ++y) {
        if (region[y] != 0) region[y] = fill_row(region[y], open[y]);
    }
    bool grew = true;
    const auto grow = [&](int y, Row neighbours) {
        const Row seeds = region[y] | (neighbours & open[y]);
        if (seeds != region[y]) {
            region[y] = fill_row(seeds, open[y]);
            grew = true;
        }
    };
    while (grew) {
        grew = false;
        for (int y = 0; y < Cave::height - 1; ++y) grow(y, (y > 0 ? region[y - 1] : 0) | region[y + 1]);
        for (int y = Cave::height - 1; y > 0; --y) grow(y, region[y - 1] | (y < Cave::height - 1 ? region[y + 1] : 0));
    }
}

}  // namespace RockBits
