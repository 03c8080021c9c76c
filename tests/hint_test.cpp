#include "ai/hint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ai/ai.h"
#include "ai/valuation.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

TEST(HintNumber, OneDecimalTakenDownwards) {
    const struct {
        float x;
        const char* text;
    } cases[] = {
        {5.3f, " 5.3"},  {0.3f, " .3"},   {-1.2f, "-1.2"}, {2.0f, " 2"},    {-2.0f, "-2"},
        {-0.04f, "-.1"}, {0.04f, " 0"},   {0.0f, " 0"},    {-0.0f, " 0"},   {12.34f, " 12.3"},
        {-0.25f, "-.3"}, {4.15f, " 4.1"}, {-17.0f, "-17"}, {0.999f, " .9"},
    };
    for (const auto& c : cases) EXPECT_EQ(HintNumber(c.x), c.text) << c.x;
}

// A three-player game on the human's turn, positioned by each test.
struct HintGame : TestGame {
    HintGame() {
        StartGame(g, 3);
        g.CurPlayer = 1;
        g.GameState = 1;
        g.Epoch = 3;
        g.UjoCount = 0;
        g.Block.clear();
        g.board.menu.hint.enabled = true;
        for (int p = 1; p <= 3; ++p) {
            g.Score(p) = 0;
            for (int t = 1; t <= 18; ++t) g.Tiles(t, p) = 0;
        }
    }
    void SetSuns(int p, int a, int b, int c, int d) {
        g.Suns(1, p) = static_cast<int16>(a);
        g.Suns(2, p) = static_cast<int16>(b);
        g.Suns(3, p) = static_cast<int16>(c);
        g.Suns(4, p) = static_cast<int16>(d);
    }
    // Networks whose every worth is known: with zero weights every sun is worth 8 and a lot 3
    // (before the lot rules); the output bias moves the lot's network output to FinActive(bias).
    void ControlledNetworks(float lotBias) {
        g.LotWeights = {};
        g.SunWeights = {};
        g.LotWeights(941) = -lotBias;
    }
    std::string Hint() {
        ports.boxes.clear();
        MenuClick(g, "hint");
        if (ports.boxes.size() != 1) return "<no box>";
        EXPECT_EQ(ports.boxes[0].title, "Ujo Hint");
        EXPECT_FALSE(ports.boxes[0].okCancel);
        return ports.boxes[0].text;
    }
};

TEST(HintExchange, ThresholdIsAboveFour) {
    HintGame t;
    t.SetSuns(1, -3, -6, -9,
              2);  // one face-up sun left: any candidate above the threshold is advised
    t.SetSuns(2, 4, 7, 10, 13);
    t.SetSuns(3, 5, 8, 11, 12);
    t.g.LotValue(1) = 9;
    t.g.LotValue(2) = 0;
    t.g.LotValue(3) = 0;
    EXPECT_FALSE(HintExchangeAdvised(t.g, 4.0f));
    EXPECT_TRUE(HintExchangeAdvised(t.g, 4.1f));

    // With two face-up suns the exchange needs the block to be worth little beyond the tile, or
    // another player to want the block clearly more.
    t.SetSuns(1, -3, -6, 2, 9);
    EXPECT_FALSE(HintExchangeAdvised(t.g, 4.1f));
    EXPECT_TRUE(HintExchangeAdvised(t.g, 8.5f));  // 9 - 8.5 < 1
    t.g.LotValue(3) = 10.5f;
    EXPECT_TRUE(HintExchangeAdvised(t.g, 4.1f));  // 9 < 10.5 - 1
    t.g.LotValue(3) = 10.0f;
    EXPECT_FALSE(HintExchangeAdvised(t.g, 4.1f));
    t.g.Suns(4, 3) = -12;  // a top valuer needs a face-up sun
    t.g.LotValue(3) = 20.0f;
    EXPECT_FALSE(HintExchangeAdvised(t.g, 4.1f));
}

TEST(HintTurn, FullBlockMustCall) {
    HintGame t;
    t.SetSuns(1, 3, 6, 9, 13);
    t.SetSuns(2, 2, 5, 8, 11);
    t.SetSuns(3, 4, 7, 10, 12);
    t.g.Block = "BCDFLMNK";
    const Game before = t.g;
    EXPECT_EQ(t.Hint(), "You must call Ujo because the slate is full.");
    EXPECT_EQ(t.g.Block, before.Block);
    const TurnAdvice a = HintTurnAdvice(t.g);
    EXPECT_TRUE(a.call);
    EXPECT_EQ(a.exchangeSlot, 0);
    EXPECT_EQ(t.g.Block, before.Block);
    EXPECT_EQ(t.ports.boxes.size(), 1u);  // the advice shows no box
}

TEST(HintTurn, OtherStatesGiveNothing) {
    HintGame t;
    for (int state : {3, 6, 9, 10, 11, 12, 13}) {
        t.g.GameState = static_cast<int16>(state);
        t.ports.boxes.clear();
        hint_Click(t.g);
        EXPECT_TRUE(t.ports.boxes.empty()) << state;
    }
}

TEST(HintTurn, HoldBackDrawsEvenWhenAnExchangeWouldBeGood) {
    HintGame t;
    t.ControlledNetworks(10);   // every lot worth about 23
    t.SetSuns(1, 3, 6, 9, 13);  // the highest sun of the game
    t.SetSuns(2, 2, 5, 8, 11);
    t.SetSuns(3, 4, 7, 10, 12);
    t.g.SunOnBlock = 1;
    t.g.Block = "BFN";
    t.g.Tiles(kGod, 1) = 1;
    EXPECT_EQ(t.Hint(),
              "You should draw a tile.  You can lengthen the slate and possibly win it later.");
    EXPECT_EQ(t.g.Block, "BFN");
    EXPECT_GT(t.g.LotValue(1), SunCost(t.g, 1, 13));

    // The Pyramid alone would have been advised without the hold-back.
    t.g.Block = "N";
    const float worth = LotWorth(t.g, 1);
    t.g.Block = "BFN";
    EXPECT_TRUE(HintExchangeAdvised(t.g, worth));

    const TurnAdvice a = HintTurnAdvice(t.g);
    EXPECT_FALSE(a.call);
    EXPECT_EQ(a.exchangeSlot, 0);
}

TEST(HintTurn, ExchangeCandidateMustBeWorthMoreThanFour) {
    const std::string draw =
        "You should draw a tile.  You can lengthen the slate and possibly win it later.";
    {
        // On his last face-up sun, a first Flood makes the three Niles held count: worth exactly 4.
        HintGame t;
        t.ControlledNetworks(0);
        t.SetSuns(1, -3, -6, -9, 2);
        t.SetSuns(2, 4, 7, 10, 13);
        t.SetSuns(3, 5, 8, 11, 12);
        t.g.SunOnBlock = 1;
        t.g.Tiles(kGod, 1) = 1;
        t.g.Tiles(kNile, 1) = 3;
        t.g.Block = "D";
        EXPECT_EQ(LotWorth(t.g, 1), 4.0f);
        t.g.Block = "BD";
        EXPECT_EQ(t.Hint(), draw);
        EXPECT_EQ(HintTurnAdvice(t.g).exchangeSlot, 0);
        EXPECT_EQ(t.g.Block, "BD");
    }
    {
        // A Sphinx the network values at about 4.15; the God before it is no candidate.
        HintGame t;
        t.ControlledNetworks(0.166093f);
        t.SetSuns(1, -3, -6, 2, 9);
        t.SetSuns(2, 4, 7, 10, 13);
        t.SetSuns(3, 5, 8, 11, 12);
        t.g.SunOnBlock = 1;
        t.g.Tiles(kGod, 1) = 1;
        t.g.Block = "N";
        EXPECT_NEAR(LotWorth(t.g, 1), 4.15f, 0.001f);
        t.g.Block = "EN";
        EXPECT_EQ(
            t.Hint(),
            "You should exchange your God tile for a Sphinx tile.  You can expect the tile to "
            "be worth 4.1 points to you.");
        const TurnAdvice a = HintTurnAdvice(t.g);
        EXPECT_FALSE(a.call);
        EXPECT_EQ(a.exchangeSlot, 2);
        EXPECT_EQ(t.g.Block, "EN");
    }
}

// The auction branch reads the tables as the auction start left them.
struct AuctionCase {
    const char* name;
    float lot, blockSun;
    int bid;
    bool passEnabled;
    int state;
    std::string text;
};

void PrintTo(const AuctionCase& c, std::ostream* os) {
    *os << c.name;
}

class HintAuction : public ::testing::TestWithParam<AuctionCase> {};

TEST_P(HintAuction, Text) {
    const AuctionCase& c = GetParam();
    HintGame t;
    t.SetSuns(1, 0, 5, 9, -12);  // lowest face-up sun: 5
    t.g.LotValue(1) = c.lot;
    t.g.BlockSunValue(1) = c.blockSun;
    t.g.SunBidValue(5) = 2.0f;
    t.g.SunNextValue(5) = 1.5f;
    t.g.SunNextValue(9) = 0.5f;
    t.g.Bid(1) = static_cast<int16>(c.bid);
    t.g.GameState = static_cast<int16>(c.state);
    t.g.board.button1.enabled = c.passEnabled;
    const Game before = t.g;
    EXPECT_EQ(t.Hint(), c.text);
    EXPECT_EQ(t.g.LotValue(1), before.LotValue(1));  // nothing recomputed
    EXPECT_EQ(t.g.Rnd, before.Rnd);
}

const std::string kCrLf2 = "\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, HintAuction,
    ::testing::Values(
        AuctionCase{"SlightlyNegative", 1.0f, 1.04f, 0, true, 4,
                    "The tiles are expected to be worth -.1 points to you." + kCrLf2 +
                        "You can expect 2.4 points from your 5 sun." + kCrLf2 +
                        "This makes the slate not worth bidding on at this stage in the round."},
        AuctionCase{"SlightlyPositive", 1.04f, 1.0f, 0, true, 5,
                    "The tiles are expected to be worth 0 points to you." + kCrLf2 +
                        "You can expect 2.5 points from your 5 sun." + kCrLf2 +
                        "This makes the slate not worth bidding on at this stage in the round."},
        AuctionCase{"VoluntaryCaller", 3.5f, 1.0f, 0, false, 4,
                    "The tiles are expected to be worth 2.5 points to you." + kCrLf2 +
                        "You can expect 2.5 points from your 5 sun." + kCrLf2 +
                        "This makes the slate not worth bidding on at this stage in the round." +
                        kCrLf2 + "However, you must bid because you voluntarily called Ujo."},
        AuctionCase{"BidWithNegativeTiles", 1.0f, 1.04f, 9, true, 4,
                    "The tiles are expected to be worth -.1 points to you." + kCrLf2 +
                        "The sun on the block is worth .5 more than your 9." + kCrLf2 +
                        "This makes the slate worth bidding your 9."},
        AuctionCase{"Bid", 7.0f, 1.0f, 9, true, 5,
                    "The tiles are expected to be worth 6 points to you." + kCrLf2 +
                        "This makes the slate worth bidding your 9."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ujo
