/*
 * Drives the Options and File menu items through MenuClick and checks the checked marks, the
 * board's visibility and captions, the difficulty and what the recording ports saw. Most tests
 * start a game first, then set GameState and Epoch directly to reach the between-epochs and
 * end-of-game branches of a toggle. The last test builds its own Game, with ports that script the
 * input box and count window closes.
 */
#include <gtest/gtest.h>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

TEST(Options, BeforeTheFirstGameOnlyTheMarksChange) {
    TestGame t;
    // The whole Board is copied and only its menu is taken from the result, so the equality proves
    // that before any game the three clicks change nothing but their marks; one click each also
    // shows ShowFDSuns and ShowScores start checked and ShowShadow unchecked.
    const Board before = t.g.board;
    MenuClick(t.g, "ShowFDSuns");
    MenuClick(t.g, "ShowScores");
    MenuClick(t.g, "ShowShadow");
    EXPECT_FALSE(t.g.board.menu.ShowFDSuns.checked);
    EXPECT_FALSE(t.g.board.menu.ShowScores.checked);
    EXPECT_TRUE(t.g.board.menu.ShowShadow.checked);
    Board expected = before;
    expected.menu = t.g.board.menu;
    EXPECT_EQ(t.g.board, expected);
}

TEST(Options, DisplayScoresDuringAndAfterTheGame) {
    TestGame t;
    Game& g = t.g;
    StartGame(g, 3);
    // A total of 17 and a change of -2 give captions that cannot be confused, "17" against "[-2]".
    g.Score(2) = 17;
    g.ScoreChange(2) = -2;
    MenuClick(g, "ShowScores");  // off during play: hidden at once
    EXPECT_FALSE(g.board.pScore(2).visible);
    g.GameState = 11;
    g.Epoch = 1;
    MenuClick(g, "ShowScores");  // on between epochs: the total
    EXPECT_TRUE(g.board.pScore(2).visible);
    EXPECT_EQ(g.board.pScore(2).caption, "17");
    MenuClick(g, "ShowScores");  // off between epochs: the change, visibility kept
    EXPECT_TRUE(g.board.pScore(2).visible);
    EXPECT_EQ(g.board.pScore(2).caption, "[-2]");
    g.GameState = 13;
    g.Epoch = 3;
    // Hidden by hand so that only the two clicks below can show it again; after them the option is
    // back where it was, so either setting shows the totals.
    g.board.pScore(2).visible = false;
    MenuClick(g, "ShowScores");
    MenuClick(g, "ShowScores");  // after the game the totals show either way
    EXPECT_TRUE(g.board.pScore(2).visible);
    EXPECT_EQ(g.board.pScore(2).caption, "17");
}

TEST(Options, FaceDownSunsOfComputerPlayers) {
    TestGame t;
    Game& g = t.g;
    StartGame(g, 3);
    g.GameState = 4;
    // Suns takes (slot, player) while SNums takes (player, slot), so the -1 makes player 2's first
    // sun face down, shown at SNums(2, 1); the human's negative sun stays visible.
    g.Suns(1, 2) = -1;
    g.Suns(1, 1) = -4;
    MenuClick(g, "ShowFDSuns");
    EXPECT_FALSE(g.board.SunNumbers(SNums(2, 1)).visible);
    EXPECT_TRUE(g.board.SunNumbers(SNums(2, 2)).visible);  // face up: untouched
    EXPECT_TRUE(g.board.SunNumbers(SNums(1, 1)).visible);  // the human's: untouched
    g.GameState = 13;
    MenuClick(g, "ShowFDSuns");
    MenuClick(g, "ShowFDSuns");
    EXPECT_TRUE(g.board.SunNumbers(SNums(2, 1)).visible);
}

TEST(Options, EasyModeShadowAndDisabledItems) {
    TestGame t;
    Game& g = t.g;
    MenuClick(g, "EasyMode");
    EXPECT_EQ(g.Difficulty, 0.55f);
    MenuClick(g, "EasyMode");
    EXPECT_EQ(g.Difficulty, 1.0f);
    StartGame(g, 4);
    MenuClick(g, "ShowShadow");
    EXPECT_TRUE(g.board.ShadowBack.visible);
    MenuClick(g, "ShowShadow");
    EXPECT_FALSE(g.board.ShadowBack.visible);
    EXPECT_FALSE(MenuClick(g, "noSuchItem"));
    // A disabled item is ignored: the four-player game stays rather than a three-player one
    // starting.
    g.board.menu.new3PG.enabled = false;
    const int players = g.NumPlayers;
    MenuClick(g, "new3PG");
    EXPECT_EQ(g.NumPlayers, players);
}

TEST(Options, ShowHistoryWhileAGameRunsWithScoresDisplayed) {
    TestGame t;
    Game& g = t.g;
    // historyShown counts how often the recording ports opened the history window.
    auto offered = [&] { return g.board.menu.ShowHistory.enabled; };
    EXPECT_FALSE(offered());
    MenuClick(g, "ShowHistory");  // disabled: nothing opens
    EXPECT_EQ(t.ports.historyShown, 0);
    StartGame(g, 4);
    EXPECT_TRUE(offered());
    MenuClick(g, "ShowHistory");
    EXPECT_EQ(t.ports.historyShown, 1);
    MenuClick(g, "ShowScores");  // the history would show the totals the option hides
    EXPECT_FALSE(offered());
    MenuClick(g, "ShowHistory");
    EXPECT_EQ(t.ports.historyShown, 1);
    MenuClick(g, "ShowScores");
    EXPECT_TRUE(offered());
    // Once the game is over the item stays disabled through two toggles, and a new game begun with
    // scores hidden keeps it so.
    ASSERT_TRUE(AutoplayGame(g));
    EXPECT_FALSE(offered());  // over: Continue shows it
    MenuClick(g, "ShowScores");
    MenuClick(g, "ShowScores");
    EXPECT_FALSE(offered());
    MenuClick(g, "ShowScores");
    StartGame(g, 3);  // a new game with the scores hidden
    EXPECT_FALSE(offered());
}

TEST(Options, ExitAndPlayerName) {
    struct NamePorts : testing::RecordingPorts {
        std::optional<std::string> reply;
        int closed = 0;
        std::optional<std::string> InputBox(const std::string&, const std::string&,
                                            const std::string&) override {
            return reply;
        }
        void CloseMainWindow() override { ++closed; }
    };
    NamePorts ports;
    Game g;
    g.ports = &ports;
    g.seats = &BuiltInPlayers();
    StartUp(g, nullptr, 1);
    // The confirmation answers are used in turn: the first exit is declined and the second
    // accepted, closing the window once.
    ports.answers = {false, true};
    MenuClick(g, "mnuExit");
    EXPECT_EQ(ports.closed, 0);
    MenuClick(g, "mnuExit");
    EXPECT_EQ(ports.closed, 1);
    EXPECT_EQ(ports.boxes.back().text, "Are you sure you wish to exit?");
    // An empty reply keeps the start-up name; a non-empty one replaces the stored name and its
    // label.
    ports.reply = "";
    MenuClick(g, "changeName");
    EXPECT_EQ(g.PlayerName(1), "Doris");
    ports.reply = "Zoe";
    MenuClick(g, "changeName");
    EXPECT_EQ(g.PlayerName(1), "Zoe");
    EXPECT_EQ(g.board.pName(1).caption, "Zoe");
}

}  // namespace
}  // namespace ujo
