#include <gtest/gtest.h>

#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

TEST(Settings, DefaultsWithoutAFile) {
    TestGame t;
    EXPECT_EQ(t.g.PlayerName(1), "Doris");
    EXPECT_EQ(t.g.Difficulty, 1.0f);
    EXPECT_EQ(SettingsText(t.g),
              "name=Doris\r\nShowSuns\r\nShowScores\r\nHideShadow\r\nNormalMode\r\nContinue\r\n"
              "Confirm\r\nPlayers: 0\r\n");
}

TEST(Settings, ReadAndWriteRoundTrip) {
    testing::RecordingPorts ports;
    Game g;
    g.ports = &ports;
    const std::string text =
        "name=Zoe, the "
        "Great\r\nHideSuns\r\nHideScores\r\nShowShadow\r\nEasyMode\r\nSkipContinue\r\n"
        "SkipConfirm\r\nPlayers: 4\r\n";
    StartUp(g, &text, 1);
    EXPECT_EQ(g.PlayerName(1), "Zoe, the Great");
    EXPECT_EQ(g.board.pName(1).caption, "Zoe, the Great");
    EXPECT_FALSE(g.board.menu.ShowFDSuns.checked);
    EXPECT_FALSE(g.board.menu.ShowScores.checked);
    EXPECT_TRUE(g.board.menu.ShowShadow.checked);
    EXPECT_TRUE(g.board.menu.EasyMode.checked);
    EXPECT_TRUE(g.board.menu.SkipContinue.checked);
    EXPECT_TRUE(g.board.menu.SkipConfirm.checked);
    EXPECT_EQ(g.NetPlayers, 4);
    EXPECT_EQ(g.Difficulty, 0.55f);
    EXPECT_EQ(SettingsText(g), text);
}

TEST(Settings, ItemsAndOddLines) {
    struct Case {
        const char* text;
        const char* name;
        bool easy, scores;
        int players;
    };
    const Case cases[] = {
        // Items may share a line, separated by commas; leading blanks are dropped.
        {"name=Al\r\nEasyMode, HideScores\r\n", "Al", true, false, 0},
        // Later items override earlier ones; unknown items are ignored; case matters.
        {"EasyMode\r\nNormalMode\r\neasymode\r\nWhatever\r\n", "Doris", false, true, 0},
        // Only 3, 4 or 5 players load weights.
        {"Players: 7\r\n", "Doris", false, true, 0},
        {"Players:5\n", "Doris", false, true, 5},
        // A file written with bare line feeds, and one without a final line end.
        {"name=Bea\nHideScores", "Bea", false, false, 0},
        {"", "Doris", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing::RecordingPorts ports;
        Game g;
        g.ports = &ports;
        const std::string text = c.text;
        StartUp(g, &text, 1);
        EXPECT_EQ(g.PlayerName(1), c.name);
        EXPECT_EQ(g.board.menu.EasyMode.checked, c.easy);
        EXPECT_EQ(g.board.menu.ShowScores.checked, c.scores);
        EXPECT_EQ(g.NetPlayers, c.players);
    }
}

}  // namespace
}  // namespace ujo
