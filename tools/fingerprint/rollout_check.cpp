/*
 * Compares play that writes texts with play that skips them. CheckGame deals one series game,
 * copies it at once with the rollout flags set, and steps the original through AutoplayStep. At
 * every every-th step, one rollout is played from a full copy and one from RolloutStart, and the
 * two Outcomes must be equal. Bids found by the seat watcher or at the human's auction are
 * searched with CheckSearch, and each searched rollout is replayed alone and compared bit for bit.
 * At the end, the flagged copy is played through and compared with the finished original. Every
 * difference adds to tally.mismatches.
 */
#include "tools/fingerprint/rollout_check.h"

#include <bit>
#include <vector>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/decision.h"
#include "ai/search.h"
#include "ai/weight_set.h"
#include "game/ports.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/opening_bids.h"

namespace ujo::rollout_check {

namespace {

// Seats above NumPlayers keep a score of 0, so games of different sizes still compare field by
// field.
Outcome OutcomeOf(const Game& g) {
    Outcome o;
    for (int p = 1; p <= g.NumPlayers; ++p) o.score[static_cast<std::size_t>(p)] = g.Score(p);
    o.random = g.Rnd.State();
    o.state = g.GameState;
    return o;
}

// The set-up of the fingerprint series: players 3, 4, 5 in turn, every third game of a player
// count in Easy Mode.
void Deal(Game& g, std::uint64_t seed, long i) {
    const int players = 3 + static_cast<int>(i % 3);
    // Seeded through StartUp before the Easy Mode click and the start, using the same seed
    // derivation and Easy Mode rule as SeriesGame.
    StartUp(g, nullptr, seed * 1000003ull + static_cast<std::uint64_t>(i));
    if ((i / 3) % 3 == 2) MenuClick(g, "EasyMode");
    StartGame(g, players);
}

// A small search of a bid, whose options' rollouts meet where they can, against every one of its
// rollouts played alone.
void CheckSearch(const Game& g, DecisionPoint point, int seat, std::uint64_t seed, Tally& tally,
                 void (*report)(const char*, long, long), long i, long step) {
    const std::vector<Decision> options =
        point == DecisionPoint::Human ? HumanDecisions(g) : ComputerBidDecisions(g, seat);
    // With fewer than two options there is nothing to search, and nothing is counted.
    if (options.size() < 2) return;
    SearchBudget budget;
    budget.rollouts = 4;
    budget.threads = 1;
    // One thread and a time cap of 1e9 seconds keep the search from cutting rollouts short, so
    // each option has budget.rollouts values to compare.
    budget.timeCapSeconds = 1e9;
    const SearchResult searched = ScoreOptions(g, point, seat, options, seed, budget);
    for (std::size_t o = 0; o < options.size(); ++o) {
        for (int r = 0; r < budget.rollouts; ++r) {
            Game copy = RolloutStart(g);
            const double alone = PlayRollout(copy, point, seat, options[o],
                                             MixSeed(seed, static_cast<std::uint64_t>(r)), budget);
            ++tally.searched;
            const auto& values = searched.options[o].values;
            // The comparison is of bit patterns, not of values, so 0.0 against -0.0 counts as a
            // mismatch. A searched option with fewer than r + 1 values also counts as one.
            if (values.size() <= static_cast<std::size_t>(r) ||
                std::bit_cast<std::uint64_t>(values[static_cast<std::size_t>(r)]) !=
                    std::bit_cast<std::uint64_t>(alone)) {
                ++tally.mismatches;
                if (report) report("search", i, step);
            }
        }
    }
}

// Takes the game by value, so the caller's game is not advanced. The play-out limit here matches
// the one given to AutoplayGame for the quiet game.
Outcome RollOut(Game g, int seat, std::uint64_t seed, RolloutTexts texts) {
    PlayOut(
        g, seat, seed, [](Game&) {}, 200000, RolloutScore::Margin, texts);
    return OutcomeOf(g);
}

}  // namespace

void CheckGame(std::uint64_t seed, long i, int every, Tally& tally,
               void (*report)(const char* what, long game, long step)) {
    QuietPorts ports;
    OpeningBidWatch watch;
    Game full;
    full.ports = &ports;
    full.seats = &watch;
    Deal(full, seed, i);
    // The quiet copy is taken right after the deal, before any step, so it has to reach the same
    // end on its own.
    Game quiet = full;
    quiet.inRollout = true;
    quiet.quietTexts = true;

    long step = 0;
    long auctions = 0;
    for (; AutoplayStep(full); ++step) {
        // Every every-th auction's opening bids: the bid of its first computer player who has a
        // choice.
        for (const Game& at : watch.positions) {
            // The auction counter runs across all steps, so every every-th auction of the game is
            // checked. Only its first seat from 2 upward that has at least two options is
            // searched, and break stops after that seat.
            if (auctions++ % every != 0) continue;
            for (int p = 2; p <= at.NumPlayers; ++p) {
                if (ComputerBidDecisions(at, p).size() < 2) continue;
                CheckSearch(at, DecisionPoint::ComputerBid, p,
                            MixSeed(seed, static_cast<std::uint64_t>(i * 100000 + step) + 1), tally,
                            report, i, step);
                break;
            }
        }
        // The positions are cleared on every step, before the step filter below, so no auction
        // position is searched twice.
        watch.positions.clear();
        if (step % every != 0) continue;
        if (full.GameState == state::Auction) {
            CheckSearch(full, DecisionPoint::Human, 1,
                        MixSeed(seed, static_cast<std::uint64_t>(i * 100000 + step) + 2), tally,
                        report, i, step);
        }
        // The seat turns over every `every` steps. With every 25 and 4 players, step 50 gives 1 +
        // (2 % 4) = 3.
        const int seat = 1 + static_cast<int>(step / every) % full.NumPlayers;
        const std::uint64_t rolloutSeed =
            MixSeed(seed, static_cast<std::uint64_t>(i * 100000 + step));
        // The seed offsets differ at the same step: +1 for a computer bid, +2 for the human's bid,
        // and none for this rollout.
        const Outcome written = RollOut(full, seat, rolloutSeed, RolloutTexts::Write);
        const Outcome skipped = RollOut(RolloutStart(full), seat, rolloutSeed, RolloutTexts::Skip);
        ++tally.rollouts;
        if (!(written == skipped)) {
            ++tally.mismatches;
            if (report) report("rollout", i, step);
        }
    }
    AutoplayGame(quiet, 200000);
    ++tally.games;
    // A mismatch here is reported with the final step count.
    if (!(OutcomeOf(full) == OutcomeOf(quiet))) {
        ++tally.mismatches;
        if (report) report("whole game", i, step);
    }
}

}  // namespace ujo::rollout_check
