// Imitation of the search: the labels say where the lot network's output makes the bidding rule
// bid as the search chose, and a fit moves the output there.
#include "tools/train/imitate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ai/weight_set.h"
#include "tools/train/fit.h"

namespace ujo::train {
namespace {

std::size_t Unmet(const std::vector<Sample>& samples, const Params& lot) {
    std::size_t n = 0;
    for (const Sample& s : samples) {
        const double out = Forward(0, lot, s.x.data());
        if (out < s.target || out > s.high) ++n;
    }
    return n;
}

// How far outside their intervals the outputs lie, summed.
double Outside(const std::vector<Sample>& samples, const Params& lot) {
    double sum = 0;
    for (const Sample& s : samples) {
        const double out = Forward(0, lot, s.x.data());
        sum += std::max(0.0, s.target - out) + std::max(0.0, out - s.high);
    }
    return sum;
}

// A quick labelling: a few rollouts a search.
ImitateConfig Quick(int players) {
    ImitateConfig c;
    c.players = players;
    c.rollouts = 4;
    c.threads = 2;
    return c;
}

// The tables that made the bids meet every interval of a bid the search agreed with, and none
// of a bid it did not: a wrong way from the worth to the output would show here.
void ExpectIntervalsAgreeWithTheRules(const ImitateConfig& c, const WeightSet& ws,
                                      const std::vector<Sample>& samples,
                                      const ImitateCounts& counts) {
    ASSERT_GT(counts.searched, 0);
    ASSERT_FALSE(samples.empty());
    for (const Sample& s : samples) {
        EXPECT_EQ(s.table, 0);
        EXPECT_EQ(s.kind, SampleKind::Interval);
        EXPECT_LT(s.target, s.high);
        EXPECT_GT(s.weight, 0.0f);
        EXPECT_LE(s.weight, c.maxWeight);
    }
    ASSERT_EQ(counts.agreed.size(), samples.size());
    const Params lot = FromWeightSet(ws).w[0];
    std::size_t agreed = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::vector<Sample> one{samples[i]};
        EXPECT_EQ(Unmet(one, lot), counts.agreed[i] ? 0u : 1u) << "sample " << i;
        agreed += counts.agreed[i] ? 1 : 0;
    }
    EXPECT_GT(agreed, 0u);
    EXPECT_LT(agreed, samples.size());
}

TEST(TrainImitate, IntervalsHoldWhereTheRulesAgreeWithTheSearch) {
    ImitateConfig c = Quick(4);
    const WeightSet& ws = BuiltinWeights(4);
    ImitateCounts counts;
    const auto samples = GenerateImitation(c, ws, 1000000, 1000004, counts, nullptr);
    ExpectIntervalsAgreeWithTheRules(c, ws, samples, counts);

    // The same labels on one thread, and back from a shard as written.
    c.threads = 1;
    ImitateCounts again;
    const auto single = GenerateImitation(c, ws, 1000000, 1000004, again, nullptr);
    ASSERT_EQ(single.size(), samples.size());
    const std::string path =
        (std::filesystem::temp_directory_path() / "ujo-imitate-test.bin").string();
    std::string error;
    ASSERT_TRUE(WriteShard(path, samples, error)) << error;
    std::vector<Sample> back;
    ASSERT_TRUE(ReadShard(path, back, error)) << error;
    std::filesystem::remove(path);
    ASSERT_EQ(back.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(single[i].target, samples[i].target);
        EXPECT_EQ(back[i].target, samples[i].target);
        EXPECT_EQ(back[i].high, samples[i].high);
        EXPECT_EQ(back[i].weight, samples[i].weight);
    }
}

TEST(TrainImitate, GamesAgainstTheSearchPlayerLabelOtherPositions) {
    ImitateConfig c = Quick(3);
    c.threads = 1;
    const WeightSet& ws = BuiltinWeights(3);
    ImitateCounts tablesCounts, searchCounts;
    const auto tables = GenerateImitation(c, ws, 1000000, 1000003, tablesCounts, nullptr);
    c.searchSeatOne = true;
    const auto search = GenerateImitation(c, ws, 1000000, 1000003, searchCounts, nullptr);
    ExpectIntervalsAgreeWithTheRules(c, ws, search, searchCounts);
    // Seat 1 searching its close decisions takes the games elsewhere from the first one on.
    bool differ = tables.size() != search.size();
    for (std::size_t i = 0; !differ && i < tables.size(); ++i)
        differ = tables[i].x != search[i].x || tables[i].target != search[i].target;
    EXPECT_TRUE(differ);
}

TEST(TrainImitate, TurnLabelsHoldWhereTheRulesAgreeAndLeaveTheBidsAlone) {
    ImitateConfig c = Quick(3);
    c.threads = 1;
    const WeightSet& ws = BuiltinWeights(3);
    ImitateCounts bidCounts, bothCounts;
    const auto bids = GenerateImitation(c, ws, 1000000, 1000003, bidCounts, nullptr);
    c.turnRate = 1;
    const auto both = GenerateImitation(c, ws, 1000000, 1000003, bothCounts, nullptr);
    EXPECT_EQ(bidCounts.turnsSearched, 0);
    EXPECT_GT(bothCounts.turnsSearched, 10);
    EXPECT_GT(bothCounts.turnsDisagreed, 0);
    EXPECT_EQ(bothCounts.searched, bidCounts.searched);
    ExpectIntervalsAgreeWithTheRules(c, ws, both, bothCounts);
    // The bids' labels are all there, in their order, between the turns'.
    std::size_t next = 0;
    for (const Sample& s : both) {
        if (next < bids.size() && s.x == bids[next].x && s.target == bids[next].target &&
            s.high == bids[next].high && s.weight == bids[next].weight)
            ++next;
    }
    EXPECT_EQ(next, bids.size());
    EXPECT_GT(both.size(), bids.size());
}

TEST(TrainImitate, AFitMovesTheOutputIntoTheIntervals) {
    // Intervals the built-in lot table misses on inputs of its own kind: a fit brings most in.
    const ImitateConfig c = Quick(3);
    const WeightSet& ws = BuiltinWeights(3);
    const Params lot = FromWeightSet(ws).w[0];
    ImitateCounts counts;
    std::vector<Sample> samples = GenerateImitation(c, ws, 1000000, 1000006, counts, nullptr);
    ASSERT_GE(samples.size(), 10u);
    for (Sample& s : samples) {
        const float out = static_cast<float>(Forward(0, lot, s.x.data()));
        s.target = out + 1.0f;
        s.high = out + 2.0f;
    }
    FitConfig f;
    f.players = 3;
    f.maxEpochs = 60;
    f.patience = 60;
    FitResult r;
    std::string error;
    ASSERT_TRUE(FitTables(f, FromWeightSet(ws), samples, r, error, nullptr)) << error;
    EXPECT_EQ(Unmet(samples, lot), samples.size());
    EXPECT_LT(Unmet(samples, r.tables.w[0]), samples.size() / 2);

    // Rollout targets that pull the other way: at a lower weight the labels lead.
    std::vector<Sample> both = samples;
    for (const Sample& s : samples) {
        Sample t = s;
        t.kind = SampleKind::Tiles;
        t.target = s.target - 4.0f;
        t.high = 0;
        both.push_back(t);
    }
    double outside[2];
    for (const double weight : {1.0, 0.1}) {
        f.targetWeight = weight;
        ASSERT_TRUE(FitTables(f, FromWeightSet(ws), both, r, error, nullptr)) << error;
        outside[weight == 1.0 ? 0 : 1] = Outside(samples, r.tables.w[0]);
    }
    EXPECT_LT(outside[1], outside[0] / 2);
}

}  // namespace
}  // namespace ujo::train
