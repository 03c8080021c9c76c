#include "game/net_weights.h"

#include <gtest/gtest.h>

namespace ujo {
namespace {

// Table indices keep their meaning while the storage runs input by input: unit h's weight from
// input j is table index (h - 1) * inputs + j, and hidden()[(j - 1) * hidden + h - 1].
TEST(NetWeights, TableIndicesAndTheNetworksView) {
    LotNetWeights w;
    for (int i = 0; i <= LotNetWeights::kRecords; ++i) w(i) = static_cast<float>(i);
    for (int i = 0; i <= LotNetWeights::kRecords; ++i) ASSERT_EQ(w(i), static_cast<float>(i));
    for (int h = 1; h <= 20; ++h) {
        for (int j = 1; j <= 46; ++j) {
            EXPECT_EQ(w.hidden()[(j - 1) * 20 + h - 1], static_cast<float>((h - 1) * 46 + j));
        }
    }
    for (int h = 1; h <= 21; ++h) EXPECT_EQ(w.output()[h - 1], static_cast<float>(920 + h));

    SunWeightSets s;
    s(545, 2) = 1.5f;
    s(34, 3) = -2.0f;  // unit 2, input 1
    EXPECT_EQ(s.Epoch(2).output()[16], 1.5f);
    EXPECT_EQ(s.Epoch(3).hidden()[1], -2.0f);
    EXPECT_EQ(s(34, 3), -2.0f);
    EXPECT_NE(s, SunWeightSets{});
}

// Equal versions mean equal values: a copy keeps its original's version, and a table that may
// have been written has a version no table had before. Equality is the values'.
TEST(NetWeights, VersionsFollowTheValues) {
    SunNetWeights a;
    a(1) = 0.5f;
    const SunNetWeights copy = a;
    EXPECT_EQ(copy.version(), a.version());
    a(2) = 0.25f;
    EXPECT_NE(a.version(), copy.version());
    EXPECT_NE(a.version(), 0u);

    SunNetWeights b;
    EXPECT_NE(b.version(), a.version());
    b = a;
    EXPECT_EQ(b.version(), a.version());
    const auto kept = b.version();
    b(2) = b(2);  // a write of the same value still counts as a write
    EXPECT_NE(b.version(), kept);
    EXPECT_EQ(b, a);

    SunWeightSets s, t;
    EXPECT_EQ(s, t);
    EXPECT_NE(s.Epoch(1).version(), t.Epoch(1).version());
}

}  // namespace
}  // namespace ujo
