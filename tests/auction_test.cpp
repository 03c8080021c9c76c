#include <gtest/gtest.h>

#include "ai/valuation.h"
#include "rules_fixture.h"

namespace ujo {
namespace {

using testing::RulesGame;

// Four players, opener 3: player 4 bids before the human, players 2 and 3 after him.
struct WorkedExample : RulesGame {
    WorkedExample() : RulesGame(4) {
        SetSuns(1, {5, 9, 10});
        SetSuns(2, {3, 7, 12});
        SetSuns(3, {2, 6, 13});
        SetSuns(4, {4, 8, 11});
        g.LotValue(1) = 5.5f;   // provisional 5
        g.LotValue(2) = 2.5f;   // none
        g.LotValue(3) = 6.5f;   // provisional 6
        g.LotValue(4) = 11.5f;  // provisional 11
        g.CurPlayer = 3;
    }
};

TEST(Auction, WorkedExampleShadesToEightAndTheHumanWinsWithNine) {
    WorkedExample t;
    Game& g = t.g;
    StartAuctionBefore(g, 3);
    EXPECT_EQ(g.Bid(4), 8);
    EXPECT_EQ(g.Bid(1), 5);  // the human's provisional bid, for the hint
    EXPECT_EQ(g.Bid(3), 6);
    EXPECT_EQ(g.GameState, 4);
    EXPECT_EQ(g.board.SunNumbers(SNums(4, 3)).fore, kRed);
    EXPECT_EQ(g.board.highbidinfo.caption, "High: " + g.PlayerName(4));
    EXPECT_EQ(g.board.SunNumbers(0).caption, "8");

    ClickSun(g, 3);
    EXPECT_EQ(g.GameState, 5);
    EXPECT_EQ(g.board.confirm.caption, "Confirm Bid 9");
    confirm_Click(g);
    EXPECT_EQ(g.Winner, 1);
    EXPECT_EQ(g.Bid(1), 9);
    EXPECT_EQ(g.GameState, 6);
    EXPECT_EQ(g.board.status.caption, g.PlayerName(1) + " won the auction with the 9.");
    EXPECT_EQ(g.board.SunNumbers(SNums(1, 3)).fore, kRed);
}

TEST(Auction, TheHumansSunChoiceIsChecked) {
    WorkedExample t;
    Game& g = t.g;
    StartAuctionBefore(g, 3);
    ClickSun(g, 0);  // the block sun's control is no sun of the human
    ClickSun(g, 2);  // his 5 does not beat 8
    ASSERT_EQ(t.ports.boxes.size(), 1u);
    EXPECT_EQ(t.ports.boxes[0].text, "You must bid higher than 8 or pass.");
    EXPECT_EQ(t.ports.boxes[0].title, "Ujo");
    EXPECT_EQ(g.GameState, 4);

    ClickSun(g, 4);  // 10 is chosen, then replaced by 9; the bar is now the red 8
    EXPECT_EQ(g.board.confirm.caption, "Confirm Bid 10");
    ClickSun(g, 3);
    EXPECT_EQ(g.board.confirm.caption, "Confirm Bid 9");
    ClickSun(g, 2);
    EXPECT_EQ(t.ports.boxes.back().text, "You must bid higher than 8 or pass.");

    t.SetSuns(1, {-5, 9, 10});
    ClickSun(g, 2);
    EXPECT_EQ(t.ports.boxes.back().text, "You cannot bid that sun until the next epoch.");
    EXPECT_EQ(g.board.confirm.caption, "Confirm Bid 9");
}

TEST(Auction, AnEarlyTopBidderShadesToItsLowestSunThatBeatsTheRunnerUp) {
    RulesGame t(3);
    Game& g = t.g;
    t.SetSuns(1, {4, 7, 10, 11});
    t.SetSuns(2, {2, 5, 8, 13});
    t.SetSuns(3, {3, 6, 9, 12});
    g.LotValue(1) = 0;
    g.LotValue(2) = 13.5f;
    g.LotValue(3) = 6.5f;
    StartAuctionBefore(g, 1);
    EXPECT_EQ(g.Bid(2), 8);
    EXPECT_EQ(g.Bid(3), 0);  // outbid before the human: passes
}

TEST(Auction, AVoluntaryCallerMustBid) {
    {  // the human: Pass is disabled while nobody has bid
        RulesGame t(3);
        Game& g = t.g;
        g.VoluntaryCall = kTrue;
        for (int p = 1; p <= 3; ++p) g.LotValue(p) = 0;
        StartAuctionBefore(g, 1);
        EXPECT_EQ(g.GameState, 4);
        EXPECT_FALSE(g.board.button1.enabled);
        EXPECT_NE(g.board.status.caption.find("  So far, everyone has passed."), std::string::npos);
    }
    {  // a computer caller whom everybody passed wins with its lowest face-up sun
        WorkedExample t;
        Game& g = t.g;
        for (int p = 1; p <= 4; ++p) g.LotValue(p) = 0;
        t.SetSuns(3, {-2, 6, 13});
        g.VoluntaryCall = kTrue;
        StartAuctionBefore(g, 3);
        EXPECT_TRUE(g.board.button1.enabled);
        button1_Click(g);
        confirm_Click(g);
        EXPECT_EQ(g.Winner, 3);
        EXPECT_EQ(g.Bid(3), 6);
        EXPECT_EQ(g.board.status.caption, g.PlayerName(3) + " won the auction with the 6.");
    }
    {  // an opener by a drawn Ujo tile may let the lot go unsold
        WorkedExample t;
        Game& g = t.g;
        for (int p = 1; p <= 4; ++p) g.LotValue(p) = 0;
        g.VoluntaryCall = kFalse;
        StartAuctionBefore(g, 3);
        button1_Click(g);
        confirm_Click(g);
        EXPECT_EQ(g.Winner, 0);
        EXPECT_EQ(g.GameState, 6);
        EXPECT_EQ(g.board.status.caption, "Everyone declined the set.");
    }
}

TEST(Auction, ComputersAfterTheHumanAreRevealedByTheSettlement) {
    WorkedExample t;
    Game& g = t.g;
    g.LotValue(2) = 12.5f;  // player 2 would now bid 12, after the human
    StartAuctionBefore(g, 3);
    EXPECT_EQ(g.Bid(4), 11);  // player 4 is no longer the top bidder: no shading
    button1_Click(g);
    confirm_Click(g);
    // Player 2 tops player 4's 11; its lowest sun above 11 is the 12 itself.
    EXPECT_EQ(g.Winner, 2);
    EXPECT_EQ(g.Bid(2), 12);
    EXPECT_EQ(g.board.SunNumbers(SNums(2, 4)).fore, kRed);
}

TEST(Auction, WithoutAFaceUpSunTheHumanIsSkipped) {
    WorkedExample t;
    Game& g = t.g;
    t.SetSuns(1, {-5, -9, -10});
    SetStatus(g, "Cathy has called Ujo.");
    StartAuctionBefore(g, 3);
    EXPECT_EQ(g.GameState, 6);
    EXPECT_EQ(g.Winner, 4);
}

TEST(Auction, LeaderLevelling) {
    struct Case {
        int score1;
        bool easy;
        float lot2, lot3;
    };
    // Player 1 leads the lot values (6); players 2 and 3 move half-way towards him only when his
    // score is above the average and Easy Mode is off.
    for (const Case& c :
         {Case{20, false, 3.0f, 4.5f}, Case{20, true, 0.0f, 3.0f}, Case{10, false, 0.0f, 3.0f}}) {
        RulesGame t(3);
        Game& g = t.g;
        g.Score(1) = static_cast<int16>(c.score1);
        g.EasyMode = c.easy;
        g.LotValue(1) = 6;
        g.LotValue(2) = 0;
        g.LotValue(3) = 3;
        StartAuctionBefore(g, 1);
        EXPECT_FLOAT_EQ(g.LotValue(1), 6);
        EXPECT_FLOAT_EQ(g.LotValue(2), c.lot2) << c.score1 << c.easy;
        EXPECT_FLOAT_EQ(g.LotValue(3), c.lot3) << c.score1 << c.easy;
    }
}

}  // namespace
}  // namespace ujo
