// A snapshot remembers the worths of suns carried into the next epoch, the bidding worths' inputs
// with the sums of their leading inputs, and the lot inputs of the position, between snapshots;
// what it remembers must always be what the networks give for the position and the weights of the
// moment.
#include <gtest/gtest.h>

#include <thread>

#include "ai/ai.h"
#include "ai/valuation.h"
#include "game/facts.h"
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

// Takes a turn snapshot of g here, after whatever this thread remembers, and of a copy on a new
// thread, which remembers nothing: the records must agree in every table, work vector and draw.
void ExpectSnapshotAsOnAFreshThread(Game& g) {
    Game fresh = g;
    ValuationSnapshot(g, kTurnSnapshot);
    std::thread([&fresh] { ValuationSnapshot(fresh, kTurnSnapshot); }).join();
    EXPECT_EQ(g.SunBidValue, fresh.SunBidValue);
    EXPECT_EQ(g.SunNextValue, fresh.SunNextValue);
    EXPECT_EQ(g.LotValue, fresh.LotValue);
    EXPECT_EQ(g.SunNeuron, fresh.SunNeuron);
    EXPECT_EQ(g.Neuron, fresh.Neuron);
    EXPECT_EQ(g.Rnd.State(), fresh.Rnd.State());
}

// The memos of the bidding worths' inputs and sums and of the lot inputs that the block and the
// bag do not move.
TEST(SnapshotMemos, FollowTheBagBlockWeightsTrackTilesAndSuns) {
    for (const bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "Easy Mode" : "normal");
        for (const int epoch : {1, 3}) {
            SCOPED_TRACE(epoch);
            Position pos(5, epoch);
            Game& g = pos.g;
            g.EasyMode = easy;
            if (easy) g.Difficulty = kEasyDifficulty;
            g.SunOnBlock = 1;
            g.Block = "BCF";
            ExpectSnapshotAsOnAFreshThread(g);

            // Only the bag moves: every sun's inputs but the bag's are remembered.
            g.Bag.erase(0, 1);
            ExpectSnapshotAsOnAFreshThread(g);
            // Nothing moves (a hint's snapshot, then the turn's), then the block alone.
            ExpectSnapshotAsOnAFreshThread(g);
            g.Block += "D";
            ExpectSnapshotAsOnAFreshThread(g);
            g.Bag.erase(g.Bag.size() - 4);
            g.Block += "L";
            ExpectSnapshotAsOnAFreshThread(g);

            // Weights changed in place, the position as it was.
            for (int i = 1; i <= 528; ++i) g.SunWeights(i, epoch) *= 0.5f;
            ExpectSnapshotAsOnAFreshThread(g);

            // The track, a tile and a sun move.
            ++g.UjoCount;
            ExpectSnapshotAsOnAFreshThread(g);
            pos.Hold(2, kGod, 1);
            ExpectSnapshotAsOnAFreshThread(g);
            pos.Hold(3, kPharaoh, 2);  // the others' standing against player 3
            ExpectSnapshotAsOnAFreshThread(g);
            pos.SetSuns(4, 0, 0, g.Suns(3, 4), g.Suns(4, 4));
            ExpectSnapshotAsOnAFreshThread(g);
        }
    }
    // Another game with the same position but other weights.
    Position a(4, 2), b(4, 2);
    for (int i = 1; i <= 528; ++i) b.g.SunWeights(i, 2) = -b.g.SunWeights(i, 2);
    ExpectSnapshotAsOnAFreshThread(a.g);
    ExpectSnapshotAsOnAFreshThread(b.g);
}

}  // namespace
}  // namespace ujo
