#include "game/mersenne_twister.h"

namespace {

// One word of the twist: the upper bit of one word and the lower 31 of the next, shifted, with
// the twist constant added by a mask rather than a branch on the random low bit.
std::uint32_t twist(std::uint32_t upper_of, std::uint32_t lower_of, std::uint32_t far) {
    const std::uint32_t y = (upper_of & 0x80000000u) | (lower_of & 0x7FFFFFFFu);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908B0DFu);
}

}  // namespace

void Mt19937::seed(std::uint32_t value) {
    state_[0] = value;
    for (std::uint32_t i = 1; i < kN; ++i) {
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    }
    next_ = kN;
}

// Split so that each long loop runs a multiple of four words, which lets the compiler twist
// four at a time; the order of the words written is the standard one.
void Mt19937::refill() {
    static_assert((kN - kM) / 4 * 4 == 224 && (kN - 1 - (kN - kM)) % 4 == 0);
    std::uint32_t k = 0;
    for (; k < 224; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kM]);
    for (; k < kN - kM; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kM]);
    for (; k < kN - 1; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kM - kN]);
    state_[kN - 1] = twist(state_[kN - 1], state_[0], state_[kM - 1]);
    next_ = 0;
}
