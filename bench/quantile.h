// The quantile of a sample that the timing programs print (p50, p95, max).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ujo::bench {

inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace ujo::bench
