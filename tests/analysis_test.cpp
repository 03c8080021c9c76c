#include "ai/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "game/states.h"
#include "rules_fixture.h"

namespace ujo {
namespace {

// The last epoch, the human to bid on seven Golds (21 points) that he called for: his 13 beats
// every sun at the table, his 2 beats none of them.
struct GoldAuction : testing::RulesGame {
    GoldAuction() : RulesGame(3) {
        g.Epoch = 3;
        SetSuns(1, {2, 13});
        SetSuns(2, {3, 5, 7});
        SetSuns(3, {4, 6, 8});
        g.SunOnBlock = 1;
        g.Block = "KKKKKKK";
        SetGameState(g);
        ClickControl(g, "button2");
        if (g.GameState == state::ConfirmTurn) ClickControl(g, "confirm");
    }
};

AnalysisSettings Small() {
    AnalysisSettings s;
    s.firstRollouts = 4;
    s.largestRound = 8;
    s.rollouts = 32;
    return s;
}

const OptionEstimate* Bidding(const Analysis& a, int sun) {
    for (const OptionEstimate& o : a.options) {
        if (o.decision.kind == DecisionKind::Bid && o.decision.sun == sun) return &o;
    }
    return nullptr;
}

TEST(Analysis, MarksThePlainlyBestOptionAndLeavesTheGameAlone) {
    GoldAuction t;
    ASSERT_TRUE(t.g.GameState == state::Auction || t.g.GameState == state::ConfirmBid)
        << t.g.GameState;
    const Game before = t.g;
    std::vector<int> seen;
    const Analysis a = AnalysePosition(t.g, Small(), nullptr,
                                       [&](const Analysis& u) { seen.push_back(u.rollouts); });
    const OptionEstimate* high = Bidding(a, 13);
    ASSERT_NE(high, nullptr);
    ASSERT_GE(a.best, 0);
    EXPECT_EQ(&a.options[static_cast<std::size_t>(a.best)], high);
    EXPECT_EQ(high->text, "Bid 13");
    for (const OptionEstimate& o : a.options) {
        EXPECT_LE(o.low, o.mean);
        EXPECT_GE(o.high, o.mean);
        if (&o != high) {
            EXPECT_GT(high->low, o.high) << o.text;
        }
    }
    EXPECT_TRUE(a.settled);
    EXPECT_EQ(a.rollouts, 32);
    // Rounds of growing size up to the largest, each reported once, the last with the budget.
    EXPECT_EQ(seen, (std::vector<int>{4, 12, 20, 28, 32}));
    // The game's own draws and state are untouched.
    EXPECT_EQ(t.g.Rnd.State(), before.Rnd.State());
    EXPECT_EQ(t.g.GameState, before.GameState);
    EXPECT_EQ(t.g.Block, before.Block);
    // The same position gives the same figures.
    const Analysis again = AnalysePosition(t.g, Small());
    EXPECT_EQ(again.options.size(), a.options.size());
    EXPECT_EQ(again.options.front().mean, a.options.front().mean);
}

TEST(Analysis, StopsWhenCancelledAndHasNothingToScoreWithoutADecision) {
    GoldAuction t;
    std::atomic<bool> cancel{true};
    const Analysis stopped = AnalysePosition(t.g, Small(), &cancel);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.rollouts, 0);

    testing::TestGame empty;  // no game started: nothing waits for the human
    const Analysis none = AnalysePosition(empty.g, Small());
    EXPECT_TRUE(none.options.empty());
    EXPECT_EQ(none.best, -1);
    EXPECT_TRUE(none.settled);
}

}  // namespace
}  // namespace ujo
