/*
 * Scores each of the human's options in rounds of rollouts that double in size up to a cap. Every
 * round's per-option mean and standard error are pooled into running sums, so the figures after
 * any round equal those of one run over all rollouts so far. Rounds go on until the caller
 * cancels, the time cap is hit, the per-option budget is spent or every 95% interval is narrow.
 */
#include "ai/analysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ai/statistics.h"
#include "ai/weight_set.h"

namespace ujo {

namespace {

// One option's rollouts over all rounds, kept as sums so that rounds of any size pool exactly.
struct Sums {
    double n = 0, sum = 0, squares = 0;

    // Adds a round's mean and standard error over n rollouts.
    void Add(const OptionScore& s) {
        const double k = s.rollouts;
        n += k;
        sum += k * s.mean;
        // Rebuilds the round's sum of squares from its standard error: se² = (Σx² −
        // k·mean²)/((k−1)k), so Σx² = se²·k(k−1) + k·mean².
        squares += s.se * s.se * k * (k - 1) + k * s.mean * s.mean;
    }
    double Mean() const { return n > 0 ? sum / n : 0; }
    double StandardError() const {
        if (n < 2) return 0;
        // This is the sum of squared deviations. It is clamped at zero because rounding can push
        // it slightly negative when all results are nearly equal.
        const double spread = std::max(0.0, squares - n * Mean() * Mean());
        // Dividing by n−1 gives the sample variance, and dividing by n again gives the squared
        // standard error of the mean.
        return std::sqrt(spread / (n - 1) / n);
    }
};

void Fill(Analysis& a, const std::vector<Sums>& sums) {
    a.best = -1;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        OptionEstimate& o = a.options[i];
        o.mean = sums[i].Mean();
        o.low = IntervalLow(o.mean, sums[i].StandardError());
        o.high = IntervalHigh(o.mean, sums[i].StandardError());
        o.rollouts = static_cast<int>(sums[i].n);
        if (a.best < 0 || o.mean > a.options[static_cast<std::size_t>(a.best)].mean)
            a.best = static_cast<int>(i);
    }
    // The first option's count is reported as the per-option count.
    a.rollouts = sums.empty() ? 0 : static_cast<int>(sums.front().n);
}

bool Narrow(const Analysis& a, double width) {
    // One rollout says nothing of the spread: a single-rollout interval is not narrow.
    return a.rollouts > 1 && std::all_of(a.options.begin(), a.options.end(),
                                         [&](const auto& o) { return o.high - o.low < width; });
}

}  // namespace

Analysis AnalysePosition(const Game& g, const AnalysisSettings& settings,
                         const std::atomic<bool>* cancel,
                         const std::function<void(const Analysis&)>& update,
                         const SearchProgress& progress) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Analysis a;
    const std::vector<Decision> decisions = HumanDecisions(g);
    for (const Decision& d : decisions) a.options.push_back({d, DescribeDecision(g, d)});
    std::vector<Sums> sums(decisions.size());
    const int budget = std::max(1, settings.rollouts);
    const int total = budget * static_cast<int>(decisions.size());
    // The seed comes from the game's start and its log length, so one position gives the same
    // rollouts. Each round mixes in its index to get fresh draws.
    const std::uint64_t seed = MixSeed(g.log.start.random, g.log.entries.size());
    a.settled = decisions.empty();
    int round = 0;
    int size = std::max(1, settings.firstRollouts);
    while (!decisions.empty() && !a.settled) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        SearchBudget b;
        // A round never asks past the remaining budget. With the defaults, rounds run 8, 16, 32,
        // 64, 128, then 128 each until 2000.
        b.rollouts = std::min(size, budget - a.rollouts);
        b.threads = settings.threads;
        b.timeCapSeconds = settings.timeCapSeconds - elapsed;
        // Rollouts already done over all options, which offsets this round's progress within the
        // whole budget.
        const int before = a.rollouts * static_cast<int>(decisions.size());
        const SearchResult r = ScoreOptions(g, DecisionPoint::Human, 1, decisions,
                                            MixSeed(seed, static_cast<std::uint64_t>(round)), b,
                                            cancel, [&](int done, int) {
                                                if (progress) progress(before + done, total);
                                            });
        // A round cut off before any rollout finished leaves the figures as they were.
        if (!r.options.empty() && r.options.front().rollouts > 0) {
            for (std::size_t i = 0; i < sums.size(); ++i) sums[i].Add(r.options[i]);
            Fill(a, sums);
        }
        if (r.cancelled || (cancel && cancel->load())) {
            a.cancelled = true;
            break;
        }
        a.settled = r.timedOut || a.rollouts >= budget || Narrow(a, settings.settleWidth);
        if (update && !a.settled) update(a);
        ++round;
        size = std::min(2 * size, std::max(1, settings.largestRound));
    }
    // This call always comes. With no options it is the only call, reporting an empty analysis
    // that counts as settled.
    if (update) update(a);
    return a;
}

}  // namespace ujo
