#include "ai/computer_turn.h"

#include <gtest/gtest.h>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/valuation.h"
#include "game/states.h"
#include "rules_fixture.h"

namespace ujo {
namespace {

using testing::RulesGame;

TEST(ComputerTurn, AFullBlockIsCalledWithoutObligation) {
    RulesGame t(3);
    Game& g = t.g;
    g.Block = "BBCCLLMM";  // no God held: the call is the only way out
    g.CurPlayer = 2;
    ComputerTakeTurn(g);
    EXPECT_EQ(g.VoluntaryCall, kFalse);
    EXPECT_EQ(g.board.status.caption.rfind(g.PlayerName(2) + " has called Ujo.", 0), 0u);
    EXPECT_EQ(g.Bag.size(), 180u);  // nothing drawn
    EXPECT_EQ(g.board.TurnMarker.top, g.board.Box(2).top + 28);
}

TEST(ComputerTurn, TheTrackFillingUjoTileEndsTheEpoch) {
    RulesGame t(5);
    Game& g = t.g;
    g.Bag = "A";
    g.UjoCount = static_cast<int16>(g.UjoTrackLen - 1);
    g.CurPlayer = 2;
    // With an empty block and no God the player either calls (by value) or draws the last Ujo.
    ComputerTakeTurn(g);
    if (g.Bag.empty()) {
        EXPECT_EQ(g.GameState, 11);
        EXPECT_EQ(g.UjoCount, g.UjoTrackLen);
        EXPECT_EQ(g.Bid(2), 0);
    } else {
        EXPECT_EQ(g.VoluntaryCall, kTrue);  // an empty block is never full: a call is voluntary
    }
}

TEST(ComputerTurn, TheReValuationFloorsEachSunAtTheOneBelowButNotTheLowest) {
    for (int players = 3; players <= 5; ++players) {
        RulesGame t(players);
        Game& g = t.g;
        g.Block = "BFLN";
        ValuationSnapshot(g, kTurnSnapshot);
        Arr<float, 0, 16> raw = g.SunBidValue;
        ValuationSnapshot(g, kUjoRevaluation);
        for (int p = 1; p <= players; ++p) {
            const int first = FirstSunSlot(g);
            EXPECT_FLOAT_EQ(g.SunBidValue(g.Suns(first, p)), raw(g.Suns(first, p)));
            for (int k = first + 1; k <= 4; ++k) {
                const int v = g.Suns(k, p), u = g.Suns(k - 1, p);
                EXPECT_GE(g.SunBidValue(v), g.SunBidValue(u)) << players << " " << p << " " << k;
                EXPECT_FLOAT_EQ(g.SunBidValue(v), std::max(raw(v), g.SunBidValue(u)));
            }
        }
    }
}

TEST(ComputerTurn, TheTurnSnapshotValuesOnlyPlayersWithAFaceUpSun) {
    RulesGame t(3);
    Game& g = t.g;
    t.SetSuns(3, {-3, -6, -9, -12});
    g.Block = "BC";
    g.LotValue(3) = 7;
    g.BlockSunValue(3) = 1.25f;
    ValuationSnapshot(g, kTurnSnapshot);
    EXPECT_EQ(g.LotValue(3), 0);
    EXPECT_EQ(g.BlockSunValue(3), 1.25f);
    g.Block.clear();
    ValuationSnapshot(g, kTurnSnapshot);
    EXPECT_FLOAT_EQ(g.LotValue(1), g.BlockSunValue(1));  // an empty block: only the block sun
    // The auction precompute values every player's block sun and keeps old lot values.
    g.LotValue(3) = 7;
    g.Block = "BC";
    ValuationSnapshot(g, kAuctionPrecompute);
    EXPECT_FLOAT_EQ(g.LotValue(3), 7 + g.BlockSunValue(3));
}

// An empty block zeroes the lot values of the players who could bid; after a computer's drawn Ujo
// tile the others keep their old value and add the block sun, while the precompute before the
// human's call zeroes everybody first.
TEST(ComputerTurn, AnEmptyBlockZeroesOnlyWhatEachValuationSays) {
    RulesGame t(3);
    Game& g = t.g;
    t.SetSuns(3, {-3, -6, -9, -12});
    g.Block.clear();
    g.LotValue(3) = 7;
    g.BlockSunValue(3) = 1.25f;
    ValuationSnapshot(g, kUjoRevaluation);
    EXPECT_FLOAT_EQ(g.LotValue(3), 8.25f);
    EXPECT_FLOAT_EQ(g.LotValue(1), g.BlockSunValue(1));
    g.LotValue(3) = 7;
    ValuationSnapshot(g, kAuctionPrecompute);
    EXPECT_FLOAT_EQ(g.LotValue(3), g.BlockSunValue(3));
}

// In single precision length * r + 1 can reach length + 1 for a draw just below 1.
TEST(ComputerTurn, TheDrawPositionStaysInTheBag) {
    const float justBelowOne = 1.0f - 1.0f / 16777216.0f;
    struct Case {
        int length;
        float r;
        int position;
    };
    for (const Case& c : {Case{180, 0.0f, 1}, Case{180, 0.5f, 91}, Case{128, justBelowOne, 128},
                          Case{1, justBelowOne, 1}, Case{3, justBelowOne, 3}}) {
        EXPECT_EQ(BagPosition(c.length, c.r), c.position) << c.length;
    }
    EXPECT_EQ(static_cast<int>(128.0f * justBelowOne + 1), 129);  // the rounding being guarded
}

// Every computer turn of whole games where a God cannot be spent: the turn calls exactly when
// RulesCall says so on the turn-start valuation.
class TurnsCheckedAgainstRulesCall : public ComputerPlayers {
  public:
    mutable int checked = 0, calls = 0;

    void TakeTurn(Game& g) const override {
        const int me = g.CurPlayer;
        Game start = g;
        ValuationSnapshot(start, kTurnSnapshot);
        const bool free =
            start.Block.size() < 8 && (start.Block.empty() || start.Tiles(kGod, me) == 0);
        const bool predicted = free && RulesCall(start, me);
        const std::size_t bag = g.Bag.size();
        ComputerPlayers::TakeTurn(g);
        if (!free) return;
        const bool called = g.Bag.size() == bag;
        EXPECT_EQ(called, predicted) << "player " << me << ", block " << start.Block;
        ++checked;
        calls += called ? 1 : 0;
    }
};

TEST(ComputerTurn, RulesCallIsTheTurnsCallWhereNoGodCanBeSpent) {
    const TurnsCheckedAgainstRulesCall players;
    for (int n = 3; n <= 5; ++n) {
        testing::TestGame t(static_cast<std::uint64_t>(40 + n));
        Game& g = t.g;
        g.seats = &players;
        StartGame(g, n);
        for (int step = 0; step < 20000 && g.GameState != state::GameOver; ++step) AutoplayStep(g);
        EXPECT_EQ(g.GameState, state::GameOver);
    }
    EXPECT_GT(players.calls, 10);
    EXPECT_GT(players.checked - players.calls, 10);
}

}  // namespace
}  // namespace ujo
