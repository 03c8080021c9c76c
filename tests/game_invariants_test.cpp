#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ai/computer_turn.h"
#include "game/display.h"
#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

std::vector<int> SunsInPlay(const Game& g) {
    std::vector<int> suns{g.SunOnBlock};
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int s = 1; s <= 4; ++s) {
            if (g.Suns(s, p) != 0) suns.push_back(std::abs(g.Suns(s, p)));
        }
    }
    std::sort(suns.begin(), suns.end());
    return suns;
}

// Tiles of each type that have left the game for good, as a test-side tally: every tile is in the
// bag, on the block, in a holding or (Ujo tiles) on this epoch's track, or it has been discarded.
std::array<int, kTileTypes> Discarded(const Game& g) {
    std::array<int, kTileTypes> out{};
    for (int t = 0; t < kTileTypes; ++t) {
        int here = CountLetters(g.Bag, t) + CountLetters(g.Block, t);
        if (IsHeld(t)) {
            for (int p = 1; p <= g.NumPlayers; ++p) here += g.Tiles(t, p);
        }
        if (t == kUjo) here += g.UjoCount;
        out[static_cast<std::size_t>(t)] = kTileCount[t] - here;
    }
    return out;
}

bool InAuction(const Game& g) {
    return g.GameState == 4 || g.GameState == 5 || g.GameState == 6;
}

// Plays one seeded game step by step with the automatic player in seat 1 and checks the
// invariants of the game after every step.
void PlayAndCheck(int players, std::uint64_t seed, bool easy) {
    SCOPED_TRACE(::testing::Message()
                 << players << " players, seed " << seed << (easy ? " easy" : ""));
    TestGame t(seed);
    Game& g = t.g;
    g.board.menu.EasyMode.checked = easy;
    g.Difficulty = easy ? 0.55f : 1.0f;
    StartGame(g, players);
    const std::vector<int> suns = SunsInPlay(g);
    auto discarded = Discarded(g);
    int steps = 0;
    while (AutoplayStep(g)) {
        ASSERT_LT(++steps, 20000) << "the game does not end";
        ASSERT_EQ(SunsInPlay(g), suns);
        for (int p = 1; p <= g.NumPlayers; ++p) {
            for (int s = 1; s < 4; ++s) {
                const int a = g.Suns(s, p), b = g.Suns(s + 1, p);
                ASSERT_TRUE(a == 0 || (b != 0 && a < b)) << "player " << p << " slots unsorted";
            }
        }
        ASSERT_LE(g.Block.size(), 8u);
        ASSERT_EQ(CountLetters(g.Block, kUjo), 0);
        const auto now = Discarded(g);
        for (int type = 0; type < kTileTypes; ++type) {
            const auto i = static_cast<std::size_t>(type);
            ASSERT_GE(now[i], discarded[i]) << "a discarded tile of type " << type << " came back";
        }
        discarded = now;
        if (!InAuction(g)) {
            for (int p = 0; p <= 5; ++p) ASSERT_EQ(g.Bid(p), 0) << "bid left over by player " << p;
        }
        if (g.GameState == 11 || g.GameState == 13) {
            for (int p = 1; p <= g.NumPlayers; ++p) ASSERT_GE(g.Score(p), 0);
        }
    }
    ASSERT_EQ(g.GameState, 13);
    EXPECT_EQ(g.CurPlayer, 0);
    EXPECT_EQ(g.Epoch, 3);
    const std::string tail = " is the winner!";
    ASSERT_GE(g.History.size(), tail.size());
    EXPECT_EQ(g.History.substr(g.History.size() - tail.size()), tail);
    EXPECT_EQ(g.board.status.caption.substr(g.board.status.caption.size() - tail.size()), tail);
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

}  // namespace
}  // namespace ujo
