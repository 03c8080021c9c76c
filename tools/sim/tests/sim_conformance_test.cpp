#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/seat_source.h"
#include "ai/table_format.h"
#include "ai/valuation.h"
#include "ai/weights.h"
#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"
#include "tools/sim/players.h"
#include "tools/sim/tournament.h"

namespace ujo::sim {
namespace {

// The embedded tables of a player count, parsed afresh into a weight set of their own.
std::unique_ptr<WeightSet> EmbeddedSet(int players) {
    auto w = std::make_unique<WeightSet>();
    const std::string_view* blocks = kWeightTables[players - 3];
    ParseNetTable(blocks[kNnetBlock], w->LotWeights);
    for (int e = 1; e <= 3; ++e)
        ParseNetTable(blocks[e], w->SunWeights.epoch[static_cast<std::size_t>(e)]);
    return w;
}

struct Played {
    std::string history;
    std::string statusHistory;
    int state = 0;
};

// One seeded game with the automatic player in seat 1, every seat valued through `sources` when
// it is given.
Played Play(int players, std::uint64_t seed, bool easy, const SeatSources* sources) {
    HeadlessGame headless(seed);
    Game& g = headless.g;
    SetEasyMode(g, easy);
    const ComputerPlayers seats(sources);
    g.seats = &seats;
    StartGame(g, players);
    AutoplayGame(g);
    return {g.History, g.board.StatusHistory.caption, g.GameState};
}

// The seat-source path with the game's own tables in every seat plays the game's game exactly:
// the same history and the same status history, draw for draw (Easy Mode's noise included).
TEST(SeatSources, GameTablesInEverySeatReplayTheGameByteForByte) {
    for (int players = 3; players <= 5; ++players) {
        const auto weights = EmbeddedSet(players);
        SeatSource own;
        own.weights = weights.get();
        SeatSources sources;
        for (int p = 1; p <= players; ++p) sources.Set(p, &own);
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            for (const bool easy : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << players << " players, seed " << seed << (easy ? " easy" : ""));
                const Played game = Play(players, seed, easy, nullptr);
                const Played viaSources = Play(players, seed, easy, &sources);
                ASSERT_EQ(game.state, 13);
                ASSERT_NE(game.history.find("is the winner!"), std::string::npos);
                EXPECT_EQ(viaSources.history, game.history);
                EXPECT_EQ(viaSources.statusHistory, game.statusHistory);
            }
        }
    }
}

// The path is really taken: other weights in one seat change the game.
TEST(SeatSources, AnotherWeightSetChangesPlay) {
    const PlayerSpec c = MakeConstantPlayer(3, 10);
    SeatSources sources;
    sources.Set(2, c.Source());
    int differ = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        differ += Play(3, seed, false, nullptr).history != Play(3, seed, false, &sources).history;
    }
    EXPECT_GT(differ, 0);
}

// The heuristic values each sun by its own value, whichever sun the encoders describe: a player's
// face-up sun now, the same sun carried, and the sun on the block.
TEST(SeatSources, HeuristicSunWorthFollowsTheDescribedSun) {
    HeadlessGame headless(3);
    Game& g = headless.g;
    StartGame(g, 4);
    for (int i = 0; i < 40 && g.GameState != state::GameOver; ++i) AutoplayStep(g);
    ASSERT_LT(g.Epoch, 3);
    SeatSource h;
    h.kind = SourceKind::Heuristic;
    SeatSources sources;
    for (int p = 1; p <= 4; ++p) sources.Set(p, &h);
    const ComputerPlayers players(&sources);
    g.seats = &players;
    for (int p = 1; p <= 4; ++p) {
        for (int s = 1; s <= 4; ++s) {
            const int v = g.Suns(s, p);
            if (v <= 0) continue;
            EXPECT_FLOAT_EQ(SunBidWorth(g, p, v), HeuristicSunWorth(g, v)) << p << " " << v;
            EXPECT_FLOAT_EQ(SunCarriedWorth(g, p, v), HeuristicSunWorth(g, v)) << p << " " << v;
        }
        EXPECT_FLOAT_EQ(SunCarriedWorth(g, p, g.SunOnBlock), HeuristicSunWorth(g, g.SunOnBlock));
    }
}

// Reference players finish their games, and a tournament gives the same games whatever the
// number of threads.
TEST(Tournament, DeterministicWhateverTheThreadsAndEveryPlayerFinishes) {
    std::string error;
    for (const char* name : {"R", "H", "C"}) {
        SCOPED_TRACE(name);
        auto cand = ParsePlayer(name, 4, error);
        auto field = ParsePlayer("builtin", 4, error);
        ASSERT_TRUE(cand && field) << error;
        TournamentConfig c;
        c.players = 4;
        c.games = 8;
        c.seed = 5;
        c.duplicate = true;
        c.threads = 1;
        const TournamentResult one = RunTournament(c, *cand, *field, {});
        c.threads = 3;
        const TournamentResult three = RunTournament(c, *cand, *field, {});
        ASSERT_EQ(one.rows.size(), 8u);
        EXPECT_EQ(one.summary.unfinished, 0);
        for (std::size_t i = 0; i < one.rows.size(); ++i) {
            EXPECT_EQ(one.rows[i].seat, static_cast<int>(i % 4) + 1);
            EXPECT_EQ(one.rows[i].deal, static_cast<long>(i / 4));
            EXPECT_EQ(one.rows[i].outcome.score, three.rows[i].outcome.score);
            EXPECT_EQ(one.rows[i].outcome.winner, three.rows[i].outcome.winner);
            EXPECT_NE(one.rows[i].outcome.winner, 0);
        }
    }
}

}  // namespace
}  // namespace ujo::sim

namespace ujo::sim {
namespace {

// The search player acts through the human's controls at close decisions and finishes its games
// the same way every time.
TEST(Tournament, SearchPlayerFinishesAndRepeats) {
    std::string error;
    auto m = ParsePlayer("M", 3, error);
    auto field = ParsePlayer("builtin", 3, error);
    ASSERT_TRUE(m && field) << error;
    Seating s;
    s.seat = {nullptr, &*m, &*field, &*field};
    PlayOptions o;
    o.rollouts = 2;
    const GameOutcome a = PlayGame(3, 11, s, o);
    const GameOutcome b = PlayGame(3, 11, s, o);
    ASSERT_TRUE(a.finished);
    EXPECT_GT(a.searches, 0);
    EXPECT_NE(a.winner, 0);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.searches, b.searches);

    // Either kind of decision alone is searched; with neither, M is the automatic player.
    for (const auto& [turns, bids] : {std::pair{true, false}, std::pair{false, true}}) {
        o.searchTurns = turns;
        o.searchBids = bids;
        EXPECT_GT(PlayGame(3, 11, s, o).searches, 0) << turns << bids;
    }
    o.searchTurns = o.searchBids = false;
    const GameOutcome none = PlayGame(3, 11, s, o);
    Seating automatic = s;
    automatic.seat[1] = &*field;
    EXPECT_EQ(none.searches, 0);
    EXPECT_EQ(none.score, PlayGame(3, 11, automatic, o).score);
}

// An expert sits in any seat: in a computer seat it searches (and so plays otherwise than the
// built-in field would), in seat 1 it searches as M does; its games repeat.
TEST(Tournament, ExpertSitsAnywhereAndRepeats) {
    std::string error;
    auto expert = ParsePlayer("expert", 3, error);
    auto field = ParsePlayer("builtin", 3, error);
    ASSERT_TRUE(expert && field) << error;
    ASSERT_NE(expert->Source(), nullptr);
    EXPECT_TRUE(expert->Source()->search);
    PlayOptions o;
    o.rollouts = 2;
    o.expertRollouts = 4;
    Seating plain;
    plain.seat = {nullptr, &*field, &*field, &*field};
    Seating computer = plain;
    computer.seat[2] = &*expert;
    Seating one = plain;
    one.seat[1] = &*expert;
    const GameOutcome a = PlayGame(3, 17, computer, o);
    ASSERT_TRUE(a.finished);
    EXPECT_EQ(a.score, PlayGame(3, 17, computer, o).score);
    EXPECT_NE(a.score, PlayGame(3, 17, plain, o).score);
    EXPECT_GT(PlayGame(3, 17, one, o).searches, 0);
}

// An expert given the game's own tables from their folder plays exactly as the expert, in a
// computer seat and in seat 1 (where a searching player valued with the game's tables whatever
// its own were); other tables change its play.
TEST(Tournament, ExpertWithTablesValuesWithThemInEverySeat) {
    std::string error;
    auto expert = ParsePlayer("expert", 3, error);
    auto own = ParsePlayer("expert:" UJO_SOURCE_DIR "/data/weights", 3, error);
    auto field = ParsePlayer("builtin", 3, error);
    ASSERT_TRUE(expert && own && field) << error;
    const PlayerSpec constant = MakeConstantPlayer(3, 10);
    auto other = *own;
    other.weights = constant.weights;
    other.source.weights = constant.weights.get();
    PlayOptions o;
    o.rollouts = 2;
    o.expertRollouts = 4;
    for (const int seat : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "seat " << seat);
        Seating s;
        s.seat = {nullptr, &*field, &*field, &*field};
        s.seat[static_cast<std::size_t>(seat)] = &*expert;
        const GameOutcome game = PlayGame(3, 17, s, o);
        s.seat[static_cast<std::size_t>(seat)] = &*own;
        EXPECT_EQ(PlayGame(3, 17, s, o).score, game.score);
        s.seat[static_cast<std::size_t>(seat)] = &other;
        EXPECT_NE(PlayGame(3, 17, s, o).score, game.score);
    }
}

}  // namespace
}  // namespace ujo::sim

namespace ujo::sim {
namespace {

// An Easy Mode seat scales its worths by a factor in [0.55, 1.45) with the game's option off,
// and only its own: the other seats value as before.
TEST(SeatSources, EasySeatAloneCarriesTheNoise) {
    HeadlessGame headless(7);
    Game& g = headless.g;
    StartGame(g, 3);
    for (int i = 0; i < 200 && (g.Block.size() < 2 || g.Suns(3, 2) <= 0 || g.Suns(3, 3) <= 0);
         ++i) {
        AutoplayStep(g);
    }
    ASSERT_GE(g.Block.size(), 2u);
    ASSERT_FALSE(g.EasyModeOn());
    const float plain2 = LotWorth(g, 2);
    const float plain3 = LotWorth(g, 3);
    ASSERT_NE(plain2, 0.0f);
    SeatSource easy;
    easy.easy = true;
    SeatSources sources;
    sources.Set(2, &easy);
    const ComputerPlayers players(&sources);
    g.seats = &players;
    float low = 2, high = 0;
    for (int k = 0; k < 50; ++k) {
        const float f = LotWorth(g, 2) / plain2;
        low = std::min(low, f);
        high = std::max(high, f);
        EXPECT_FLOAT_EQ(LotWorth(g, 3), plain3);
    }
    EXPECT_GE(low, 0.55f - 1e-5f);
    EXPECT_LT(high, 1.45f + 1e-5f);
    EXPECT_LT(high - low, 0.9f);
    EXPECT_GT(high - low, 0.3f);  // the factor really varies
}

}  // namespace
}  // namespace ujo::sim
