#include "game/lot.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace ujo {
namespace {

using testing::RulesGame;

// A computer winner (player 2) about to take a lot with its sun 12.
struct ComputerWins : RulesGame {
    ComputerWins() : RulesGame(3) {
        g.Winner = 2;
        g.Bid(2) = 12;
        g.GameState = 6;
    }
};

TEST(Lot, TheWinnersSunGoesToTheBlockAndTheBlockSunToHimFaceDown) {
    ComputerWins t;
    Game& g = t.g;
    t.SetSuns(2, {3, 6, 9, 12});
    g.board.menu.ShowFDSuns.checked = false;
    g.SunOnBlock = 1;
    g.Block = "BCD";
    AdjustAfterWinning(g);
    EXPECT_EQ(g.Suns(1, 2), -1);
    EXPECT_EQ(g.Suns(2, 2), 3);
    EXPECT_EQ(g.Suns(4, 2), 9);
    EXPECT_EQ(g.SunOnBlock, 12);
    EXPECT_EQ(g.board.SunOnBlockNumber.caption, "12");
    EXPECT_EQ(g.Tiles(kPharaoh, 2) + g.Tiles(kNile, 2) + g.Tiles(kFlood, 2), 3);
    EXPECT_EQ(g.Block, "");
    EXPECT_EQ(g.Bid(2), 0);
    EXPECT_EQ(g.board.SunNumbers(SNums(2, 1)).fore, kGrey);
    EXPECT_FALSE(g.board.SunNumbers(SNums(2, 1)).visible);  // face-down suns of others are hidden
}

TEST(Lot, FuneralAndDroughtStrikeAtOnce) {
    struct Case {
        const char* block;
        int pharaohs, niles, floods;  // held before
        int pharaohsAfter, nilesAfter, floodsAfter;
    };
    for (const Case& c : {
             Case{"T", 1, 0, 0, 0, 0, 0},   // Funeral with one Pharaoh loses it
             Case{"BT", 0, 0, 0, 0, 0, 0},  // the lot's Pharaoh is added first, then lost
             Case{"T", 0, 0, 0, 0, 0, 0},   // nothing to lose
             Case{"U", 0, 2, 1, 0, 1, 0},   // Drought: the Flood first, then a Nile
             Case{"U", 0, 2, 0, 0, 0, 0},   // no Flood: two Niles
         }) {
        ComputerWins t;
        Game& g = t.g;
        g.Tiles(kPharaoh, 2) = static_cast<int16>(c.pharaohs);
        g.Tiles(kNile, 2) = static_cast<int16>(c.niles);
        g.Tiles(kFlood, 2) = static_cast<int16>(c.floods);
        g.Block = c.block;
        AdjustAfterWinning(g);
        EXPECT_EQ(g.Tiles(kPharaoh, 2), c.pharaohsAfter) << c.block;
        EXPECT_EQ(g.Tiles(kNile, 2), c.nilesAfter) << c.block;
        EXPECT_EQ(g.Tiles(kFlood, 2), c.floodsAfter) << c.block;
    }
}

TEST(Lot, ComputerCivilizationDiscardsWorkedExample) {
    ComputerWins t;
    Game& g = t.g;
    g.Tiles(kAstronomy, 2) = 1;
    g.Tiles(kArt, 2) = 2;
    g.Tiles(kWriting, 2) = 1;
    g.Bag = "HHHHHIIIIFFFG";  // Agriculture 5, Writing 4, Astronomy 3, Art 1, Religion 0
    EXPECT_EQ(UnrestOrder(g),
              (std::array<int, 5>{kAgriculture, kWriting, kAstronomy, kArt, kReligion}));
    g.Block = "V";  // one Unrest: two civilization tiles
    AdjustAfterWinning(g);
    EXPECT_EQ(g.Tiles(kAstronomy, 2), 1);
    EXPECT_EQ(g.Tiles(kArt, 2), 1);
    EXPECT_EQ(g.Tiles(kWriting, 2), 0);
}

TEST(Lot, ComputerDiscardChoices) {
    ComputerWins t;
    Game& g = t.g;
    g.Bag = "GGG";  // Art has more tiles left in the bag than Writing
    g.Tiles(kArt, 2) = 1;
    g.Tiles(kWriting, 2) = 2;
    EXPECT_EQ(UnrestPick(g, 2, UnrestOrder(g)), kWriting);  // a type held twice goes first

    struct Case {
        int sphinxes, temples, pick;
    };
    for (const Case& c :
         {Case{3, 1, kTemple}, Case{2, 1, kSphinx}, Case{0, 0, 0}, Case{4, 3, kTemple}}) {
        g.Tiles(kSphinx, 2) = static_cast<int16>(c.sphinxes);
        g.Tiles(kTemple, 2) = static_cast<int16>(c.temples);
        EXPECT_EQ(QuakePick(g, 2, QuakeOrder(g)), c.pick) << c.sphinxes << " " << c.temples;
    }
}

TEST(Lot, AnUnsoldFullBlockIsDiscardedAndAShorterOneKept) {
    for (const std::string block : {"BCDEFGHI", "BCDEFGH"}) {
        RulesGame t(3);
        Game& g = t.g;
        g.Winner = 0;
        g.SunOnBlock = 7;
        g.Block = block;
        AdjustAfterWinning(g);
        EXPECT_EQ(g.Block, block.size() == 8 ? "" : block);
        EXPECT_EQ(g.SunOnBlock, 7);
    }
}

// The human wins a lot with an Unrest tile and an Astronomy while holding an Art and a Writing.
struct HumanOwes : RulesGame {
    HumanOwes() : RulesGame(3) {
        SetSuns(1, {4, 7, 10, 11});
        SetSuns(2, {2, 5, 8, 13});
        SetSuns(3, {3, 6, 9, 12});
        g.Tiles(kArt, 1) = 1;
        g.Tiles(kWriting, 1) = 1;
        g.board.tile(kArt).visible = true;
        g.board.tile(kWriting).visible = true;
        g.Block = "VF";
        g.CurPlayer = 1;
        g.GameState = 5;
        g.Bid(1) = 11;
        EndAuction(g);
    }
};

TEST(Lot, TheHumanChoosesHisDiscards) {
    HumanOwes t;
    Game& g = t.g;
    EXPECT_EQ(g.GameState, 10);
    EXPECT_EQ(g.board.status.caption,
              g.PlayerName(1) + " won the auction.  Double-click 2 civilization tiles to discard.");
    EXPECT_EQ(g.DiscardsOwed(1), 2);
    EXPECT_EQ(g.Tiles(kAstronomy, 1), 1);  // the lot is taken at once
    EXPECT_EQ(g.Block, "");
    EXPECT_EQ(g.board.confirm.caption, "Confirm discard");

    ClickTile(g, kPharaoh);  // not a civilization
    ClickTile(g, kArt);
    ClickTile(g, kWriting);
    ClickTile(g, kAstronomy);  // a third pick when two are owed
    EXPECT_EQ(g.DiscardList(0), 2);
    EXPECT_EQ(g.Tiles(kAstronomy, 1), 1);
    EXPECT_TRUE(g.board.BlockImages(2).visible);

    BlockImages_DblClick(g, 1);  // the Art comes back; the Writing moves up
    EXPECT_EQ(g.Tiles(kArt, 1), 1);
    EXPECT_EQ(g.DiscardList(0), 1);
    EXPECT_EQ(g.DiscardList(1), kWriting);
    EXPECT_FALSE(g.board.BlockImages(2).visible);
    EXPECT_EQ(g.DiscardsOwed(1), 1);

    confirm_Click(g);  // one still owed
    EXPECT_EQ(g.GameState, 10);
    EXPECT_EQ(g.board.status.caption, "Double-click 1 civilization tiles to discard.");
    ClickTile(g, kAstronomy);
    confirm_Click(g);
    EXPECT_NE(g.GameState, 10);
    EXPECT_EQ(g.Tiles(kArt, 1), 1);
    EXPECT_EQ(g.Tiles(kWriting, 1) + g.Tiles(kAstronomy, 1), 0);
}

TEST(Lot, UnrestWithoutCivilizationsCostsNothing) {
    RulesGame t(3);
    Game& g = t.g;
    t.SetSuns(1, {4, 7, 10, 11});
    g.Block = "VB";
    g.CurPlayer = 1;
    g.Bid(1) = 11;
    EndAuction(g);
    EXPECT_EQ(g.GameState, 6);
    EXPECT_EQ(g.board.status.caption, g.PlayerName(1) + " won the auction with the 11.");
}

}  // namespace
}  // namespace ujo
