/*
 * Confirms a draw, an Ujo call or no choice in small rigged rule games, then checks the bag, the
 * block, the Ujo track, the voluntary-call flag, the next state and the board's captions. Each
 * test goes through Confirm, which sets the state and the pending choice by hand before
 * ConfirmStateTwo runs.
 */
#include <gtest/gtest.h>

#include "game/display.h"
#include "rules_fixture.h"

namespace ujo {
namespace {

using testing::RulesGame;

// ConfirmStateTwo acts on the choice set here, so the state and the pending choice must be in
// place before it is called.
void Confirm(Game& g, Choice choice) {
    g.GameState = 2;
    SetPendingChoice(g, choice);
    ConfirmStateTwo(g);
}

TEST(Draw, ADrawnTileLeavesTheBagInOrderAndJoinsTheBlock) {
    RulesGame t(3);
    Game& g = t.g;
    g.Bag = "BCDEFGHIJK";
    // Drawing on a copy of the game's Random, taken before the confirm, gives the same 1-based
    // position that the draw itself picks from the ten-tile bag, so position k names the letter
    // that leaves the bag.
    Random copy = g.Rnd;
    const int k = copy.Draw(10, 1);
    std::string expected = g.Bag;
    const char letter = expected[static_cast<std::size_t>(k - 1)];
    expected.erase(static_cast<std::size_t>(k - 1), 1);
    Confirm(g, Choice::Draw);
    EXPECT_EQ(g.Bag, expected);
    EXPECT_EQ(g.Block, std::string(1, letter));
    EXPECT_EQ(g.GameState, 3);
    EXPECT_EQ(g.board.button1.tooltip, "Tiles in Bag: 9");
    EXPECT_EQ(g.board.status.caption,
              g.PlayerName(1) + " has drawn " + g.TileName(TypeOfLetter(letter)) + " tile.");
    EXPECT_TRUE(g.board.BlockImages(1).visible);
}

TEST(Draw, AUjoTileOpensAnAuctionThatIsNotVoluntary) {
    RulesGame t(3);
    Game& g = t.g;
    g.Bag = "A";
    g.Block = "BC";
    g.VoluntaryCall = kTrue;
    Confirm(g, Choice::Draw);
    EXPECT_EQ(g.UjoCount, 1);
    EXPECT_EQ(g.Block, "BC");  // the Ujo tile is not part of the lot
    EXPECT_EQ(g.board.UjoDot(0).fill, kDarkRed);
    EXPECT_EQ(g.board.UjoTrackLabel.caption, "1 / 8");
    EXPECT_EQ(g.VoluntaryCall, kFalse);
    EXPECT_TRUE(g.GameState == 4 || g.GameState == 6);
}

TEST(Draw, ACallIsVoluntaryOnlyWithFewerThanEightTiles) {
    for (const std::string block : {"", "BCDEFGH", "BCDEFGHI"}) {
        RulesGame t(3);
        Game& g = t.g;
        g.Block = block;
        Confirm(g, Choice::Call);
        EXPECT_EQ(g.VoluntaryCall, block.size() < 8 ? kTrue : kFalse) << block;
        EXPECT_EQ(g.board.status.caption.rfind(g.PlayerName(1) + " has called Ujo.", 0), 0u);
        if (block.empty()) {
            for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(g.LotValue(p), g.BlockSunValue(p));
        }
    }
}

TEST(Draw, NoChoiceDoesNothing) {
    RulesGame t(3);
    Game& g = t.g;
    const std::string bag = g.Bag;
    Confirm(g, Choice::None);
    EXPECT_EQ(g.Bag, bag);
    EXPECT_EQ(g.GameState, 2);
}

}  // namespace
}  // namespace ujo
