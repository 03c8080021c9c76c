/*
 * Computes the two figures a tournament reports: Wilson's score interval for a win rate, and the
 * mean of a per-game value with two standard errors, a naive one and one clustered by deal. Both
 * errors come from the same residuals about the mean.
 */
#include "tools/sim/stats.h"

#include <cmath>
#include <unordered_map>

namespace ujo::sim {

Interval Wilson(long successes, long trials, double z) {
    // With no trials nothing is known, so the interval is the whole range.
    if (trials <= 0) return {0.0, 1.0};
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double z2 = z * z;
    const double denom = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denom;
    const double half = z / denom * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    // At p = 0 or p = 1 one bound is exactly 0 or 1 in exact arithmetic; the clamp keeps rounding
    // from pushing it outside [0, 1].
    return {std::fmax(0.0, centre - half), std::fmin(1.0, centre + half)};
}

ClusteredMean MeanClustered(const std::vector<double>& x, const std::vector<long>& cluster) {
    ClusteredMean r;
    r.n = static_cast<long>(x.size());
    if (r.n == 0) return r;
    double sum = 0;
    for (const double v : x) sum += v;
    r.mean = sum / static_cast<double>(r.n);

    double ss = 0;
    std::unordered_map<long, double> residual;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double d = x[i] - r.mean;
        ss += d * d;
        // Residuals are summed per cluster id, so the ids need not be contiguous; `cluster` must
        // be at least as long as `x`.
        residual[cluster[i]] += d;
    }
    r.clusters = static_cast<long>(residual.size());
    const double n = static_cast<double>(r.n);
    if (r.n > 1) r.naiveSe = std::sqrt(ss / (n - 1.0) / n);
    if (r.clusters > 1) {
        double between = 0;
        for (const auto& [id, s] : residual) between += s * s;
        const double g = static_cast<double>(r.clusters);
        // Example: deals {7, 7, 9, 9} and x {1, 1, -1, -1} give sums 2 and -2, so sqrt(2/1 * 8 /
        // 16) = 1; with one cluster `se` stays 0.
        r.se = std::sqrt(g / (g - 1.0) * between / (n * n));
    }
    return r;
}

}  // namespace ujo::sim
