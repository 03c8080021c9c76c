// The facts read from the record agree with what the board shows, at every step of whole games.
#include "game/facts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "ai/computer_turn.h"
#include "game/display.h"
#include "game/states.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

const char* StandingName(SunStanding s) {
    switch (s) {
        case SunStanding::Empty:
            return "empty";
        case SunStanding::FaceUp:
            return "face up";
        case SunStanding::FaceDown:
            return "face down";
        case SunStanding::Bid:
            return "bid";
    }
    return "?";
}

// How the board shows a sun slot: its label red for a bid, grey for a face-down sun, black for a
// face-up one; an empty slot shows no label.
SunStanding ShownStanding(const Control& label) {
    if (!label.visible && label.fore != kGrey) return SunStanding::Empty;
    if (label.fore == kRed) return SunStanding::Bid;
    if (label.fore == kGrey) return SunStanding::FaceDown;
    return std::atoi(label.caption.c_str()) == 0 ? SunStanding::Empty : SunStanding::FaceUp;
}

// The row the turn marker points at, 0 when it is not shown.
int MarkedRow(const Board& b) {
    if (!b.TurnMarker.visible) return 0;
    return (b.TurnMarker.top - TurnMarkerTop(1)) / (TurnMarkerTop(2) - TurnMarkerTop(1)) + 1;
}

// Every disagreement between the facts and the board at this step, one line each.
std::string Disagreements(const Game& g) {
    std::ostringstream out;
    const Board& b = g.board;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int s = FirstSunSlot(g); s <= 4; ++s) {
            const Control& label = b.SunNumbers(SNums(p, s));
            // A face-down sun of a computer player is shown only when the option asks for it.
            if (g.Suns(s, p) < 0 && !label.visible && label.fore == kGrey) continue;
            const SunStanding shown = ShownStanding(label);
            const SunStanding fact = SunStandingOf(g, p, s);
            if (shown != fact) {
                out << "player " << p << " slot " << s << " (sun " << g.Suns(s, p) << ", bid "
                    << g.Bid(p) << "): board " << StandingName(shown) << ", fact "
                    << StandingName(fact) << "\n";
            }
        }
    }
    // Once the game is over nobody has a turn, though the marker stays where the last turn left
    // it.
    const bool over = g.GameState == state::GameOver;
    if (over ? TurnHolder(g) != 0 : MarkedRow(b) != TurnHolder(g)) {
        out << "turn marker on row " << MarkedRow(b) << ", TurnHolder " << TurnHolder(g) << "\n";
    }
    if (g.GameState == state::Auction && std::atoi(b.SunNumbers(0).caption.c_str()) != HighBid(g)) {
        out << "high bid shown " << b.SunNumbers(0).caption << ", HighBid " << HighBid(g) << "\n";
    }
    return out.str();
}

void PlayAndCompare(int players, std::uint64_t seed, bool showFaceDown, bool easy) {
    TestGame t(seed);
    Game& g = t.g;
    g.board.menu.ShowFDSuns.checked = showFaceDown;
    SetEasyMode(g, easy);
    StartGame(g, players);
    int steps = 0;
    do {
        const std::string wrong = Disagreements(g);
        ASSERT_TRUE(wrong.empty())
            << players << " players, seed " << seed << ", step " << steps << ", state "
            << g.GameState << ", CurPlayer " << g.CurPlayer << "\n"
            << wrong;
        ASSERT_LT(++steps, 20000) << "the game does not end";
    } while (AutoplayStep(g));
    EXPECT_EQ(g.GameState, state::GameOver);
}

TEST(Facts, AgreeWithTheBoardThroughWholeGames) {
    for (int players = 3; players <= 5; ++players) {
        for (std::uint64_t seed = 1; seed <= 100; ++seed) {
            PlayAndCompare(players, seed, seed % 2 == 0, seed % 3 == 0);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(Facts, NoTurnBeforeTheFirstGame) {
    TestGame t;
    EXPECT_EQ(TurnHolder(t.g), 0);
    EXPECT_EQ(HighBid(t.g), 0);
    EXPECT_EQ(SunStandingOf(t.g, 1, 4), SunStanding::Empty);
}

}  // namespace
}  // namespace ujo
