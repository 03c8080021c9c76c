/*
 * Drives the human's side of a turn through SetGameState and the click and key handlers, and
 * checks the board widgets each state shows. HumanTurn builds a three-player game with player 1 to
 * move. Each test then sets fields such as Block, GameState or the bids directly and calls
 * SetGameState to lay out the board from them. It then compares captions, visibility and enabled
 * flags. Check compares only the fields an Expect sets, so each table row states just what it
 * tests. A handler's effect is read back from GameState, PendingChoice and the board.
 */
#include <gtest/gtest.h>

#include <optional>

// Each case names only what it checks.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "game/display.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

// A three-player game with the human to move and a scene that tests adjust.
struct HumanTurn : TestGame {
    // The state is set by hand and then laid out by SetGameState, so the fixture starts in state 1
    // with the widgets the first table row expects.
    HumanTurn() : TestGame(1) {
        StartGame(g, 3);
        g.CurPlayer = 1;
        g.GameState = 1;
        SetGameState(g);
    }
};

// Every field left empty is skipped by Check, and the designated initializers in the rows fill
// only what each row names; this is why the missing-field warning is silenced.
struct Expect {
    std::optional<const char*> b1Caption;
    std::optional<bool> b1Enabled, b2Visible, b2Enabled;
    std::optional<const char*> confirmCaption;
    std::optional<bool> confirmEnabled, confirmVisible, continueVisible, hint;
    std::optional<Color> buttonBox;
    std::optional<const char*> status;
};

// Compares each expectation that is set against its widget on g.board, so an empty Expect passes
// on any board.
void Check(const Game& g, const Expect& e) {
    const Board& b = g.board;
    if (e.b1Caption) {
        EXPECT_EQ(b.button1.caption, *e.b1Caption);
    }
    if (e.b1Enabled) {
        EXPECT_EQ(b.button1.enabled, *e.b1Enabled);
    }
    if (e.b2Visible) {
        EXPECT_EQ(b.button2.visible, *e.b2Visible);
    }
    if (e.b2Enabled) {
        EXPECT_EQ(b.button2.enabled, *e.b2Enabled);
    }
    if (e.confirmCaption) {
        EXPECT_EQ(b.confirm.caption, *e.confirmCaption);
    }
    if (e.confirmEnabled) {
        EXPECT_EQ(b.confirm.enabled, *e.confirmEnabled);
    }
    if (e.confirmVisible) {
        EXPECT_EQ(b.confirm.visible, *e.confirmVisible);
    }
    if (e.continueVisible) {
        EXPECT_EQ(b.continue_.visible, *e.continueVisible);
    }
    if (e.hint) {
        EXPECT_EQ(b.menu.hint.enabled, *e.hint);
    }
    if (e.buttonBox) {
        EXPECT_EQ(b.ButtonBox.fill, *e.buttonBox);
    }
    if (e.status) {
        EXPECT_EQ(b.status.caption, *e.status);
    }
}

TEST(StateTable, EnteringEachState) {
    struct Case {
        const char* name;
        int state;
        const char* block;
        // The number of God tiles held by player 1, the human.
        int gods;
        Expect expect;
    };
    // For state 1, an eight-tile block disables Draw and leaves only Call Ujo. A God adds the
    // double-click option only when the block holds tiles: the empty-block row with two Gods shows
    // the plain sentence.
    const Case cases[] = {
        {"1 empty block",
         1,
         "",
         0,
         {.b1Caption = "Draw",
          .b1Enabled = true,
          .b2Visible = true,
          .b2Enabled = true,
          .confirmCaption = "Confirm",
          .confirmEnabled = false,
          .confirmVisible = true,
          .continueVisible = false,
          .hint = true,
          .buttonBox = kLightYellow,
          .status = "You may choose to draw a tile or call Ujo."}},
        {"1 with a God",
         1,
         "BC",
         1,
         {.status = "You may choose to draw a tile, call Ujo, or double-click your God tile to "
                    "use it."}},
        {"1 God, empty block", 1, "", 2, {.status = "You may choose to draw a tile or call Ujo."}},
        {"1 full block", 1, "BCDEFGHI", 0, {.b1Enabled = false, .status = "You must call Ujo."}},
        {"1 full block, God",
         1,
         "BCDEFGHI",
         1,
         {.b1Enabled = false,
          .status = "You may choose to call Ujo or double-click your God tile to use it."}},
        {"2", 2, "B", 0, {.confirmEnabled = true, .confirmVisible = true}},
        {"3", 3, "B", 0, {.continueVisible = true, .hint = false, .buttonBox = kLightYellow}},
        {"4",
         4,
         "B",
         0,
         {.b1Caption = "Pass",
          .b1Enabled = true,
          .b2Visible = false,
          .confirmVisible = false,
          .continueVisible = false,
          .hint = true,
          .buttonBox = kLightRed}},
        {"5",
         5,
         "B",
         0,
         {.b1Caption = "Cancel",
          .b1Enabled = true,
          .confirmEnabled = true,
          .confirmVisible = true}},
        {"6", 6, "B", 0, {.continueVisible = true, .hint = false}},
        {"7",
         7,
         "B",
         1,
         {.b1Caption = "Cancel",
          .b1Enabled = true,
          .b2Visible = false,
          .confirmCaption = "Confirm",
          .confirmEnabled = false,
          .status = "Double-click tile to exchange for God tile."}},
        {"8",
         8,
         "B",
         1,
         {.confirmCaption = "Confirm Exchange", .confirmEnabled = true, .confirmVisible = true}},
        {"9", 9, "B", 0, {.continueVisible = true, .hint = false, .buttonBox = kLightYellow}},
        {"10",
         10,
         "B",
         0,
         {.b1Enabled = false,
          .b2Enabled = false,
          .confirmCaption = "Confirm discard",
          .confirmEnabled = true,
          .confirmVisible = true,
          .hint = false}},
        {"12",
         12,
         "B",
         1,
         {.b1Caption = "Pass",
          .b1Enabled = true,
          .b2Visible = true,
          .b2Enabled = false,
          .confirmCaption = "Confirm",
          .confirmEnabled = false,
          .status = "You may pass your turn or use another God."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row, so no widget state carries over from the row before.
        HumanTurn t;
        t.g.Block = c.block;
        t.g.Tiles(kGod, 1) = static_cast<int16>(c.gods);
        t.g.GameState = static_cast<int16>(c.state);
        SetGameState(t.g);
        Check(t.g, c.expect);
    }
}

TEST(StateTable, StateOneShowsTheBagAndHidesEmptyBlockSlots) {
    HumanTurn t;
    // With 150 tiles left in the bag, Draw's tooltip reads "Tiles in Bag: 150".
    t.g.Bag.resize(150);
    t.g.Block = "BC";
    // All eight block slots are made visible first, so the checks below show that SetGameState
    // hides the slots past the block's two tiles.
    for (int i = 1; i <= 8; ++i) t.g.board.BlockImages(i).visible = true;
    // The marker is moved to player 3's place, which shows that entering the state moves it back
    // to the current player, 1.
    t.g.board.TurnMarker.top = TurnMarkerTop(3);
    SetGameState(t.g);
    EXPECT_EQ(t.g.board.button1.tooltip, "Tiles in Bag: 150");
    EXPECT_TRUE(t.g.board.BlockImages(2).visible);
    EXPECT_FALSE(t.g.board.BlockImages(3).visible);
    EXPECT_EQ(t.g.board.TurnMarker.top, TurnMarkerTop(1));
}

TEST(StateTable, StateFourShowsTheHighBidOfThoseBefore) {
    HumanTurn t;
    Game& g = t.g;
    g.CurPlayer = 1;
    // Players 2 and 3 bid 7 and 9, and the higher bid, 9, is the one shown with its bidder's name.
    g.Bid(2) = 7;
    g.Bid(3) = 9;
    SetStatus(g, "Doris has called Ujo.");
    g.GameState = 4;
    SetGameState(g);
    EXPECT_EQ(g.board.highbidinfo.caption, "High: Bob");
    EXPECT_EQ(g.board.SunNumbers(0).caption, "9");
    EXPECT_TRUE(g.board.button1.enabled);
    EXPECT_EQ(g.board.status.caption, "Doris has called Ujo.  Double-click Sun tile to bid.");
    // Entering again does not append the sentence twice.
    SetGameState(g);
    EXPECT_EQ(g.board.status.caption, "Doris has called Ujo.  Double-click Sun tile to bid.");
}

TEST(StateTable, VoluntaryCallerWhomAllPassedCannotPass) {
    struct Case {
        // opener becomes CurPlayer and bid2 becomes player 2's bid.
        int opener, bid2;
        int16 voluntary;
        bool passEnabled;
    };
    const Case cases[] = {
        {1, 0, kTrue, false}, {1, 5, kTrue, true}, {1, 0, kFalse, true}, {2, 0, kTrue, true}};
    for (const Case& c : cases) {
        HumanTurn t;
        t.g.CurPlayer = static_cast<int16>(c.opener);
        t.g.Bid(2) = static_cast<int16>(c.bid2);
        t.g.VoluntaryCall = c.voluntary;
        t.g.GameState = 4;
        SetGameState(t.g);
        EXPECT_EQ(t.g.board.button1.enabled, c.passEnabled) << c.opener << " " << c.bid2;
    }
}

TEST(StateTable, StateElevenAndTheEndOfTheGame) {
    HumanTurn t;
    t.g.Epoch = 1;
    t.g.GameState = 11;
    SetGameState(t.g);
    // In state 11 the Continue button names the next epoch, so the end of epoch 1 gives "Epoch 2".
    EXPECT_EQ(t.g.board.continue_.caption, "Epoch 2");
    EXPECT_EQ(t.g.board.status.caption, "Epoch 1 has ended.");
    EXPECT_EQ(t.g.GameState, 11);

    SetStatus(t.g, "Anna is the winner!");
    // With Epoch 3 the same state ends the game: SetGameState moves to state 13 with CurPlayer 0
    // and keeps the status that was set just before.
    t.g.Epoch = 3;
    SetGameState(t.g);
    EXPECT_EQ(t.g.GameState, 13);
    EXPECT_EQ(t.g.CurPlayer, 0);
    EXPECT_EQ(t.g.board.continue_.caption, "Show History");
    EXPECT_EQ(t.g.board.status.caption, "Anna is the winner!");
    // In state 13 each Continue opens the history window and the state does not change, so two
    // clicks show it twice.
    continue_Click(t.g);
    continue_Click(t.g);
    EXPECT_EQ(t.ports.historyShown, 2);
    EXPECT_EQ(t.g.GameState, 13);
}

TEST(Buttons, ClicksByState) {
    struct Case {
        int state;
        void (*press)(Game&);
        int nextState;
        const char* confirm;  // nullptr: not checked
    };
    // Rows whose nextState equals their state are clicks that change nothing there. From state 2
    // either button stays in state 2 and switches the confirm caption. State 5's Cancel returns to
    // state 4, and state 7's Cancel returns to state 1.
    const Case cases[] = {
        {1, button1_Click, 2, "Confirm Draw Tile"},
        {2, button1_Click, 2, "Confirm Draw Tile"},
        {1, button2_Click, 2, "Confirm Call Ujo"},
        {2, button2_Click, 2, "Confirm Call Ujo"},
        {4, button1_Click, 5, "Confirm Pass"},
        {5, button1_Click, 4, nullptr},
        {7, button1_Click, 1, nullptr},
        {3, button1_Click, 3, nullptr},
        {4, button2_Click, 4, nullptr},
        {6, button2_Click, 6, nullptr},
        {3, confirm_Click, 3, nullptr},
        {1, continue_Click, 1, nullptr},
    };
    for (const Case& c : cases) {
        HumanTurn t;
        // A one-tile block keeps Draw enabled in state 1, unlike a full block.
        t.g.Block = "B";
        t.g.GameState = static_cast<int16>(c.state);
        SetGameState(t.g);
        c.press(t.g);
        EXPECT_EQ(t.g.GameState, c.nextState) << "state " << c.state;
        if (c.confirm) {
            EXPECT_EQ(t.g.board.confirm.caption, c.confirm) << "state " << c.state;
        }
    }
}

TEST(Buttons, CancelInStateEightDropsTheChoice) {
    HumanTurn t;
    t.g.GodPick = 12;
    // State 8 is entered without SetGameState, and Cancel must still clear GodPick and return to
    // state 1.
    t.g.GameState = 8;
    button1_Click(t.g);
    EXPECT_EQ(t.g.GodPick, 0);
    EXPECT_EQ(t.g.GameState, 1);
}

TEST(Buttons, PassAfterAnExchangeAsksForConfirm) {
    HumanTurn t;
    t.g.GameState = 12;
    SetGameState(t.g);
    // Pass in state 12 does not end the turn at once: the state stays 12 with Pass pending and the
    // confirm button enabled.
    button1_Click(t.g);
    EXPECT_EQ(t.g.GameState, 12);
    EXPECT_EQ(t.g.PendingChoice, Choice::Pass);
    EXPECT_EQ(t.g.board.confirm.caption, "Confirm Pass");
    EXPECT_TRUE(t.g.board.confirm.enabled);
    EXPECT_TRUE(t.g.board.button2.visible);
    EXPECT_EQ(t.g.board.status.caption, "Press confirm to complete your turn.");
}

TEST(Buttons, RecordingTheHumansBidMarksHisSun) {
    HumanTurn t;
    Game& g = t.g;
    // The sun in slot 3 of player 1, so its number's red mark is read from SunNumbers(SNums(1,
    // 3)).
    const int sun = g.Suns(3, 1);
    SetPendingChoice(g, Choice::Bid, sun);
    RecordHumanBid(g);
    EXPECT_EQ(g.Bid(1), sun);
    EXPECT_EQ(g.board.SunNumbers(SNums(1, 3)).fore, kRed);
    // Recording a pass overwrites the earlier bid with 0.
    SetPendingChoice(g, Choice::Pass);
    RecordHumanBid(g);
    EXPECT_EQ(g.Bid(1), 0);
}

TEST(PassTurn, SkipsPlayersWithoutFaceUpSuns) {
    HumanTurn t;
    Game& g = t.g;
    g.CurPlayer = 2;
    // Negative values turn all four of player 3's suns face down, which leaves player 3 none to
    // play.
    for (int s = 1; s <= 4; ++s) g.Suns(s, 3) = static_cast<int16>(-s);
    PassTurn(g);
    // From player 2 the turn skips player 3 and wraps round to player 1 in this three-player game.
    EXPECT_EQ(g.CurPlayer, 1);
    EXPECT_EQ(g.GameState, 1);
}

TEST(Keys, EscapeCallsUjoOnlyWhereCallUjoActs) {
    HumanTurn t;
    // In state 1 Escape acts as Call Ujo and enters state 2 with its confirm caption.
    KeyPress(t.g, "Escape");
    EXPECT_EQ(t.g.GameState, 2);
    EXPECT_EQ(t.g.board.confirm.caption, "Confirm Call Ujo");
    t.g.GameState = 4;
    SetGameState(t.g);  // hides Call Ujo
    KeyPress(t.g, "Escape");
    EXPECT_EQ(t.g.GameState, 4);
    // KeyPress reports false for F2.
    EXPECT_FALSE(KeyPress(t.g, "F2"));
}

}  // namespace
}  // namespace ujo
