/*
 * Tests the human's God exchange as driven through the window's controls. Double-clicking the God
 * tile starts the exchange (state 7), double-clicking a block slot chooses a tile (state 8), and
 * Confirm takes it. The turn then goes on in state 12 if Gods remain, in state 10 if discards are
 * owed, or passes at once otherwise. GodGame builds a three-player game at the human's turn with
 * his holdings zeroed and then set, and with a block given as a string. A parameterized suite
 * checks what each taken tile does to the holdings and the discards owed. Other tests cover
 * refusals, Cancel, and the preconditions for starting.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/display.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

// The search restarts one character past each match, so overlapping matches count: Count("aaa",
// "aa") is 2.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A three-player game on the human's turn with a chosen block and holdings of the human.
struct GodGame : TestGame {
    GodGame(const std::string& block, std::vector<std::pair<int, int>> holdings) {
        StartGame(g, 3);
        // Every one of the 18 types is zeroed and redrawn before the given holdings are set, so
        // the display shows exactly these holdings.
        for (int t = 1; t <= 18; ++t) {
            g.Tiles(t, 1) = 0;
            RefreshHolding(g, 1, t);
        }
        for (auto [type, n] : holdings) {
            g.Tiles(type, 1) = static_cast<int16>(n);
            RefreshHolding(g, 1, type);
        }
        g.Block = block;
        RedrawBlock(g);
        g.CurPlayer = 1;
        // The game is set to state 1 for player 1, and SetGameState then draws the board for that
        // state.
        g.GameState = 1;
        SetGameState(g);
    }
    // Slots are 1-based positions in the block string.
    void Choose(int slot) { DblClickControl(g, "BlockImages", slot); }
    void Start() { DblClickControl(g, "tile", kGod); }
    void Confirm() { ClickControl(g, "confirm"); }
    int ExchangeLines() const {
        // Exchanges are counted through the lines added to the status history.
        return Count(g.board.StatusHistory.caption, " has exchanged a God for ");
    }
};

TEST(GodExchange, StartChooseAndConfirm) {
    GodGame t("BOK", {{kGod, 2}});
    t.Start();
    EXPECT_EQ(t.g.GameState, 7);
    EXPECT_EQ(t.g.board.status.caption, "Double-click tile to exchange for God tile.");
    EXPECT_EQ(t.g.board.button1.caption, "Cancel");
    EXPECT_FALSE(t.g.board.confirm.enabled);
    EXPECT_TRUE(t.g.board.TileToGod.visible);
    EXPECT_FALSE(t.g.board.button2.visible);

    t.Choose(2);  // a Pyramid
    EXPECT_EQ(t.g.GameState, 8);
    EXPECT_EQ(t.g.GodPick, kPyramid);
    EXPECT_EQ(t.g.board.confirm.caption, "Confirm Exchange");
    EXPECT_EQ(t.g.board.TileToGod.picture, (Picture{Pic::TileSmall, kPyramid}));
    // A second choice in state 8 replaces the first instead of adding to it.
    t.Choose(1);  // choosing again replaces the choice
    EXPECT_EQ(t.g.GodPick, kPharaoh);
    t.Choose(2);

    t.Confirm();
    // Taking slot 2 of "BOK" removes that character and leaves the others in their order.
    EXPECT_EQ(t.g.Block, "BK");  // the others keep their order
    EXPECT_EQ(t.g.Tiles(kGod, 1), 1);
    EXPECT_EQ(t.g.Tiles(kPyramid, 1), 1);
    EXPECT_TRUE(t.g.board.tile(kPyramid).visible);
    EXPECT_FALSE(t.g.board.NumOfTile(kGod).visible);
    EXPECT_FALSE(t.g.board.BlockImages(3).visible);
    EXPECT_EQ(t.g.board.BlockImages(2).picture, (Picture{Pic::TileLarge, kGold + 1}));
    EXPECT_EQ(t.g.GameState, 12);
    EXPECT_EQ(t.g.board.status.caption, "You may pass your turn or use another God.");
    EXPECT_EQ(t.g.board.button1.caption, "Pass");
    EXPECT_FALSE(t.g.board.confirm.enabled);
    EXPECT_FALSE(t.g.board.button2.enabled);
    // One exchange writes exactly one timed history line.
    EXPECT_TRUE(Count(t.g.board.StatusHistory.caption,
                      "\r\n12:00:00 PM: Doris has exchanged a God for a Pyramid.") == 1);
}

TEST(GodExchange, OneHistoryLinePerExchangeAndSecondGodInStateTwelve) {
    // With three Gods, one remains after the second exchange, so the turn stays in state 12 until
    // the player passes.
    GodGame t("BOKF", {{kGod, 3}});
    t.Start();
    t.Choose(1);
    t.Confirm();
    ASSERT_EQ(t.g.GameState, 12);
    EXPECT_EQ(t.ExchangeLines(), 1);

    // In state 12 the God tile shows the choosing display but the state stays 12.
    t.Start();
    EXPECT_EQ(t.g.GameState, 12);
    EXPECT_EQ(t.g.board.button1.caption, "Pass");
    EXPECT_EQ(t.g.board.status.caption, "Double-click tile to exchange for God tile.");
    t.Choose(3);  // an Astronomy
    EXPECT_EQ(t.g.GameState, 12);
    EXPECT_EQ(t.g.board.confirm.caption, "Confirm Exchange");
    // Unlike state 7, a choice made in state 12 enables Confirm straight away.
    EXPECT_TRUE(t.g.board.confirm.enabled);
    t.Confirm();
    EXPECT_EQ(t.g.Block, "OK");
    EXPECT_EQ(t.ExchangeLines(), 2);
    EXPECT_EQ(t.g.Tiles(kAstronomy, 1), 1);
    EXPECT_EQ(t.g.GameState, 12);

    // Pass, then Confirm Pass ends the turn.
    ClickControl(t.g, "button1");
    EXPECT_EQ(t.g.board.confirm.caption, "Confirm Pass");
    EXPECT_EQ(t.g.board.status.caption, "Press confirm to complete your turn.");
    t.Confirm();
    EXPECT_EQ(t.g.CurPlayer, 2);
    EXPECT_EQ(t.ExchangeLines(), 2);
}

TEST(GodExchange, TakingTheLastTileLeavesOnlyPass) {
    // A one-tile block becomes empty after the exchange, so only Pass is left.
    GodGame t("N", {{kGod, 2}});
    t.Start();
    t.Choose(1);
    t.Confirm();
    ASSERT_EQ(t.g.GameState, 12);
    EXPECT_TRUE(t.g.Block.empty());
    EXPECT_FALSE(t.g.board.BlockImages(1).visible);

    const std::string status = t.g.board.status.caption;
    t.Start();  // nothing to take: ignored
    t.Choose(1);
    EXPECT_EQ(t.g.board.status.caption, status);
    EXPECT_FALSE(t.g.board.confirm.enabled);
    EXPECT_EQ(t.g.Tiles(kGod, 1), 1);
    ClickControl(t.g, "button2");  // Call Ujo is disabled
    EXPECT_EQ(t.g.GameState, 12);
    ClickControl(t.g, "button1");
    t.Confirm();
    EXPECT_EQ(t.g.CurPlayer, 2);
}

TEST(GodExchange, UsingTheOnlyGodEndsTheTurnAtOnce) {
    // With a single God, using it passes the turn at once instead of waiting for a Pass.
    GodGame t("BN", {{kGod, 1}});
    t.Start();
    t.Choose(2);
    t.Confirm();
    EXPECT_EQ(t.g.Tiles(kGod, 1), 0);
    EXPECT_FALSE(t.g.board.tile(kGod).visible);
    EXPECT_EQ(t.g.CurPlayer, 2);  // no Pass needed
    EXPECT_NE(t.g.GameState, 12);
    EXPECT_EQ(t.ExchangeLines(), 1);
}

// What a taken tile does to the human's holdings, and where the game goes after it.
struct EffectCase {
    const char* name;
    std::string block;
    std::vector<std::pair<int, int>> holdings;  // Gods included
    std::vector<std::pair<int, int>> after;
    int civOwed, monOwed, state;
    const char* status;  // the status after the exchange, "" = not checked
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class GodEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(GodEffects, TakenTile) {
    const EffectCase& c = GetParam();
    // A trailing "B" is added so that slot 1 holds the case's tile and "B" is all that remains
    // afterwards.
    GodGame t(c.block + "B", c.holdings);
    t.Start();
    t.Choose(1);
    t.Confirm();
    for (auto [type, n] : c.after) EXPECT_EQ(t.g.Tiles(type, 1), n) << "type " << type;
    EXPECT_EQ(t.g.DiscardsOwed(1), c.civOwed);
    EXPECT_EQ(t.g.DiscardsOwed(2), c.monOwed);
    EXPECT_EQ(t.g.GameState, c.state);
    EXPECT_EQ(t.g.Block, "B");
    if (*c.status) {
        EXPECT_EQ(t.g.board.status.caption, c.status);
    }
    // State 10 is the discard step after a God: the flag is set, the taken slot is hidden and
    // Confirm asks for the discard.
    if (c.state == 10) {
        EXPECT_EQ(t.g.DiscardAfterGod, kTrue);
        EXPECT_FALSE(t.g.board.BlockImages(1).visible);
        EXPECT_EQ(t.g.board.confirm.caption, "Confirm discard");
    } else {
        EXPECT_EQ(t.g.DiscardAfterGod, 0);
    }
    EXPECT_EQ(t.ExchangeLines(), 1);
}

// Worked cases: Art 2 and Writing 1 under Unrest owe 2 civilization discards. Three Pharaohs under
// Funeral leave 1. Three Niles under Drought leave 1. Flood turns 1 Flood into 2 and leaves 1 of
// the 2 Gods. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GodEffects,
    ::testing::Values(
        EffectCase{"UnrestOneCivilization",
                   "V",
                   {{kGod, 2}, {kArt, 1}},
                   {{kArt, 1}},
                   1,
                   0,
                   10,
                   "Double-click 1 civilization tiles to discard."},
        EffectCase{"UnrestThreeCivilizations",
                   "V",
                   {{kGod, 2}, {kArt, 2}, {kWriting, 1}},
                   {},
                   2,
                   0,
                   10,
                   "Double-click 2 civilization tiles to discard."},
        EffectCase{"UnrestNoCivilization",
                   "V",
                   {{kGod, 2}, {kPyramid, 1}},
                   {},
                   0,
                   0,
                   12,
                   "You may pass your turn or use another God."},
        EffectCase{"EarthquakeOneMonument",
                   "W",
                   {{kGod, 2}, {kPalace, 1}},
                   {},
                   0,
                   1,
                   10,
                   "Double-click 1 monuments to discard."},
        EffectCase{
            "FuneralOnePharaoh", "T", {{kGod, 2}, {kPharaoh, 1}}, {{kPharaoh, 0}}, 0, 0, 12, ""},
        EffectCase{
            "FuneralThreePharaohs", "T", {{kGod, 2}, {kPharaoh, 3}}, {{kPharaoh, 1}}, 0, 0, 12, ""},
        EffectCase{"DroughtFloodAndNile",
                   "U",
                   {{kGod, 2}, {kFlood, 1}, {kNile, 1}},
                   {{kFlood, 0}, {kNile, 0}},
                   0,
                   0,
                   12,
                   ""},
        EffectCase{"DroughtNilesOnly", "U", {{kGod, 2}, {kNile, 3}}, {{kNile, 1}}, 0, 0, 12, ""},
        EffectCase{"Flood", "D", {{kGod, 2}, {kFlood, 1}}, {{kFlood, 2}, {kGod, 1}}, 0, 0, 12, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GodExchange, DisasterShowsItsOwnPicture) {
    // Slots 2 to 5 each show a disaster picture numbered slot minus 1, that is 1 to 4, and each
    // new choice replaces the previous one.
    GodGame t("BTUVW", {{kGod, 1}});
    t.Start();
    for (int slot = 2; slot <= 5; ++slot) {
        t.Choose(slot);
        EXPECT_EQ(t.g.board.TileToGod.picture, (Picture{Pic::Disaster, slot - 1}));
    }
}

TEST(GodExchange, RefusedGodOnTheBlock) {
    GodGame t("BE", {{kGod, 2}});
    t.Start();
    t.Choose(2);
    // Choosing the God on the block brings up one message box titled Ujo and leaves no pick, so
    // the state stays 7.
    ASSERT_EQ(t.ports.boxes.size(), 1u);
    EXPECT_EQ(t.ports.boxes[0].text, "You may not take a God tile with another God tile.");
    EXPECT_EQ(t.ports.boxes[0].title, "Ujo");
    EXPECT_EQ(t.g.GodPick, 0);
    EXPECT_EQ(t.g.GameState, 7);
    t.Confirm();  // still disabled
    EXPECT_EQ(t.g.GameState, 7);

    // A refusal after a choice leaves "Confirm Exchange" on the button; confirming it takes
    // nothing.
    t.Choose(1);
    ASSERT_EQ(t.g.GameState, 8);
    // A refused choice after a valid one clears the pick but keeps state 8, so Confirm then takes
    // nothing.
    t.Choose(2);
    EXPECT_EQ(t.g.GodPick, 0);
    EXPECT_EQ(t.g.board.confirm.caption, "Confirm Exchange");
    t.Confirm();
    EXPECT_EQ(t.g.Block, "BE");
    EXPECT_EQ(t.g.Tiles(kGod, 1), 2);
    EXPECT_EQ(t.g.GameState, 8);
    EXPECT_EQ(t.ExchangeLines(), 0);
}

TEST(GodExchange, CancelReturnsToTheTurn) {
    // Cancel is tried from both state 7 and state 8, and each time returns to state 1 with the
    // block and the God untouched.
    for (int state : {7, 8}) {
        GodGame t("BN", {{kGod, 1}});
        t.Start();
        if (state == 8) t.Choose(1);
        ASSERT_EQ(t.g.GameState, state);
        ClickControl(t.g, "button1");
        EXPECT_EQ(t.g.GameState, 1) << state;
        EXPECT_EQ(t.g.GodPick, 0);
        EXPECT_EQ(t.g.board.button1.caption, "Draw");
        EXPECT_EQ(
            t.g.board.status.caption,
            "You may choose to draw a tile, call Ujo, or double-click your God tile to use it.");
        EXPECT_EQ(t.g.Block, "BN");
        EXPECT_EQ(t.g.Tiles(kGod, 1), 1);
    }
}

// The start is refused with an empty block or with no God. ClickTile is used for the no-God case
// because the God's picture is hidden. After Draw has been clicked (state 2) the start is still
// allowed, and Confirm's caption goes back to plain "Confirm".
TEST(GodExchange, StartNeedsAGodAndABlockAndTheRightState) {
    GodGame empty("", {{kGod, 1}});
    empty.Start();
    EXPECT_EQ(empty.g.GameState, 1);

    GodGame none("BN", {{kPharaoh, 1}});
    ClickTile(none.g, kGod);  // the picture is hidden; the rule refuses as well
    EXPECT_EQ(none.g.GameState, 1);

    GodGame drawing("BN", {{kGod, 1}});
    ClickControl(drawing.g, "button1");
    ASSERT_EQ(drawing.g.GameState, 2);
    drawing.Start();  // may still change his mind in state 2
    EXPECT_EQ(drawing.g.GameState, 7);
    EXPECT_EQ(drawing.g.board.confirm.caption, "Confirm");
}

}  // namespace
}  // namespace ujo
