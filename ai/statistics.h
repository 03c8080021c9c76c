// The one summary of rollouts that the search, the analysis and the review show: the mean, its
// standard error and the 95% interval around it.
#pragma once

#include <cmath>
#include <span>

namespace ujo {

// The multiple of the standard error on either side of a mean that makes a 95% interval.
inline constexpr double kInterval95 = 1.96;

struct Estimate {
    double mean = 0;
    double se = 0;  // 0 below two values: one value says nothing of the spread
};

// The mean and standard error of a sample, summed in its order.
inline Estimate Summarise(std::span<const double> values) {
    Estimate e;
    const std::size_t n = values.size();
    if (n == 0) return e;
    double sum = 0;
    for (double x : values) sum += x;
    e.mean = sum / static_cast<double>(n);
    if (n > 1) {
        double squares = 0;
        for (double x : values) squares += (x - e.mean) * (x - e.mean);
        e.se = std::sqrt(squares / static_cast<double>(n - 1) / static_cast<double>(n));
    }
    return e;
}

// The 95% interval of an estimate.
inline double IntervalLow(double mean, double se) {
    return mean - kInterval95 * se;
}
inline double IntervalHigh(double mean, double se) {
    return mean + kInterval95 * se;
}

}  // namespace ujo
