#include "tools/fingerprint/rollout_check.h"

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/search.h"
#include "ai/weight_set.h"
#include "game/ports.h"
#include "game/rules.h"

namespace ujo::rollout_check {

namespace {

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
    StartUp(g, nullptr, seed * 1000003ull + static_cast<std::uint64_t>(i));
    if ((i / 3) % 3 == 2) MenuClick(g, "EasyMode");
    StartGame(g, players);
}

Outcome RollOut(Game g, int seat, std::uint64_t seed, RolloutTexts texts) {
    PlayOut(
        g, seat, seed, [](Game&) {}, 200000, RolloutScore::Margin, texts);
    return OutcomeOf(g);
}

}  // namespace

void CheckGame(std::uint64_t seed, long i, int every, Tally& tally,
               void (*report)(const char* what, long game, long step)) {
    QuietPorts ports;
    Game full;
    full.ports = &ports;
    full.seats = &BuiltInPlayers();
    Deal(full, seed, i);
    Game quiet = full;
    quiet.inRollout = true;
    quiet.quietTexts = true;

    long step = 0;
    for (; AutoplayStep(full); ++step) {
        if (step % every != 0) continue;
        const int seat = 1 + static_cast<int>(step / every) % full.NumPlayers;
        const std::uint64_t rolloutSeed =
            MixSeed(seed, static_cast<std::uint64_t>(i * 100000 + step));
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
    if (!(OutcomeOf(full) == OutcomeOf(quiet))) {
        ++tally.mismatches;
        if (report) report("whole game", i, step);
    }
}

}  // namespace ujo::rollout_check
