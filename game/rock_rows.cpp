// Bit-parallel automaton and flood fill over a room's rock rows.
//
// Smoothing counts rock in blocks around every cell. Here a row's 32 cells are counted at
// once: each bit position of a word is one cell, and sums are kept as bit planes (one word per
// binary digit, or per "at least N"), added with the logic of a hardware adder. The results
// are exactly the counts the rule takes block by block, for the parts it reads:
// - The 3 x 3 sum is carried in full (0 to 9 in four planes), and "at least 5" read off it.
// - The 5 x 5 sum only meets "fewer than 3", so its counters saturate at 3: every count of 3
//   or more compares the same way, and saturating adds need only ANDs and ORs.
// - The two padding columns and rows are rock, as positions outside the grid are for the rule.
// Both thresholds are the rule's (rock_rows.h); compile-time checks below hold the logic to them.
//
// The flood fill spreads a region along each row by doubling shifts (log 32 steps reach the
// whole row), then between neighbouring rows, until no row grows: the same 4-connected set a
// cell-by-cell fill reaches, since a cell joins exactly when an open path links it to a seed.
#include "game/rock_rows.h"

#include <algorithm>

namespace RockBits {

namespace {

// Three bits added in every bit position at once, as a hardware full adder does: each
// position's sum is 0-3, written as two bits.
struct TwoBitSum {
    Row high = 0, low = 0;
};

constexpr TwoBitSum add_three_bits(Row a, Row b, Row c) {
    const Row a_or_b_alone = a ^ b;
    return {(a & b) | (c & a_or_b_alone), a_or_b_alone ^ c};
}

// The 3 x 3 rule read off a count of 0-9 written as four bit planes: at least 5 (8, or 4 with
// 2 or 1).
constexpr Row at_least_five(Row eights, Row fours, Row twos, Row ones) { return eights | (fours & (twos | ones)); }

// Counters kept as bit planes: `at_leastN` has a bit set where the count is at least N.
// Adding two counters that saturate at 3 needs only ANDs and ORs.
struct Saturated3 {
    Row at_least1 = 0, at_least2 = 0, at_least3 = 0;

    // Five cells in a row: the middle three as a 2-bit count, plus the two ends.
    static constexpr Saturated3 of_five(TwoBitSum middle, Row end1, Row end2) {
        const Row one_end = end1 | end2;
        const Row both_ends = end1 & end2;
        return {middle.high | middle.low | one_end, middle.high | (middle.low & one_end) | both_ends,
                (middle.high & middle.low) | (middle.high & one_end) | (middle.low & both_ends)};
    }

    constexpr Saturated3 operator+(const Saturated3& o) const {
        return {at_least1 | o.at_least1, at_least2 | o.at_least2 | (at_least1 & o.at_least1),
                at_least3 | o.at_least3 | (at_least2 & o.at_least1) | (at_least1 & o.at_least2)};
    }
};

// The logic above reads off exactly the rule's thresholds: checked on every count either
// block can hold, one count a bit position.
constexpr bool crowded_rule_holds() {
    for (int count = 0; count <= 9; ++count) {
        const auto plane = [&](int bit) { return static_cast<Row>((count >> bit) & 1); };
        const bool crowded = at_least_five(plane(3), plane(2), plane(1), plane(0)) != 0;
        if (crowded != (count >= kCrowdedAtLeast)) return false;
    }
    return true;
}
constexpr bool bare_rule_holds() {
    for (int count = 0; count <= 25; ++count) {
        Saturated3 sum;
        for (int i = 0; i < count; ++i) sum = sum + Saturated3{1, 0, 0};
        const bool bare = sum.at_least3 == 0;
        if (bare != (count < kBareBelow)) return false;
    }
    return true;
}
static_assert(crowded_rule_holds(), "smooth's 3 x 3 logic is written for kCrowdedAtLeast");
static_assert(bare_rule_holds(), "smooth's 5 x 5 logic is written for kBareBelow");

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
// the crowded rule reads it) and the 5 x 5 total (only the bare rule reads it), the latter from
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
        const TwoBitSum across = add_three_bits(w << 1, w, w >> 1);
        low[j] = across.low;
        high[j] = across.high;
        if constexpr (open_rule) {
            wide[j] = Saturated3::of_five(across, w << 2, w >> 2);
            if (j > 0) pair[j - 1] = wide[j - 1] + wide[j];
        }
    }
    for (int y = 0; y < RoomCells::height; ++y) {
        const int j = y + kPad;
        // Rows j - 1 and j: a 3-bit number (twos.high, twos.low, ones.low).
        const TwoBitSum ones = add_three_bits(low[j - 1], low[j], 0);
        const TwoBitSum twos = add_three_bits(high[j - 1], high[j], ones.high);
        // Plus row j + 1: a 4-bit number (eights, fours, twos, ones).
        const TwoBitSum ones2 = add_three_bits(ones.low, low[j + 1], 0);
        const TwoBitSum twos2 = add_three_bits(twos.low, high[j + 1], ones2.high);
        const TwoBitSum fours = add_three_bits(twos.high, twos2.high, 0);
        Row wall = at_least_five(fours.high, fours.low, twos2.low, ones2.low);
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
    for (int y = 0; y < RoomCells::height; ++y) {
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
    constexpr int last = RoomCells::height - 1;
    while (grew) {
        grew = false;
        for (int y = 0; y < last; ++y) grow(y, (y > 0 ? region[y - 1] : 0) | region[y + 1]);
        for (int y = last; y > 0; --y) grow(y, region[y - 1] | (y < last ? region[y + 1] : 0));
    }
}

}  // namespace RockBits
