/*
 * Checks how epochs end in rigged rule games: the Ujo draw that fills the track, the suns turning
 * face up for the next epoch, an auction that spends the last face-up sun, and the end of the game
 * after the third epoch. Each test sets record fields by hand and calls a single step,
 * ConfirmStateTwo, NewEpoch, continue_Click or EpochIsOver. It then reads the state, the tiles and
 * the board captions.
 */
#include <gtest/gtest.h>

#include "ai/valuation.h"
#include "game/display.h"
#include "rules_fixture.h"

namespace ujo {
namespace {

using testing::RulesGame;

TEST(Epoch, TheTrackFillingUjoTileEndsTheEpochWithTilesOnTheBlock) {
    RulesGame t(4);
    Game& g = t.g;
    g.board.menu.ShowScores.checked = false;
    // The count starts one short of the track length, so the single Ujo tile in the bag fills the
    // track: on a track of nine the count goes from 8 to 9.
    g.UjoCount = static_cast<int16>(g.UjoTrackLen - 1);
    g.Bag = "A";
    g.Block = "BFK";
    g.Tiles(kGod, 2) = 1;
    g.Tiles(kPharaoh, 2) = 1;
    g.GameState = 2;
    SetPendingChoice(g, Choice::Draw);
    ConfirmStateTwo(g);
    EXPECT_EQ(g.UjoCount, g.UjoTrackLen);
    EXPECT_EQ(g.board.UjoTrackLabel.caption, "9 / 9");
    EXPECT_EQ(g.GameState, 11);  // no auction
    EXPECT_EQ(g.board.status.caption, "Epoch 1 has ended.");
    EXPECT_EQ(g.board.continue_.caption, "Epoch 2");
    EXPECT_EQ(g.Tiles(kGod, 2), 0);      // not kept
    EXPECT_EQ(g.Tiles(kPharaoh, 2), 1);  // kept
    EXPECT_EQ(g.History.find("Epoch 1\r\n\r\n") != std::string::npos, true);
    // Player 2 scored +5 +5 (most Pharaohs, God +2 ... ) while scores are hidden: shown in
    // brackets.
    EXPECT_EQ(g.board.pScore(2).caption, "[" + NumText(g.ScoreChange(2)) + "]");
    EXPECT_EQ(g.board.pScore(1).caption, NumText(g.Score(1)));

    continue_Click(g);
    EXPECT_EQ(g.Epoch, 2);
    EXPECT_EQ(g.UjoCount, 0);
    EXPECT_EQ(g.board.EpochLabel.caption, "Epoch 2");
    EXPECT_EQ(g.board.continue_.caption, "Continue");
    EXPECT_FALSE(g.board.pScore(2).visible);
}

TEST(Epoch, TheNextEpochStartsWithTheHighestSunFaceUp) {
    RulesGame t(3);
    Game& g = t.g;
    t.SetSuns(1, {4, 7, 10, 11});
    t.SetSuns(2, {-13, -1, 5, 8});  // won the 13 in this epoch
    t.SetSuns(3, {3, 6, 9, 12});
    g.Block = "BC";
    g.Epoch = 1;
    g.GameState = 11;
    g.board.menu.SkipContinue.checked = false;
    NewEpoch(g);
    // Player 2's suns -13, -1, 5 and 8 all come face up in rising order, 1, 5, 8 and 13, so the 13
    // he won lands in slot 4.
    EXPECT_EQ(g.Suns(1, 2), 1);
    EXPECT_EQ(g.Suns(4, 2), 13);
    EXPECT_EQ(g.board.SunNumbers(SNums(2, 4)).caption, "13");
    EXPECT_EQ(g.Block.size() <= 1u, true);  // emptied, then player 2's turn may have drawn
    EXPECT_NE(g.CurPlayer, 0);
    EXPECT_EQ(g.board.TurnMarker.top, g.board.Box(2).top + 28);  // player 2 moves first
}

TEST(Epoch, AnAuctionThatUsesTheLastFaceUpSunEndsTheEpoch) {
    RulesGame t(3);
    Game& g = t.g;
    t.SetSuns(1, {-4, -7, -10, -11});
    t.SetSuns(2, {-13, -1, -5, 8});
    t.SetSuns(3, {-3, -6, -9, -12});
    // Player 2 holds the only face-up sun, 8. Paying it for the lot leaves the 2 from the block
    // face down among his suns and puts 8 on the block.
    g.SunOnBlock = 2;
    g.Block = "BCD";
    g.Winner = 2;
    g.Bid(2) = 8;
    g.GameState = 6;
    continue_Click(g);
    EXPECT_EQ(g.GameState, 11);
    EXPECT_EQ(g.Block, "");
    EXPECT_EQ(g.SunOnBlock, 8);
    EXPECT_EQ(g.Suns(4, 2), -1);  // -13, -5, -2, -1: no face-up sun left
}

TEST(Epoch, AfterTheThirdEpochTheGameIsOver) {
    RulesGame t(3);
    Game& g = t.g;
    g.Epoch = 3;
    g.Tiles(kFlood, 1) = 1;
    EpochIsOver(g);
    EXPECT_EQ(g.GameState, 13);
    EXPECT_EQ(g.CurPlayer, 0);
    EXPECT_EQ(g.board.continue_.caption, "Show History");
    EXPECT_EQ(g.Tiles(kFlood, 1), 1);  // nothing is discarded after the last epoch
    EXPECT_NE(g.board.status.caption.find(" is the winner!"), std::string::npos);
}

}  // namespace
}  // namespace ujo
