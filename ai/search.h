// The search: scores a set of decisions by paired rollouts. Each rollout plays a copy of the game
// to its end with the built-in policy (the computer players' rules, the automatic player in seat
// 1), drawing from a generator of its own seeded from the search's seed and the rollout's index,
// so that every option meets the same draws (common random numbers), the game's own future draws
// are never seen and the same search gives the same scores on any machine. At a bid, a rollout
// that finds the game, once the auction is over, as an earlier option's rollout with the same
// draws found it takes that rollout's result instead of playing the same game again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "ai/decision.h"
#include "game/record.h"

namespace ujo {

// A seat's final margin: its score less the mean of the others'.
double FinalMargin(const Game& g, int seat);

// What a rollout measures for the searching seat at the game's end.
enum class RolloutScore { Margin, OwnScore };

// How rollout r's draws are seeded from the search's seed: MixSeed(seed, r), or as rollout 0 of
// a one-rollout search seeded MixSeed(seed, r), which is how reviews drew them when they searched
// one rollout at a time (kept so that a kept game's review shows the figures it always did).
enum class RolloutSeeding { Mixed, AsOneRolloutSearches };

struct SearchBudget {
    int rollouts = 64;  // per option: the budget that decides
    // A safety net for slow machines only: past it no new rollout starts, and every option keeps
    // the rollouts that all options completed, so the comparison stays paired.
    double timeCapSeconds = 5.0;
    int threads = 2;
    long maxSteps = 200000;  // seat-1 actions before a rollout counts as stuck
    RolloutScore score = RolloutScore::Margin;
    RolloutSeeding seeding = RolloutSeeding::Mixed;
};

struct OptionScore {
    Decision decision;
    double mean = 0;  // mean margin (or score) over the rollouts
    double se = 0;    // its standard error
    int rollouts = 0;
    std::vector<double> values;  // rollout by rollout, paired across the options
};

struct SearchResult {
    std::vector<OptionScore> options;  // in the order given
    int best = 0;                      // index of the best mean; the first of equal means
    bool cancelled = false;
    bool timedOut = false;
};

// Called from the search's threads as rollouts complete: rollouts done so far, and the total.
using SearchProgress = std::function<void(int done, int total)>;

// Scores `options` for `seat` at position `g`, a decision of kind `point`: rollout r of every
// option starts from a copy of g, applies the option, reseeds the copy's generators from
// MixSeed(seed, r) and plays to the end. `cancel`, when set, stops the search between rollouts.
SearchResult ScoreOptions(const Game& g, DecisionPoint point, int seat,
                          const std::vector<Decision>& options, std::uint64_t seed,
                          const SearchBudget& budget, const std::atomic<bool>* cancel = nullptr,
                          const SearchProgress& progress = {});

// Applies a decision at its point: the human's through his rule procedures; a computer player's
// turn or bid through the engine's step from that point on.
void ApplyDecision(Game& g, DecisionPoint point, int seat, const Decision& d);

// Whether a rollout writes the status line, its history and the tool tips. No decision reads
// them, so a search skips them; writing them serves only to show that skipping changes nothing.
enum class RolloutTexts { Skip, Write };

// The one rollout loop: `g` is a copy of a game, changed in place. Its generators are reseeded
// from `seed` (the game's own, and the tools' seat sources' through a copy of them), then
// `change` makes the position to measure (a decision, or a training branch) and the game is
// played to its end by the built-in policy, without any search. Returns the seat's final margin
// or score.
double PlayOut(Game& g, int seat, std::uint64_t seed, const std::function<void(Game&)>& change,
               long maxSteps, RolloutScore score, RolloutTexts texts = RolloutTexts::Skip);

// The position a search's rollouts copy: the game without the texts and the log that a rollout
// which skips its texts neither reads nor writes, so that each copy is smaller.
Game RolloutStart(const Game& g);

// One rollout of a decision at its point.
double PlayRollout(Game& g, DecisionPoint point, int seat, const Decision& d, std::uint64_t seed,
                   const SearchBudget& budget);

}  // namespace ujo
