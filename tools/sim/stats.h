// Statistics of a tournament: the interval of a win rate and the mean of a per-game figure with a
// standard error that allows for games that share a deal.
#pragma once

#include <vector>

namespace ujo::sim {

inline constexpr double kZ95 = 1.959963984540054;  // two-sided 95 %

struct Interval {
    double lo = 0;
    double hi = 0;
};

// Wilson score interval of a binomial proportion; [0, 1] when there are no trials.
Interval Wilson(long successes, long trials, double z = kZ95);

struct ClusteredMean {
    double mean = 0;
    double se = 0;       // clustered by deal
    double naiveSe = 0;  // as if every game were independent
    long n = 0;
    long clusters = 0;
    Interval Ci(double z = kZ95) const { return {mean - z * se, mean + z * se}; }
};

// Mean of x with its standard error clustered by cluster[i]: the sandwich estimate
// G/(G-1) * sum over clusters of (sum of x - mean)^2 / n^2, which with one game per cluster is the
// usual s^2/n. Clusters need not be contiguous.
ClusteredMean MeanClustered(const std::vector<double>& x, const std::vector<long>& cluster);

}  // namespace ujo::sim
