#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "ai/computer_players.h"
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
    g.seats = &BuiltInPlayers();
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
        g.seats = &BuiltInPlayers();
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

namespace ujo {
namespace {

// The one rule for a name, for the input box and the settings file alike.
TEST(PlayerName, CleaningRule) {
    const std::string longName(100, 'a');
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Zoe", "Zoe"},
        {"Smith, Jr.", "Smith, Jr."},
        // Line breaks and other control characters are removed, wherever they stand.
        {"Ann\r\nPlayers: 3", "AnnPlayers: 3"},
        {"A\tB\x7F"
         "C",
         "ABC"},
        {std::string("N\0ul", 4), "Nul"},
        {"L\xE2\x80\xA8S\xC2\x85", "LS"},  // U+2028 and NEL
        // Invalid UTF-8 becomes U+FFFD, one per broken piece; valid text stays as it was.
        {"Jos\xE9", "Jos\xEF\xBF\xBD"},
        {"\xC3\xA9l\xC3\xA8ve \xF0\x9F\x8E\xB2", "\xC3\xA9l\xC3\xA8ve \xF0\x9F\x8E\xB2"},
        {"\xE2\x82", "\xEF\xBF\xBD"},                              // a truncated character
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        // 64 characters at most, counted as characters, not bytes.
        {longName, std::string(64, 'a')},
        {[] {
             std::string s;
             for (int i = 0; i < 70; ++i) s += "\xC3\xA9";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 64; ++i) s += "\xC3\xA9";
             return s;
         }()},
        // Nothing left: no name given.
        {"\r\n\t", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        EXPECT_EQ(CleanPlayerName(c.in), c.out);
        EXPECT_EQ(CleanPlayerName(c.out), c.out);  // clean names stay as they are
    }
}

class AnsweringPorts : public testing::RecordingPorts {
  public:
    std::optional<std::string> answer;
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return answer;
    }
};

// A name pasted with a line break once came back as a settings line at the next start.
TEST(PlayerName, SetPlayerNameAppliesTheRuleAndTheFileKeepsItsLines) {
    struct Case {
        std::optional<std::string> answer;
        const char* name;
    };
    const Case cases[] = {
        {"Ann\r\nPlayers: 3", "AnnPlayers: 3"},
        {std::string(32767, 'x'), nullptr},  // the longest text the input box takes
        {"\n", "Doris"},                     // nothing left: the name stays
        {"", "Doris"},
        {std::nullopt, "Doris"},
    };
    for (const Case& c : cases) {
        AnsweringPorts ports;
        ports.answer = c.answer;
        Game g;
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, 1);
        MenuClick(g, "changeName");
        const std::string expected = c.name ? c.name : std::string(64, 'x');
        EXPECT_EQ(g.PlayerName(1), expected);
        EXPECT_EQ(g.board.pName(1).caption, expected);

        const std::string text = SettingsText(g);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
        Game again;
        again.ports = &ports;
        again.seats = &BuiltInPlayers();
        StartUp(again, &text, 1);
        EXPECT_EQ(again.PlayerName(1), expected);
        EXPECT_EQ(again.NetPlayers, 0);  // "Players: 3" in the name loaded nothing
    }
}

// Hostile and foreign settings files: byte-order marks, other line ends, huge names, empty names.
TEST(Settings, ForeignAndHostileFiles) {
    struct Case {
        std::string text;
        std::string name;
        bool easy;
        int players;
    };
    const std::string tail = "\r\nEasyMode\r\nPlayers: 4\r\n";
    const Case cases[] = {
        {"\xEF\xBB\xBFname=Bea\r\nEasyMode\r\n", "Bea", true, 0},
        {"name=Bea\rEasyMode\rPlayers: 4\r", "Bea", true, 4},
        {"name=Bea\nEasyMode\r\nPlayers: 4", "Bea", true, 4},
        {"name=Bea\r\r\nEasyMode\n\n", "Bea", true, 0},
        {"name=\r\nEasyMode\r\n", "Doris", true, 0},
        {"name=Zed\r\nname=\r\n", "Zed", false, 0},
        {std::string("name=B\0e\xFF", 9) + tail, "Be\xEF\xBF\xBD", true, 4},
        // A megabyte of name: only the first 64 characters count, and only the first
        // kSettingsMaxBytes bytes of the file are read at all.
        {"name=" + std::string(1 << 20, 'n') + tail, std::string(64, 'n'), false, 0},
        {"EasyMode\r\n" + std::string(kSettingsMaxBytes, ' ') + "\r\nNormalMode\r\n", "Doris", true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text.substr(0, 40)));
        testing::RecordingPorts ports;
        Game g;
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, &c.text, 1);
        EXPECT_EQ(g.PlayerName(1), c.name);
        EXPECT_EQ(g.board.pName(1).caption, c.name);
        EXPECT_EQ(g.board.menu.EasyMode.checked, c.easy);
        EXPECT_EQ(g.NetPlayers, c.players);
    }
}

}  // namespace
}  // namespace ujo
