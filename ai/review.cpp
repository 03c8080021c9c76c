/*
 * Reviews a logged game. The log is first replayed once to its end, and the review is refused if
 * the game does not follow it or ends in a position the rules disallow. Then each human decision
 * is replayed from a fresh copy of `base`, and all its open options are scored by paired rollouts
 * through ScoreOptions. The points lost are the mean, rollout by rollout, of the best option's
 * margin less the chosen one's. ReviewGame gathers the rows costliest first and totals them;
 * ReviewTable prints them.
 */
#include "ai/review.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/game_log.h"
#include "ai/search.h"
#include "ai/statistics.h"
#include "ai/weight_set.h"
#include "game/invariants.h"

namespace ujo {

namespace {

// The rollouts' margins of every option, rollout by rollout, every option meeting the same draws
// so that the differences can be paired.
bool ScorePaired(const Game& g, const std::vector<Decision>& options, std::uint64_t seed,
                 const ReviewSettings& s, const std::atomic<bool>* cancel,
                 std::vector<std::vector<double>>& values) {
    SearchBudget budget;
    budget.rollouts = s.rollouts;
    budget.threads = s.threads;
    budget.timeCapSeconds = 1e9;  // the review's budget is its rollouts; cancel stops it
    budget.seeding = RolloutSeeding::AsOneRolloutSearches;
    SearchResult result = ScoreOptions(g, DecisionPoint::Human, 1, options, seed, budget, cancel);
    // A cancelled search, or one that kept fewer rollouts than asked, gives no row rather than a
    // row from a shorter sample.
    if (result.cancelled || result.options.size() != options.size() ||
        result.options.front().rollouts != s.rollouts)
        return false;
    values.clear();
    for (OptionScore& o : result.options) values.push_back(std::move(o.values));
    return true;
}

double Mean(const std::vector<double>& v) {
    return Summarise(v).mean;
}

}  // namespace

bool ReviewDecision(const Game& base, const GameLog& log, std::size_t entry,
                    const ReviewSettings& settings, const std::atomic<bool>* cancel,
                    ReviewRow& row) {
    Game g = base;
    // A problem from the replay means the game does not reach this entry.
    if (ReplayGame(g, log, entry)) return false;
    const std::vector<Decision> options = HumanDecisions(g);
    const LogEntry& e = log.entries[entry];
    const Decision chosen = DecisionOf(e);
    const auto at = std::find(options.begin(), options.end(), chosen);
    // A decision with a single option, or whose logged choice is not among the options now open,
    // leaves no row.
    if (options.size() < 2 || at == options.end()) return false;
    std::vector<std::vector<double>> values;
    // Mixing the game's start, the settings' seed and the entry gives each decision its own draws,
    // the same on every run.
    const std::uint64_t seed = MixSeed(MixSeed(log.start.random, settings.seed), entry);
    if (!ScorePaired(g, options, seed, settings, cancel, values)) return false;

    std::size_t best = 0;
    // Strict > keeps the first of equal means, as SearchResult's best does.
    for (std::size_t i = 1; i < options.size(); ++i) {
        if (Mean(values[i]) > Mean(values[best])) best = i;
    }
    const std::size_t mine = static_cast<std::size_t>(at - options.begin());
    std::vector<double> diff(values[best].size());
    // Rollout r of both options met the same draws, so the difference is paired. Best margins {3,
    // 5} against chosen {1, 5} give diffs {2, 0} and lost 1. When the chosen option is the best,
    // every diff is 0.
    for (std::size_t r = 0; r < diff.size(); ++r) diff[r] = values[best][r] - values[mine][r];
    const Estimate lost = Summarise(diff);
    const double mean = lost.mean;
    const double se = lost.se;

    row.entry = entry;
    row.epoch = e.epoch;
    row.turn = e.turn;
    row.chosen = chosen;
    row.best = options[best];
    row.chosenText = DescribeDecision(g, chosen);
    row.bestText = DescribeDecision(g, options[best]);
    row.lost = mean;
    row.low = IntervalLow(mean, se);
    row.high = IntervalHigh(mean, se);
    row.rollouts = static_cast<int>(diff.size());
    row.options.clear();
    for (std::size_t i = 0; i < options.size(); ++i)
        row.options.push_back(
            {options[i], Mean(values[i]), Summarise(values[i]).se, row.rollouts, {}});
    return true;
}

Review ReviewGame(const Game& base, const GameLog& log, const ReviewSettings& settings,
                  const std::atomic<bool>* cancel, const ReviewProgress& progress) {
    Review review;
    if (!log.valid) {
        review.problem = kNoLogText;
        return review;
    }
    // The whole game first: a log the game does not follow is refused before any search.
    {
        Game g = base;
        if (auto problem = ReplayGame(g, log, log.entries.size())) {
            review.problem = "This game cannot be reviewed: " + *problem + ".";
            return review;
        }
        // Each decision legal is not yet a game the rules could have reached.
        if (auto broken = CheckGame(g)) {
            review.problem =
                "This game cannot be reviewed: the game its log replays to is not "
                "one the rules allow (" +
                *broken + ").";
            return review;
        }
    }
    const std::vector<std::size_t> human = HumanDecisionIndices(log);
    int done = 0;
    for (const std::size_t entry : human) {
        if (cancel && cancel->load()) {
            review.cancelled = true;
            break;
        }
        ReviewRow row;
        // A decision that gives no row still counts toward progress, so `done` reaches the total.
        if (ReviewDecision(base, log, entry, settings, cancel, row)) review.rows.push_back(row);
        if (progress) progress(++done, static_cast<int>(human.size()));
    }
    // Also catches a cancel that stopped the last decision's search after the loop's check.
    if (cancel && cancel->load()) review.cancelled = true;
    // Stable, so rows of equal loss stay in log order.
    std::stable_sort(review.rows.begin(), review.rows.end(),
                     [](const ReviewRow& a, const ReviewRow& b) { return a.lost > b.lost; });
    for (const ReviewRow& r : review.rows) review.totalLost += r.lost;
    return review;
}

std::string ReviewTable(const Review& review) {
    if (!review.problem.empty()) return review.problem + "\n";
    std::string out =
        "Epoch  Turn  You                           Search prefers                "
        "Points lost (95% interval)\n";
    char line[256];
    for (const ReviewRow& r : review.rows) {
        // %-28.28s pads or cuts each description to 28 characters to keep the columns aligned.
        std::snprintf(line, sizeof line, "%5d  %4d  %-28.28s  %-28.28s  %5.2f (%.2f to %.2f)\n",
                      r.epoch, r.turn, r.chosenText.c_str(), r.bestText.c_str(), r.lost, r.low,
                      r.high);
        out += line;
    }
    if (review.cancelled) out += "The review was cancelled.\n";
    std::snprintf(line, sizeof line, "Summary: decisions that cost you about %.0f points\n",
                  review.totalLost);
    out += line;
    return out;
}

}  // namespace ujo
