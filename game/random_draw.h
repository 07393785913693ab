#pragma once
#include <cstdint>

// The two draws every random choice of the cave is made of, each written once, for any
// MT19937 (the cave's own Mt19937, or std::mt19937 in tests). Both are exact
// integer or single-precision arithmetic, so every compiler and standard library gives the same
// numbers from the same generator, which std:: distributions do not promise. Inline, so that a
// constant range folds its divisions into multiplications in the generator's hot loops.

// An integer in [lo, hi] by rejection: n = hi - lo + 1 values, scaling = (2^32 - 1) / n, outputs
// from n * scaling up drawn again, the value lo + output / scaling. Each value is equally likely,
// and at least one draw is taken, even for a single value. Needs lo <= hi and n < 2^32.
template <class Generator>
inline int draw_in_range(Generator& rng, int lo, int hi) {
    const auto n = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo + 1);
    const std::uint32_t scaling = 0xFFFFFFFFu / n;
    const std::uint32_t limit = n * scaling;
    std::uint32_t r = 0;
    do {
        r = static_cast<std::uint32_t>(rng());
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r / scaling));
}

// A generator output times 2^-32, in single precision: a fraction in [0, 1].
constexpr float fraction_of(std::uint32_t output) { return static_cast<float>(output) * 0x1p-32f; }

template <class Generator>
inline float draw_fraction(Generator& rng) {
    return fraction_of(static_cast<std::uint32_t>(rng()));
}
