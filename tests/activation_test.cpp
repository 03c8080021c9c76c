#include "ai/activation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace ujo {
namespace {

// The activation exactly as the rules write it: the double-precision power of 2.7183, with the
// argument scaled by 0.95 while the power overflows.
float ReferenceActivation(float& cell) {
    for (;;) {
        const double p = std::pow(2.7183, -static_cast<double>(cell));
        if (p != std::numeric_limits<double>::infinity()) {
            return static_cast<float>(1.0 / (1.0 + p));
        }
        if (!std::isfinite(cell)) return 0.0f;
        cell = static_cast<float>(cell * 0.95);
    }
}

// The fast road must give the power's result bit for bit, for every kind of argument a network
// can produce, including those whose result lies right at a rounding boundary of single precision.
TEST(HiddenActivation, MatchesThePowerBitForBit) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<float> wide(-900.0f, 900.0f), narrow(-20.0f, 20.0f),
        tiny(-1e-3f, 1e-3f);
    std::uniform_int_distribution<std::uint32_t> bits;
    long checked = 0;
    auto check = [&](float x) {
        if (std::isnan(x)) return;
        float a = x, b = x;
        const float fast = HiddenActivation(a);
        const float slow = ReferenceActivation(b);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(slow)) << x;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << x;
        ++checked;
    };
    for (int i = 0; i < 400000; ++i) {
        check(wide(rng));
        check(narrow(rng));
        check(tiny(rng));
        check(std::bit_cast<float>(bits(rng)));  // every exponent, denormals and infinities
    }
    for (float x : {0.0f, -0.0f, 1.0f, -1.0f, -709.0f, -710.0f, -750.0f, 745.0f, 800.0f,
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        check(x);
    }
    // Walk the floats of a busy stretch one by one, so that results at rounding boundaries come up.
    for (float x = -3.0f; x < 3.0f; x = std::nextafter(x, 4.0f)) {
        check(x);
        if (checked > 3000000) break;
    }
    EXPECT_GT(checked, 1600000);
}

}  // namespace
}  // namespace ujo
