/*
 * Tests CalculateScores on RulesGame positions built by hand. It checks the exact history text of
 * an epoch section, the line and points of each scoring rule for player 1, the floor at zero, and
 * final scoring with its sun-total bonuses and tie break. PlayerBlock cuts one player's rule lines
 * out of the last scored section, so a case can compare just those lines.
 */
#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace ujo {
namespace {

using testing::RulesGame;

// The history lines of one player's block in the last scored section.
std::string PlayerBlock(const Game& g, int p) {
    // A player's block begins with a line holding only his name and a colon.
    const std::string head = "\r\n" + g.board.pName(p).caption + ":\r\n";
    // Searching from the back finds the block in the most recent section.
    const std::size_t at = g.History.rfind(head);
    if (at == std::string::npos) return "";
    const std::size_t from = at + head.size();
    // The block ends at the blank line before "Total Score". Adding 2 keeps the CR LF of the last
    // rule line, so a block of two rules reads "a\r\nb\r\n".
    const std::size_t end = g.History.find("\r\n\r\n", from);
    return g.History.substr(from, end - from + 2);
}

TEST(Scoring, EpochSectionLayout) {
    RulesGame t(3);
    Game& g = t.g;
    // Clearing the history lets the whole text be compared, with nothing left from setup.
    g.History.clear();
    g.Tiles(kPharaoh, 1) = 2;
    g.Tiles(kAstronomy, 2) = 1;
    CalculateScores(g, 1);
    const std::string& n1 = g.board.pName(1).caption;
    const std::string& n2 = g.board.pName(2).caption;
    const std::string& n3 = g.board.pName(3).caption;
    // The totals imply each player began at 10. Player 1 gets +5 −5 = 0 and stays at 10. Player 2
    // holds Astronomy, so only −2 gives 8. Player 3 gets −2 −5 = −7 and ends at 3.
    EXPECT_EQ(g.History,
              "Epoch 1\r\n\r\n" + n1 +
                  ":\r\n5 points for the most Pharaohs (2)\r\n-5 points for missing a "
                  "Civilization\r\n\r\nTotal Score: 10\r\n\r\n" +
                  n2 + ":\r\n-2 points for the fewest Pharaohs (0)\r\n\r\nTotal Score: 8\r\n\r\n" +
                  n3 +
                  ":\r\n-2 points for the fewest Pharaohs (0)\r\n-5 points for missing a "
                  "Civilization\r\n\r\nTotal Score: 3\r\n\r\n--------------------\r\n");
    EXPECT_EQ(g.ScoreChange(2), -2);
    EXPECT_EQ(g.ScoreChange(3), -7);
}

TEST(Scoring, RuleLines) {
    struct Case {
        const char* name;
        int epoch;
        std::vector<std::pair<int, int>> tiles;  // (type, count) for player 1
        std::string lines;                       // player 1's rule lines
        int score;
    };
    // With no Pharaohs held anywhere, all players tie at 0, so player 1 gets both the most and the
    // fewest line (+5 −2).
    const std::string pharaohs =
        "5 points for the most Pharaohs (0)\r\n-2 points for the fewest Pharaohs (0)\r\n";
    const std::string noCiv = "-5 points for missing a Civilization\r\n";
    const std::string set3 = "5 points for a set of 3 different Civilizations\r\n";
    const std::vector<std::pair<int, int>> civ3 = {{kArt, 1}, {kWriting, 1}, {kReligion, 1}};
    // Adding three different Civilizations gives the baseline 10 + 3 + 5 = 18. Each case's extra
    // points are then its own rule: 5 Niles and 2 Floods give 18 + 5 + 2 = 25.
    auto with = [&](std::vector<std::pair<int, int>> a) {
        a.insert(a.end(), civ3.begin(), civ3.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"no Pharaohs anywhere", 1, civ3, pharaohs + set3, 18},
        {"Niles without a Flood", 1, with({{kNile, 3}}), pharaohs + set3, 18},
        {"5 Niles 2 Floods", 1, with({{kNile, 5}, {kFlood, 2}}),
         pharaohs + "5 points for 5 Niles\r\n2 points for 2 Floods\r\n" + set3, 25},
        {"1 Nile 1 Flood", 1, with({{kNile, 1}, {kFlood, 1}}),
         pharaohs + "1 points for 1 Nile\r\n1 points for 1 Flood\r\n" + set3, 20},
        {"a Flood without Niles", 1, with({{kFlood, 1}}),
         pharaohs + "1 points for 1 Flood\r\n" + set3, 19},
        {"Gods and Gold", 1, with({{kGod, 2}, {kGold, 1}}),
         pharaohs + "4 points for 2 Gods\r\n" + set3 + "3 points for 1 Gold\r\n", 25},
        {"one God, two Golds", 1, with({{kGod, 1}, {kGold, 2}}),
         pharaohs + "2 points for 1 God\r\n" + set3 + "6 points for 2 Golds\r\n", 26},
        {"two civilization kinds", 1, {{kArt, 2}, {kWriting, 1}}, pharaohs, 13},
        {"five civilization kinds",
         1,
         {{kAstronomy, 1}, {kArt, 1}, {kAgriculture, 1}, {kWriting, 1}, {kReligion, 1}},
         pharaohs + "15 points for a set of 5 different Civilizations\r\n",
         28},
        {"monuments only score at the end", 1, with({{kSphinx, 4}}), pharaohs + set3, 18},
        {"a set of four and five kinds", 3,
         with({{kSphinx, 4}, {kObelisk, 1}, {kPalace, 1}, {kTemple, 1}, {kStatues, 1}}),
         pharaohs + set3 +
             "10 points for a set of 4 Sphinxes\r\n5 points for 5 different Monuments\r\n",
         33},
        {"one monument", 3, with({{kPyramid, 1}}),
         pharaohs + set3 + "1 point for 1 different Monument\r\n", 19},
        {"seven kinds", 3, with({{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}}),
         pharaohs + set3 + "10 points for 7 different Monuments\r\n", 28},
        {"eight kinds", 3,
         with({{11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}}),
         pharaohs + set3 + "15 points for 8 different Monuments\r\n", 33},
    };
    for (const Case& c : cases) {
        RulesGame t(3);
        Game& g = t.g;
        for (int p = 2; p <= 3; ++p) g.Tiles(kArt, p) = 1;
        // Equal sun totals in the final epoch: both sun-total lines for every player.
        t.SetSuns(1, {1, 2, 3, 4});
        t.SetSuns(2, {1, 2, 3, 4});
        t.SetSuns(3, {1, 2, 3, 4});
        for (const auto& [type, n] : c.tiles) g.Tiles(type, 1) = static_cast<int16>(n);
        CalculateScores(g, c.epoch);
        std::string lines = c.lines;
        if (c.epoch == 3) {
            lines +=
                "5 points for the highest final Sun total (10)\r\n-5 points for the lowest final "
                "Sun total (10)\r\n";
        }
        EXPECT_EQ(PlayerBlock(g, 1), lines) << c.name;
        EXPECT_EQ(g.Score(1), c.score) << c.name;
    }
}

TEST(Scoring, AScoreBelowZeroIsKeptAtZero) {
    RulesGame t(3);
    Game& g = t.g;
    // Player 2 has no Pharaohs and no Civilization, so the rules give −2 −5 = −7. Starting from 1,
    // this would reach −6.
    g.Score(2) = 1;
    g.Tiles(kPharaoh, 1) = 1;
    g.Tiles(kPharaoh, 3) = 1;
    CalculateScores(g, 1);
    EXPECT_EQ(g.Score(2), 0);
    // ScoreChange records the change actually made, from 1 to 0, not the −7 of the rules.
    EXPECT_EQ(g.ScoreChange(2), -1);
    EXPECT_NE(g.History.find("Total Score: 0\r\n"), std::string::npos);
}

TEST(Scoring, FinalScoringNamesTheWinnerAndBreaksATieByTheHighestSun) {
    RulesGame t(3);
    Game& g = t.g;
    // A face-down sun is stored negative, but it counts by its absolute value: 13 + 2 + 5 + 8 =
    // 28.
    t.SetSuns(1, {-13, 2, 5, 8});  // highest single sun, face down
    t.SetSuns(2, {3, 6, 9, 12});
    t.SetSuns(3, {4, 7, 10, 11});
    g.Score(1) = 20;
    g.Score(2) = 20;
    g.Score(3) = 5;
    CalculateScores(g, 3);
    // No Pharaohs (+3), no civilizations (-5); sun totals 28, 30, 32: the lowest -5, the highest
    // +5.
    EXPECT_EQ(g.Score(1), 20 - 5 + 3 - 5);
    EXPECT_EQ(g.Score(2), 20 - 5 + 3);
    EXPECT_EQ(g.Score(3), 5 + 3 - 5 + 5);

    // A tie for the win: the holder of the highest single sun (a face-down 13) is named.
    RulesGame u(3);
    Game& h = u.g;
    u.SetSuns(1, {-13, 2, 5, 8});
    u.SetSuns(2, {3, 6, 9, 12});
    // Totals here are 28, 30 and 22. Player 3's 22 takes the −5, and player 1 gets +3 with his
    // single Art: 30 + 3 = 33.
    u.SetSuns(3, {1, 4, 7, 10});
    h.Score(1) = 30;
    h.Score(2) = 25;  // player 2 gains 5 for the highest sun total (30): both end on 33
    h.Tiles(kArt, 1) = 1;
    h.Tiles(kArt, 2) = 1;
    CalculateScores(h, 3);
    ASSERT_EQ(h.Score(1), h.Score(2));
    // Both players reach 33, and player 1's 13 beats player 2's highest sun of 12, so player 1 is
    // named.
    const std::string winner = h.PlayerName(1) + " is the winner!";
    EXPECT_EQ(h.board.status.caption, winner);
    // The winner line is the last text in the history.
    EXPECT_EQ(h.History.substr(h.History.size() - winner.size()), winner);
    EXPECT_NE(h.History.find("Final Score:"), std::string::npos);
    // Final scoring leaves player 2's score label visible.
    EXPECT_TRUE(h.board.pScore(2).visible);
}

}  // namespace
}  // namespace ujo
