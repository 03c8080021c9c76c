// A snapshot remembers the worths of suns carried into the next epoch between snapshots; what it
// remembers must always be what the network gives for the position and the weights of the moment.
#include <gtest/gtest.h>

#include "ai/valuation.h"
#include "valuation_support.h"

namespace ujo {
namespace {

using testing::Position;

// The carried worth every face-up sun must get from the snapshot's rules, valued afresh.
void ExpectFreshCarriedWorths(Game& g) {
    Game fresh = g;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int k = 1; k <= 4; ++k) {
            const int v = g.Suns(k, p);
            if (v <= 0) continue;
            float expected = SunCarriedWorth(fresh, p, v);
            if (v > g.SunOnBlock && expected < g.BlockSunValue(p)) expected = g.BlockSunValue(p);
            EXPECT_EQ(g.SunNextValue(v), expected) << "player " << p << " sun " << v;
        }
    }
}

// A snapshot that finds its carried worths remembered leaves the record as one that valued them.
TEST(CarriedWorthMemo, LeavesTheWorkVectorAsAFreshValuation) {
    Position pos(5, 2);
    Game& g = pos.g;
    g.SunOnBlock = 1;
    g.Block = "DD";
    ValuationSnapshot(g, kTurnSnapshot);
    g.Block += "E";
    g.Bag.erase(0, 3);
    ValuationSnapshot(g, kTurnSnapshot);  // every carried worth remembered
    // The snapshot's last valuation is the last player's highest sun carried into the next epoch.
    Game fresh = g;
    SunCarriedWorth(fresh, fresh.NumPlayers, fresh.Suns(4, fresh.NumPlayers));
    EXPECT_EQ(g.SunNeuron, fresh.SunNeuron);
}

// A snapshot runs its networks over all its lots and suns before the rules read them; the values
// and the work vectors it leaves are those of valuing each in turn.
TEST(SnapshotNetworks, LeaveTheValuesAndWorkVectorsOfOneAtATime) {
    Position pos(5, 3);  // the last epoch: no carried worth follows the bidding worths
    Game& g = pos.g;
    g.SunOnBlock = 1;
    g.Block = "DDEL";
    pos.LastSun(2);
    Game fresh = g;
    ValuationSnapshot(g, kTurnSnapshot);
    for (int p = 1; p <= g.NumPlayers; ++p) {
        EXPECT_EQ(g.LotValue(p), LotWorth(fresh, p) + g.BlockSunValue(p)) << "player " << p;
    }
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int k = 1; k <= 4; ++k) {
            const int v = g.Suns(k, p);
            if (v > 0) {
                EXPECT_EQ(g.SunBidValue(v), SunBidWorth(fresh, p, v)) << "sun " << v;
            }
        }
    }
    EXPECT_EQ(g.Neuron, fresh.Neuron);
    EXPECT_EQ(g.SunNeuron, fresh.SunNeuron);
}

TEST(CarriedWorthMemo, FollowsWeightsSunsAndTilesChangedBetweenSnapshots) {
    Position pos(4, 1);
    Game& g = pos.g;
    g.SunOnBlock = 1;
    g.Block = "BCF";
    ValuationSnapshot(g, kTurnSnapshot);
    ExpectFreshCarriedWorths(g);

    // The bag and the block change between snapshots: the worths stand.
    g.Bag.erase(0, 5);
    g.Block += "L";
    ValuationSnapshot(g, kTurnSnapshot);
    ExpectFreshCarriedWorths(g);

    // Weights changed in place, with suns and tiles as they were.
    for (int i = 1; i <= 528; ++i) g.SunWeights(i, 2) = -g.SunWeights(i, 2);
    ValuationSnapshot(g, kTurnSnapshot);
    ExpectFreshCarriedWorths(g);

    // A tile and a sun change hands.
    pos.Hold(3, kObelisk, 2);
    ValuationSnapshot(g, kTurnSnapshot);
    ExpectFreshCarriedWorths(g);
    g.Suns(4, 2) = static_cast<int16>(-g.Suns(4, 2));
    ValuationSnapshot(g, kTurnSnapshot);
    ExpectFreshCarriedWorths(g);

    // Another game record with the same suns and tiles but other weights.
    Position other(4, 1);
    other.g.SunOnBlock = 1;
    other.g.Block = "BCF";
    other.Hold(3, kObelisk, 2);
    other.g.Suns(4, 2) = g.Suns(4, 2);
    ValuationSnapshot(other.g, kTurnSnapshot);
    ExpectFreshCarriedWorths(other.g);
}

}  // namespace
}  // namespace ujo
