#include <gtest/gtest.h>

#include "tools/sim/stats.h"

namespace ujo::sim {
namespace {

// Wilson bounds computed by hand with z = 1.959964: centre (p + z^2/2n) / (1 + z^2/n), half
// width z / (1 + z^2/n) * sqrt(p(1-p)/n + z^2/4n^2).
TEST(Wilson, KnownBinomialCases) {
    struct Case {
        long k, n;
        double lo, hi;
    };
    const Case cases[] = {
        {50, 100, 0.403832, 0.596168},  // symmetric about one half
        {0, 10, 0.0, 0.277533},         // z^2/n / (1 + z^2/n) above, 0 below
        {10, 10, 0.722467, 1.0},
        {1, 3, 0.061492, 0.792340},
    };
    for (const Case& c : cases) {
        const Interval ci = Wilson(c.k, c.n);
        EXPECT_NEAR(ci.lo, c.lo, 1e-6) << c.k << "/" << c.n;
        EXPECT_NEAR(ci.hi, c.hi, 1e-6) << c.k << "/" << c.n;
    }
    const Interval none = Wilson(0, 0);
    EXPECT_EQ(none.lo, 0.0);
    EXPECT_EQ(none.hi, 1.0);
}

// Two deals of two games each. Naive SE = sqrt(s^2 / n) = sqrt((4/3) / 4) = 0.57735 in both cases.
// Games of a deal that move together: cluster residual sums 2 and -2, clustered variance
// 2/1 * (4 + 4) / 16 = 1, so SE 1 > naive. Games of a deal that offset each other: sums 0 and 0,
// so SE 0 < naive.
TEST(MeanClustered, DealsMovingTogetherWidenOffsettingDealsNarrow) {
    const std::vector<long> deals = {7, 7, 9, 9};
    const ClusteredMean together = MeanClustered({1, 1, -1, -1}, deals);
    EXPECT_DOUBLE_EQ(together.mean, 0.0);
    EXPECT_NEAR(together.naiveSe, 0.577350, 1e-6);
    EXPECT_NEAR(together.se, 1.0, 1e-12);
    EXPECT_EQ(together.clusters, 2);

    const ClusteredMean offset = MeanClustered({1, -1, 1, -1}, deals);
    EXPECT_NEAR(offset.naiveSe, 0.577350, 1e-6);
    EXPECT_NEAR(offset.se, 0.0, 1e-12);
}

// With one game per deal the clustered SE is the naive one. x = 1, 2, 3, 6: mean 3, s^2 = 14/3,
// SE = sqrt(14/12) = 1.080123.
TEST(MeanClustered, OneGamePerDealIsTheNaiveError) {
    const ClusteredMean m = MeanClustered({1, 2, 3, 6}, {0, 1, 2, 3});
    EXPECT_DOUBLE_EQ(m.mean, 3.0);
    EXPECT_NEAR(m.naiveSe, 1.080123, 1e-6);
    EXPECT_NEAR(m.se, m.naiveSe, 1e-12);
    const Interval ci = m.Ci();
    EXPECT_NEAR(ci.hi - ci.lo, 2 * 1.959964 * 1.080123, 1e-5);
}

}  // namespace
}  // namespace ujo::sim
