// The hidden-unit activation of both networks, and the hidden units' weighted sums, inline for the
// networks' loops; ActiveFunction is the same computation under its own name.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>

#include "game/net_shape.h"

namespace ujo {

// 1 / (1 + 2.7183^(-x)) in double precision, returned as single. While the power overflows, the
// argument is scaled by 0.95 in the caller's cell; an infinite argument ends at its limit, 0.
inline float HiddenActivation(float& cell) {
    // The power is most of a network's cost. exp(-x ln 2.7183) agrees with it to a relative
    // (|x| + 8) * 2^-52 or better, far finer than single precision: keep the fast result whenever
    // rounding it to single cannot depend on that difference, so the result is the power's, bit
    // for bit. Only a value within that distance of a rounding boundary takes the slow road.
    const double x = static_cast<double>(cell);
    const double arg = -x * kLnHiddenBase;
    if (arg < 700.0) {
        const double d = 1.0 / (1.0 + std::exp(arg));
        const double margin = (std::fabs(x) + 16.0) * 0x1p-50;
        const float lo = static_cast<float>(d * (1.0 - margin));
        if (lo == static_cast<float>(d * (1.0 + margin))) return lo;
    }
    for (;;) {
        const double p = std::pow(kHiddenBase, -static_cast<double>(cell));
        if (p != std::numeric_limits<double>::infinity())
            return static_cast<float>(1.0 / (1.0 + p));
        if (!std::isfinite(cell)) return 0.0f;
        cell = static_cast<float>(cell * 0.95);
    }
}

// Sums the inputs x[1..In] of every hidden unit, each unit in input order in single precision,
// into cells[0..Hidden-1]. `w` holds the weights input by input (NetWeights::hidden()), so four
// units at a time take their weights for one input from one contiguous run: each lane multiplies
// and adds exactly as a unit summed on its own would.
template <int In, int Hidden>
inline void SumHidden(const float* w, const float* x, float* cells) {
    static_assert(Hidden % 4 == 0);
    typedef float Lanes __attribute__((vector_size(16)));
    constexpr int kGroups = Hidden / 4;
    Lanes s[kGroups] = {};
    for (int j = 0; j < In; ++j) {
        const float xj = x[j + 1];
        const Lanes xs = {xj, xj, xj, xj};
        const float* row = w + j * Hidden;
        for (int k = 0; k < kGroups; ++k) {
            Lanes wk;
            std::memcpy(&wk, row + 4 * k, sizeof wk);
            s[k] += wk * xs;
        }
    }
    std::memcpy(cells, s, sizeof s);
}

}  // namespace ujo
