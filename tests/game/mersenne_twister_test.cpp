#include "game/mersenne_twister.h"

#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "tests/support/same_outputs.h"

namespace {

// The cave's generator must be the standard MT19937 output for output, across several
// refills: every pinned room and floor depends on it.
TEST(MersenneTwister, GivesTheStandardSequenceForManySeeds) {
    for (std::uint32_t seed : {0u, 1u, 5489u, 0x80000000u, 0xFFFFFFFFu, 2024u, 123456789u}) {
        SCOPED_TRACE(seed);
        EXPECT_TRUE(same_outputs(Mt19937(seed), std::mt19937(seed), 5 * 624 + 17));
    }
}

TEST(MersenneTwister, DefaultsToTheStandardSeed) {
    EXPECT_TRUE(same_outputs(Mt19937(), std::mt19937(), 2000));
    EXPECT_EQ(Mt19937(), Mt19937(5489u));
    // The 10000th output of the default-seeded MT19937, which the C++ standard pins.
    Mt19937 rng;
    rng.discard(9999);
    EXPECT_EQ(rng(), 4123659995u);
}

// Seeding again mid-sequence (as Cave::generate does) starts the standard sequence afresh.
TEST(MersenneTwister, SeedingAgainRestarts) {
    Mt19937 rng(7);
    rng.discard(1000);
    rng.seed(99);
    EXPECT_TRUE(same_outputs(rng, std::mt19937(99)));
    EXPECT_EQ(rng, Mt19937(99));
}

TEST(MersenneTwister, EqualityFollowsTheState) {
    Mt19937 a(3);
    Mt19937 b(3);
    EXPECT_EQ(a, b);
    a();
    EXPECT_NE(a, b);
    b();
    EXPECT_EQ(a, b);
    b.discard(700);  // crosses a refill
    a.discard(700);
    EXPECT_EQ(a, b);
    EXPECT_NE(Mt19937(3), Mt19937(4));
}

}  // namespace
