/*
 * Checks that the log written while the automatic player plays a seeded game replays into a fresh
 * game. The replay starts with another seed and must still reach the same state, history, scores
 * and entries. Each played game and each replay owns its quiet ports. Other tests check that a
 * replay stops cleanly at each human decision, that turn numbers rise by at most one within an
 * epoch, and that expert searches are not rerun on replay. A last group checks that a logged
 * computer decision the seat could not make is refused and marks the log diverged.
 */
#include "ai/game_log.h"

#include <gtest/gtest.h>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/expert.h"
#include "game/ports.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {
namespace {

// A seeded game of the automatic player, with its own quiet ports.
struct PlayedGame {
    // Declared before g, so the ports are built before the game that points at them and destroyed
    // after it.
    QuietPorts ports;
    Game g;
    PlayedGame(int players, std::uint64_t seed, bool easy, bool hintFirst = false) {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
        if (easy) MenuClick(g, "EasyMode");
        StartGame(g, players);
        // A hint's valuation draws from the generator in Easy Mode; the replay must not care.
        if (hintFirst && g.GameState == state::Turn) MenuClick(g, "hint");
    }
};

struct FreshGame {
    QuietPorts ports;
    Game g;
    FreshGame() {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, 99);  // another seed: the log's start must decide
    }
};

TEST(GameLog, ReplayReachesTheSameGame) {
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Worked cases: i=0 gives 3 players, seed 500, no Easy Mode, no hint; i=3 gives 3 players,
        // seed 503, Easy Mode and a hint first; i=7 gives 4 players, seed 507, Easy Mode and a
        // hint. So every player count from 3 to 5 is covered.
        PlayedGame played(3 + i % 3, 500 + static_cast<std::uint64_t>(i), i % 4 == 3, i % 2 == 1);
        ASSERT_TRUE(AutoplayGame(played.g));
        const GameLog& log = played.g.log;
        ASSERT_TRUE(log.valid);
        // A log without any human decision would not test the stops that the next test relies on.
        ASSERT_FALSE(HumanDecisionIndices(log).empty());

        FreshGame replay;
        // A nullopt result means the replay found no problem; passing the full entry count replays
        // the whole log.
        ASSERT_EQ(ReplayGame(replay.g, log, log.entries.size()), std::nullopt);
        EXPECT_EQ(replay.g.GameState, state::GameOver);
        EXPECT_EQ(replay.g.History, played.g.History);
        for (int p = 1; p <= log.start.players; ++p)
            EXPECT_EQ(replay.g.Score(p), played.g.Score(p));
        // The replay writes its own log as it goes, and that log must match the one it followed
        // entry for entry.
        EXPECT_EQ(replay.g.log.entries, log.entries);
    }
}

TEST(GameLog, ReplayStopsAtAHumanDecision) {
    PlayedGame played(4, 77, false);
    ASSERT_TRUE(AutoplayGame(played.g));
    const GameLog& log = played.g.log;
    for (const std::size_t at : HumanDecisionIndices(log)) {
        FreshGame replay;
        ASSERT_EQ(ReplayGame(replay.g, log, at), std::nullopt);
        // Replaying up to `at` stops just before that entry, so exactly `at` entries have been
        // relogged.
        ASSERT_EQ(replay.g.log.entries.size(), at);
        // The game waits for the human, and his logged decision is one he may take there.
        const Decision d = DecisionOf(log.entries[at]);
        const std::vector<Decision> legal = HumanDecisions(replay.g);
        EXPECT_NE(std::find(legal.begin(), legal.end(), d), legal.end()) << at;
        EXPECT_EQ(replay.g.Epoch, log.entries[at].epoch);
    }
}

TEST(GameLog, TurnsAreNumberedWithinTheEpoch) {
    PlayedGame played(5, 3, false);
    ASSERT_TRUE(AutoplayGame(played.g));
    int epoch = 0, turn = 0;
    for (const LogEntry& e : played.g.log.entries) {
        // An epoch may only advance by one, and turn numbering restarts at zero with each new
        // epoch.
        if (e.epoch != epoch) {
            EXPECT_EQ(e.epoch, epoch + 1);
            epoch = e.epoch;
            turn = 0;
        }
        // Several entries can share one turn, so the turn either stays the same or moves up by
        // one.
        EXPECT_TRUE(e.turn == turn || e.turn == turn + 1);
        turn = e.turn;
    }
    EXPECT_EQ(epoch, 3);
}

TEST(GameLog, ExpertGameReplaysWithoutSearching) {
    ExpertSettings settings;
    settings.rollouts = 4;
    settings.threads = 1;
    int searches = 0;
    // The counter rises once for each search the expert seats run.
    settings.searched = [&](double) { ++searches; };
    const ComputerPlayers searchers(nullptr, &settings);
    PlayedGame played(3, 11, false);
    // The searching seats and the option are set after construction; the restart through the menu
    // below is what writes them into the log's start.
    played.g.seats = &searchers;
    played.g.expertOpponents = true;
    MenuClick(played.g, "new3PG");  // the log's start records the option
    ASSERT_TRUE(AutoplayGame(played.g));
    ASSERT_TRUE(played.g.log.start.expert);
    // Play must have searched at least once, or the unchanged count after the replay would prove
    // nothing.
    ASSERT_GT(searches, 0);

    const int searchedInPlay = searches;
    FreshGame replay;
    // The replay game does not set expertOpponents itself; only the log can tell it that expert
    // seats played.
    replay.g.seats = &searchers;
    ASSERT_EQ(ReplayGame(replay.g, played.g.log, played.g.log.entries.size()), std::nullopt);
    // The search count is unchanged, so every expert decision of the replay came from the log.
    EXPECT_EQ(searches, searchedInPlay);
    EXPECT_EQ(replay.g.History, played.g.History);
}

// A searching computer winner's discards are logged and replayed from the log; a log written
// before they were logged (none where the next entry would be) leaves them to the rules.
TEST(GameLog, ExpertDiscardsAreLoggedAndReplayed) {
    ExpertSettings settings;
    settings.rollouts = 20;
    settings.threads = 1;
    // With the time cap this large, the rollout count alone bounds each search.
    settings.timeCapSeconds = 1e9;
    const ComputerPlayers searchers(nullptr, &settings);
    const auto isDiscard = [](const LogEntry& e) {
        return e.point == static_cast<std::uint8_t>(DecisionPoint::ComputerDiscard);
    };
    int logged = 0;
    // Seeds 40 to 59 are tried until some game logs at least one computer discard.
    for (std::uint64_t seed = 40; seed < 60 && logged == 0; ++seed) {
        PlayedGame played(3, seed, false);
        played.g.seats = &searchers;
        played.g.expertOpponents = true;
        MenuClick(played.g, "new3PG");
        ASSERT_TRUE(AutoplayGame(played.g));
        const GameLog& log = played.g.log;
        for (const LogEntry& e : log.entries) {
            if (!isDiscard(e)) continue;
            ++logged;
            EXPECT_GE(e.seat, 2);
            EXPECT_GT(e.discardCount, 0);
        }
        if (logged == 0) continue;
        int searches = 0;
        // The counter is installed only now, so only searches made during the replay are counted.
        // It is cleared at the end of the iteration because the lambda holds a reference to a
        // local that goes out of scope.
        settings.searched = [&](double) { ++searches; };
        FreshGame replay;
        replay.g.seats = &searchers;
        ASSERT_EQ(ReplayGame(replay.g, log, log.entries.size()), std::nullopt);
        EXPECT_EQ(searches, 0);
        EXPECT_EQ(replay.g.History, played.g.History);
        EXPECT_EQ(replay.g.log.entries, log.entries);
        settings.searched = nullptr;
    }
    EXPECT_GT(logged, 0);

    // Here the next entry is a bid while a discard is asked for. The result is no logged decision
    // and no divergence, which leaves the choice to the rules.
    GameLog old;
    old.entries.resize(1);
    old.entries[0].point = static_cast<std::uint8_t>(DecisionPoint::ComputerBid);
    FreshGame g;
    g.g.log.replaying = &old;
    EXPECT_EQ(LoggedComputerDecision(g.g, DecisionPoint::ComputerDiscard, 2,
                                     [](const Decision&) { return true; }),
              std::nullopt);
    EXPECT_FALSE(g.g.log.diverged);
}

TEST(GameLog, ProblemsAreReported) {
    PlayedGame played(3, 21, false);
    ASSERT_TRUE(AutoplayGame(played.g));
    GameLog log = played.g.log;

    FreshGame noLog;
    // An empty log cannot be replayed and yields the no-log text.
    EXPECT_EQ(ReplayGame(noLog.g, GameLog{}, 0), std::string(kNoLogText));

    // A computer player's logged bid that differs from what the replayed game reaches.
    for (LogEntry& e : log.entries) {
        if (e.point == static_cast<std::uint8_t>(DecisionPoint::ComputerTurn)) {
            // Flipping the low bit makes the generator state recorded in this entry disagree with
            // the one the replay reaches.
            e.random ^= 1;
            break;
        }
    }
    FreshGame broken;
    EXPECT_EQ(ReplayGame(broken.g, log, log.entries.size()),
              std::string("the game does not follow its log"));
}

// A logged computer decision the seat could not have made is not taken: the replay is marked
// diverged where it comes, for the saved game and the review alike.
TEST(GameLog, DecisionsTheSeatCouldNotMakeAreNotTaken) {
    PlayedGame started(3, 5, false);
    Game& g = started.g;
    auto entry = [&](int seat, DecisionPoint point, DecisionKind kind) {
        LogEntry e;
        // Each entry carries the game's current generator state, so only the decision fields can
        // differ from what the seat could do.
        e.random = g.Rnd.State();
        e.seat = static_cast<std::int8_t>(seat);
        e.point = static_cast<std::uint8_t>(point);
        e.kind = static_cast<std::uint8_t>(kind);
        e.epoch = 1;
        return e;
    };
    auto replaying = [&](const GameLog& log) {
        g.log.entries.clear();
        g.log.diverged = false;
        g.log.replaying = &log;
    };

    // Bids: a sun of its own, or one it does not hold.
    int held = 0, notHeld = 0;
    // The loop picks held as the last value from 1 to 16 among seat 2's suns and notHeld as the
    // last value that seat 2 lacks. For example, if seat 2 holds 3, 6, 9 and 13, held is 13 and
    // notHeld is 16.
    for (int v = 1; v <= 16; ++v) {
        bool mine = false;
        for (int s = 1; s <= 4; ++s) mine = mine || g.Suns(s, 2) == v;
        (mine ? held : notHeld) = v;
    }
    ASSERT_GT(held, 0);
    ASSERT_GT(notHeld, 0);
    for (const auto& [sun, legal] : {std::pair{held, true}, std::pair{notHeld, false}}) {
        GameLog log;
        for (int p = 1; p <= 3; ++p) {
            log.entries.push_back(entry(p, DecisionPoint::ComputerBid, DecisionKind::Pass));
        }
        // Only seat 2 bids; seats 1 and 3 pass.
        log.entries[1].kind = static_cast<std::uint8_t>(DecisionKind::Bid);
        log.entries[1].sun = static_cast<std::int16_t>(sun);
        replaying(log);
        // The bid is cleared first, so the value left afterwards shows whether the logged bid was
        // taken.
        g.Bid(2) = 0;
        LoggedOrSearchedBids(g);
        EXPECT_EQ(g.log.diverged, !legal) << "bid " << sun;
        EXPECT_EQ(g.Bid(2), legal ? sun : 0);
    }

    // A God it does not have.
    const auto turnLegal = [&](const Decision& d) {
        return ComputerCouldMake(g, DecisionPoint::ComputerTurn, 2, d);
    };
    {
        GameLog log;
        log.entries.push_back(entry(2, DecisionPoint::ComputerTurn, DecisionKind::GodExchange));
        // A God exchange is logged with seat 2 holding no God, so it is refused. A plain draw with
        // type 0 is then accepted from the same position.
        log.entries[0].type = 5;
        g.Tiles(kGod, 2) = 0;
        replaying(log);
        EXPECT_EQ(LoggedComputerDecision(g, DecisionPoint::ComputerTurn, 2, turnLegal),
                  std::nullopt);
        EXPECT_TRUE(g.log.diverged);
        log.entries[0].kind = static_cast<std::uint8_t>(DecisionKind::Draw);
        log.entries[0].type = 0;
        replaying(log);
        EXPECT_NE(LoggedComputerDecision(g, DecisionPoint::ComputerTurn, 2, turnLegal),
                  std::nullopt);
        EXPECT_FALSE(g.log.diverged);
    }

    // Discards of a civilization tile it has, and of one it does not.
    for (int have = 0; have <= 1; ++have) {
        GameLog log;
        log.entries.push_back(entry(3, DecisionPoint::ComputerDiscard, DecisionKind::Discard));
        log.entries[0].discardCount = 1;
        log.entries[0].discards[0] = 6;
        // Seat 3 is left holding one tile of type 7 and either zero or one of type 6, which is the
        // type the logged discard names.
        for (int t = 1; t <= kHeldTypes; ++t) g.Tiles(t, 3) = 0;
        g.Tiles(6, 3) = static_cast<int16>(have);
        g.Tiles(7, 3) = 1;
        replaying(log);
        const auto discardLegal = [&](const Decision& d) {
            return ComputerCouldMake(g, DecisionPoint::ComputerDiscard, 3, d, 1, 0);
        };
        EXPECT_EQ(
            LoggedComputerDecision(g, DecisionPoint::ComputerDiscard, 3, discardLegal).has_value(),
            have == 1);
        EXPECT_EQ(g.log.diverged, have == 0);
    }
    g.log.replaying = nullptr;
}

}  // namespace
}  // namespace ujo
