#pragma once
#include <cstdint>

#include <gtest/gtest.h>

// Whether two generators give the same next `count` outputs, drawn from copies so the
// originals stay as they are. The default runs past two refills of an MT19937's 624 words, so
// it compares whole states, not just where they happen to agree for a while.
template <class A, class B>
::testing::AssertionResult same_outputs(A a, B b, int count = 1400) {
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<std::uint32_t>(a());
        const auto y = static_cast<std::uint32_t>(b());
        if (x != y) {
            return ::testing::AssertionFailure() << "output " << i << ": " << x << " != " << y;
        }
    }
    return ::testing::AssertionSuccess();
}
