// The review of a logged game: each decision of the human, replayed to, scored against its
// alternatives by the search, with the points it cost him.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/decision.h"
#include "ai/search.h"
#include "game/record.h"

namespace ujo {

struct ReviewRow {
    std::size_t entry = 0;  // index of the decision in the log
    int epoch = 0;
    int turn = 0;
    Decision chosen;
    Decision best;
    std::string chosenText;
    std::string bestText;
    // Mean margin of the search's preference less that of the human's decision, and a 95%
    // interval from the paired differences of the rollouts.
    double lost = 0;
    double low = 0;
    double high = 0;
    int rollouts = 0;
    // Every option open at the decision with its mean margin, in HumanDecisions order.
    std::vector<OptionScore> options;
};

struct ReviewSettings {
    int rollouts = 48;  // per option and decision
    int threads = 2;
    std::uint64_t seed = 0;  // mixed with the game's own start; another seed gives other rollouts
};

struct Review {
    std::vector<ReviewRow> rows;  // costliest first
    double totalLost = 0;         // the sum of the rows' points lost
    bool cancelled = false;
    std::string problem;  // why the game cannot be reviewed; empty when it was
};

// Called as decisions are scored: decisions done, of all the human's decisions.
using ReviewProgress = std::function<void(int done, int total)>;

// Reviews the logged game. `base` is a record after start-up (weights loaded, ports set); it is
// copied, never changed. Decisions with a single option are not rows. `cancel`, when set, stops
// the review between rollouts; the rows scored so far are kept.
Review ReviewGame(const Game& base, const GameLog& log, const ReviewSettings& settings,
                  const std::atomic<bool>* cancel = nullptr, const ReviewProgress& progress = {});

// Scores one human decision of the log (its index in the log), or returns false when the game
// does not reach it or it left no choice.
bool ReviewDecision(const Game& base, const GameLog& log, std::size_t entry,
                    const ReviewSettings& settings, const std::atomic<bool>* cancel,
                    ReviewRow& row);

// The review as a table: one line per row, then "Decisions that cost you about N points".
std::string ReviewTable(const Review& review);

}  // namespace ujo
