// The analysis of the decision the human faces: every option scored by the search in rounds of
// growing size, so that a first estimate comes at once and the figures then settle.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/decision.h"
#include "ai/search.h"
#include "game/record.h"

namespace ujo {

struct AnalysisSettings {
    int firstRollouts = 8;   // per option in the first round; each later round doubles it,
    int largestRound = 128;  // up to this, so that the figures are checked often enough to
                             // stop soon after they have settled
    // Per option in all: the budget. The analysis settles before it once every option's 95%
    // interval is narrower than settleWidth points.
    int rollouts = 2000;
    double settleWidth = 1.0;
    // Rollouts in flight finish after the cap: a little under five seconds keeps the whole
    // analysis within them.
    double timeCapSeconds = 4.8;
    int threads = 2;
};

struct OptionEstimate {
    Decision decision;
    std::string text;  // as DescribeDecision writes it
    double mean = 0;   // the estimated margin: points against the opponents' mean
    double low = 0;    // its 95% interval
    double high = 0;
    int rollouts = 0;
};

struct Analysis {
    std::vector<OptionEstimate> options;  // in HumanDecisions order
    int best = -1;                        // the option of the greatest mean; -1 with none
    int rollouts = 0;                     // per option so far
    bool settled = false;                 // every interval narrow enough, or the budget spent
    bool cancelled = false;
};

// Analyses the human's decision in g, which is only read: the rollouts play copies with
// generators of their own, seeded from the game's start and its log, so that the game's own
// draws are never touched and the same position gives the same figures. `update` is called
// after every round with the figures so far (the last call has `settled` or `cancelled` set);
// `progress`, from the search's threads, with the rollouts done of the whole budget.
Analysis AnalysePosition(const Game& g, const AnalysisSettings& settings,
                         const std::atomic<bool>* cancel = nullptr,
                         const std::function<void(const Analysis&)>& update = {},
                         const SearchProgress& progress = {});

}  // namespace ujo
