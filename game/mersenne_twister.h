#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The cave's 32-bit Mersenne Twister: the standard MT19937 (same seeding, same outputs, in the
// same order, as std::mt19937), written here so that its refill is branch-free. The library's
// refill picks the twist constant with a branch on a random bit, which the processor guesses
// wrong half the time, hundreds of times per room. Here that choice is a mask.
class Mt19937 {
public:
    using result_type = std::uint32_t;
    static constexpr std::uint32_t default_seed = 5489u;

    Mt19937() { seed(default_seed); }
    explicit Mt19937(std::uint32_t value) { seed(value); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    // The standard initialisation: word 0 is the seed, each next word derived from the last.
    void seed(std::uint32_t value);

    result_type operator()() {
        if (next_ >= kN) refill();
        return temper(state_[next_++]);
    }

    // The next Count outputs, in order: the same as Count calls, but a run that needs no
    // refill is tempered in one straight loop the compiler can do several words at a time.
    template <std::size_t Count>
    void take(std::array<std::uint32_t, Count>& out) {
        static_assert(Count % 4 == 0 && Count <= 624);
        if (next_ + Count <= kN) {
            const std::uint32_t* from = state_.data() + next_;
            for (std::size_t i = 0; i < Count; ++i) out[i] = temper(from[i]);
            next_ += static_cast<std::uint32_t>(Count);
        } else {
            for (std::uint32_t& value : out) value = (*this)();
        }
    }

    void discard(unsigned long long count) {
        for (; count != 0; --count) (*this)();
    }

    bool operator==(const Mt19937&) const = default;

private:
    static constexpr std::uint32_t kN = 624;
    static constexpr std::uint32_t kM = 397;

    // Twists the whole state at once; the next output is then word 0.
    void refill();

    static std::uint32_t temper(std::uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    std::array<std::uint32_t, kN> state_;
    std::uint32_t next_ = kN;
};
