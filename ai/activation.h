// The hidden-unit activation of both networks, inline so that the networks' loops call the power
// function directly; ActiveFunction is the same computation under its own name.
#pragma once

#include <cmath>
#include <limits>

namespace ujo {

// 1 / (1 + 2.7183^(-x)) in double precision, returned as single. While the power overflows, the
// argument is scaled by 0.95 in the caller's cell; an infinite argument ends at its limit, 0.
inline float HiddenActivation(float& cell) {
    constexpr double kBase = 2.7183;  // the trained networks use this base, not e
    // The power is most of a network's cost. exp(-x ln 2.7183) agrees with it to a relative
    // (|x| + 8) * 2^-52 or better, far finer than single precision: keep the fast result whenever
    // rounding it to single cannot depend on that difference, so the result is the power's, bit
    // for bit. Only a value within that distance of a rounding boundary takes the slow road.
    constexpr double kLnBase = 1.0000066849139877;  // ln 2.7183, correctly rounded
    const double x = static_cast<double>(cell);
    const double arg = -x * kLnBase;
    if (arg < 700.0) {
        const double d = 1.0 / (1.0 + std::exp(arg));
        const double margin = (std::fabs(x) + 16.0) * 0x1p-50;
        const float lo = static_cast<float>(d * (1.0 - margin));
        if (lo == static_cast<float>(d * (1.0 + margin))) return lo;
    }
    for (;;) {
        const double p = std::pow(kBase, -static_cast<double>(cell));
        if (p != std::numeric_limits<double>::infinity())
            return static_cast<float>(1.0 / (1.0 + p));
        if (!std::isfinite(cell)) return 0.0f;
        cell = static_cast<float>(cell * 0.95);
    }
}

// Sums the inputs x[1..In] of U consecutive hidden units whose weight rows (w[1..In] each) follow
// one another, each unit in input order in single precision, into cells[0..U-1]. The units run
// side by side so that their independent sums overlap in the processor.
template <int U, int In>
inline void SumUnits(const float* w, const float* x, float* cells) {
    float s[U] = {};
    for (int j = 1; j <= In; ++j) {
        const float xj = x[j];
        for (int k = 0; k < U; ++k) s[k] += w[k * In + j] * xj;
    }
    for (int k = 0; k < U; ++k) cells[k] = s[k];
}

}  // namespace ujo
