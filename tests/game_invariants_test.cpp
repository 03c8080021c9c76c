#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/expert.h"
#include "game/display.h"
#include "game/facts.h"
#include "game/invariants.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

// Tiles of each type that have left the game for good: every tile is in the bag, on the block, in
// a holding, picked for a discard not yet confirmed or (Ujo tiles) on this epoch's track, or it
// has been discarded. CheckGame keeps each position within the counts; this tally compares one
// position with the last.
std::array<int, kTileTypes> Discarded(const Game& g) {
    std::array<int, kTileTypes> out{};
    for (int t = 0; t < kTileTypes; ++t) {
        int& n = out[static_cast<std::size_t>(t)];
        n = kTileCount[t] - CountLetters(g.Bag, t) - CountLetters(g.Block, t);
        for (int p = 1; IsHeld(t) && p <= g.NumPlayers; ++p) n -= g.Tiles(t, p);
    }
    out[kUjo] -= g.UjoCount;
    // Tiles the human has picked for discard can still be taken back until he confirms.
    for (int i = 1; i <= g.DiscardList(0); ++i) --out[static_cast<std::size_t>(g.DiscardList(i))];
    return out;
}

// After every step of a game: the game's invariants (CheckGame), and between two steps no
// discarded tile comes back. Start() takes the new game's baseline.
class InvariantChecker {
  public:
    long checks = 0;

    void Start(const Game& g) {
        ASSERT_NO_FATAL_FAILURE(CheckPosition(g));
        discarded_ = Discarded(g);
    }

    void Check(const Game& g) {
        ASSERT_NO_FATAL_FAILURE(CheckPosition(g));
        const auto now = Discarded(g);
        for (int type = 0; type < kTileTypes; ++type) {
            const auto i = static_cast<std::size_t>(type);
            ASSERT_GE(now[i], discarded_[i]) << "a discarded tile of type " << type << " came back";
        }
        discarded_ = now;
    }

  private:
    void CheckPosition(const Game& g) {
        ++checks;
        const auto problem = CheckGame(g);
        ASSERT_FALSE(problem) << *problem << " (state " << g.GameState << ")";
    }

    std::array<int, kTileTypes> discarded_{};
};

void ExpectFinished(const Game& g) {
    ASSERT_EQ(g.GameState, 13);
    EXPECT_EQ(g.CurPlayer, 0);
    EXPECT_EQ(g.Epoch, 3);
    const std::string tail = " is the winner!";
    ASSERT_GE(g.History.size(), tail.size());
    EXPECT_EQ(g.History.substr(g.History.size() - tail.size()), tail);
    EXPECT_EQ(g.board.status.caption.substr(g.board.status.caption.size() - tail.size()), tail);
}

// Plays one seeded game step by step with the automatic player in seat 1 and checks the
// invariants of the game after every step.
void PlayAndCheck(int players, std::uint64_t seed, bool easy) {
    SCOPED_TRACE(::testing::Message()
                 << players << " players, seed " << seed << (easy ? " easy" : ""));
    TestGame t(seed);
    Game& g = t.g;
    SetEasyMode(g, easy);
    StartGame(g, players);
    InvariantChecker invariants;
    ASSERT_NO_FATAL_FAILURE(invariants.Start(g));
    int steps = 0;
    while (AutoplayStep(g)) {
        ASSERT_LT(++steps, 20000) << "the game does not end";
        ASSERT_NO_FATAL_FAILURE(invariants.Check(g));
    }
    ExpectFinished(g);
}

TEST(GameInvariants, AutoplayedGamesKeepTheirInvariants) {
    for (int players = 3; players <= 5; ++players) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) PlayAndCheck(players, seed, seed % 4 == 0);
    }
}

TEST(GameInvariants, SameSeedAndActionsReplayTheSameGame) {
    for (int players = 3; players <= 5; ++players) {
        std::string first, firstLog;
        for (int run = 0; run < 2; ++run) {
            TestGame t(42 + static_cast<std::uint64_t>(players));
            StartGame(t.g, players);
            ASSERT_TRUE(AutoplayGame(t.g));
            if (run == 0) {
                first = t.g.History;
                firstLog = t.g.board.StatusHistory.caption;
            } else {
                EXPECT_EQ(t.g.History, first);
                EXPECT_EQ(t.g.board.StatusHistory.caption, firstLog);
            }
        }
    }
}

// Every input the human has, at random: clicks and double-clicks on every control of the board,
// the keys, the menu items, and random answers to the message and input boxes. The ports count
// as part of the input: each box asked is answered at random.
class RandomHuman : public testing::RecordingPorts {
  public:
    explicit RandomHuman(std::uint64_t seed) : rng(seed) {}
    std::mt19937_64 rng;
    long inputs = 0;

    int Below(int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }

    bool MessageBox(const std::string&, const std::string&, bool okCancel) override {
        ++inputs;
        return !okCancel || Below(3) != 0;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string& proposed) override {
        ++inputs;
        static const std::string answers[] = {"Ann",
                                              "Ann\r\nPlayers: 3",
                                              std::string(300, 'z'),
                                              std::string("\0\xFF\xC3", 3),
                                              "",
                                              "\xEF\xBB\xBFname=Bob, Jr.\n"};
        switch (Below(8)) {
            case 0:
                return std::nullopt;
            case 1:
                return proposed;
            default:
                return answers[Below(static_cast<int>(std::size(answers)))];
        }
    }

    // One input; returns true when it may have started a new game.
    bool Act(Game& g) {
        ++inputs;
        const int kind = Below(100);
        if (kind < 30) {
            // The buttons, which move the turn on.
            static const char* const buttons[] = {"button1", "button2", "confirm", "continue"};
            ClickControl(g, buttons[Below(4)]);
        } else if (kind < 55) {
            // The human's own suns, tiles and the block, which choose bids, Gods and discards.
            switch (Below(4)) {
                case 0:
                    DblClickControl(g, "SunNumbers", SNums(1, 1 + Below(4)));
                    break;
                case 1:
                    DblClickControl(g, "tile", TNums(1, 1 + Below(18)));
                    break;
                case 2:
                    DblClickControl(g, "NumOfTile", TNums(1, 1 + Below(18)));
                    break;
                default:
                    DblClickControl(g, "BlockImages", Below(10));
                    break;
            }
        } else if (kind < 90) {
            // Any control of the board, clicked or double-clicked.
            const ControlName& c = kControlNames[Below(static_cast<int>(std::size(kControlNames)))];
            const int index = c.lo < 0 ? -1 : c.lo + Below(c.hi - c.lo + 1);
            if (Below(2) == 0) {
                ClickControl(g, c.name, index);
            } else {
                DblClickControl(g, c.name, index);
            }
        } else if (kind < 95) {
            static const char* const keys[] = {"Escape", "F1", "F9", "F3", "F4", "F5"};
            // New games (F3, F4, F5) are rare, so that most games are played a long way.
            const int k = Below(Below(50) == 0 ? 6 : 3);
            KeyPress(g, keys[k]);
            return k >= 3;
        } else {
            const int n = static_cast<int>(std::size(kMenuItemNames));
            int item = Below(n);
            while (item <= 2 && Below(50) != 0) item = Below(n);  // new games, rarely
            MenuClick(g, kMenuItemNames[item]);
            return item <= 2;
        }
        return false;
    }
};

// Random human inputs across 3, 4 and 5 players and the option marks, the invariants checked after
// every input; every game is then played on by the automatic player and must reach its end.
TEST(GameInvariants, RandomHumanInputsKeepTheInvariants) {
    const char* env = std::getenv("UJO_STRESS_INPUTS");
    const long target = env ? std::atol(env) : 1000000;
    RandomHuman human(20260101);
    Game g;
    g.ports = &human;
    g.seats = &BuiltInPlayers();
    StartUp(g, nullptr, human.rng());
    // A random menu click may switch Expert Opponents on: their games keep the invariants too, on
    // a token budget so that a million inputs stay quick.
    ExpertSettings tokenSearch;
    tokenSearch.rollouts = 2;
    tokenSearch.threads = 1;
    const ComputerPlayers tokenSearchers(nullptr, &tokenSearch);
    g.seats = &tokenSearchers;
    InvariantChecker invariants;
    long games = 0, finished = 0;
    while (human.inputs < target) {
        const int players = 3 + human.Below(3);
        SCOPED_TRACE(::testing::Message() << "game " << games << ", input " << human.inputs);
        // A random mark for each option, set through its menu item.
        for (const char* option : {"EasyMode", "ShowScores", "ShowFDSuns", "ShowShadow",
                                   "SkipContinue", "SkipConfirm"}) {
            if (human.Below(2) == 0) MenuClick(g, option);
        }
        MenuClick(g, players == 3 ? "new3PG" : players == 4 ? "new4PG" : "new5PG");
        ++games;
        ASSERT_NO_FATAL_FAILURE(invariants.Start(g));
        // Up to a few thousand inputs into the game, then the automatic player plays it on.
        const long length = 1 + human.Below(2500);
        for (long i = 0; i < length && g.GameState != 13; ++i) {
            const bool mayBeNew = human.Act(g);
            if (mayBeNew) {  // perhaps a new game through the menu or a key: its own baseline
                ASSERT_NO_FATAL_FAILURE(invariants.Start(g));
            } else {
                ASSERT_NO_FATAL_FAILURE(invariants.Check(g));
            }
            const std::string& name = g.PlayerName(1);
            ASSERT_FALSE(name.empty());
            ASSERT_EQ(CleanPlayerName(name), name);
        }
        int steps = 0;
        while (AutoplayStep(g)) {
            ASSERT_LT(++steps, 20000) << "the game does not end";
            ASSERT_NO_FATAL_FAILURE(invariants.Check(g));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectFinished(g));
        ++finished;
    }
    std::printf("random inputs: %ld, games: %ld, finished: %ld, invariant checks: %ld\n",
                human.inputs, games, finished, invariants.checks);
    EXPECT_EQ(finished, games);
}

}  // namespace
}  // namespace ujo
