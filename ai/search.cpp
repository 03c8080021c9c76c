#include "ai/search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "ai/computer_turn.h"
#include "ai/seat_source.h"
#include "ai/statistics.h"
#include "ai/weight_set.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

double FinalMargin(const Game& g, int seat) {
    double others = 0;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (p != seat) others += g.Score(p);
    }
    return g.Score(seat) - others / (g.NumPlayers - 1);
}

void ApplyDecision(Game& g, DecisionPoint point, int seat, const Decision& d) {
    switch (point) {
        case DecisionPoint::Human:
            ApplyHumanDecision(g, d);
            break;
        case DecisionPoint::ComputerTurn:
            PlayComputerTurn(g, seat, d);
            break;
        case DecisionPoint::ComputerBid:
            g.Bid(seat) = static_cast<int16>(d.kind == DecisionKind::Bid ? d.sun : 0);
            OpenAuction(g);
            break;
        case DecisionPoint::ComputerDiscard:
            FinishComputerLot(g, seat, {d.discards.begin(), d.discards.begin() + d.discardCount});
            PassTurnOrEndEpoch(g);
            break;
    }
}

namespace {

// Two records alike in every field, the floats bit for bit: compared by value, a +0 and a -0 would
// pass for the same though a sum can tell them apart.
bool SameRecord(const Game& a, const Game& b) {
    const auto bits = [](const auto& x, const auto& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    return bits(a.Neuron, b.Neuron) && bits(a.SunNeuron, b.SunNeuron) &&
           bits(a.LotValue, b.LotValue) && bits(a.BlockSunValue, b.BlockSunValue) &&
           bits(a.SunNextValue, b.SunNextValue) && bits(a.SunBidValue, b.SunBidValue) &&
           bits(a.Difficulty, b.Difficulty) && bits(a.PharParams, b.PharParams) &&
           bits(a.LotWeights, b.LotWeights) && bits(a.SunWeights, b.SunWeights) && a == b;
}

// Where the rollouts of one index meet, option after option on one thread. Once a bid's auction
// is over, a rollout plays on from its copy of the game, its step count and nothing else (the
// thread's remembered valuations change no value, and a search whose seats' sources keep state
// outside the copy does not meet). So a copy that is, at the same step, the same record as an
// earlier option's copy was there ends as that rollout did: a losing bid and a pass mostly leave
// the same game once the lot has gone: about two in five of a 5-player bid search's rollouts.
class RolloutMeetings {
  public:
    // A new rollout index: what its options' copies were is forgotten.
    void Next() { used_ = 0; }

    // The result of an earlier option's rollout whose copy was g at this step; else nullopt, and
    // g is kept (when `keep`) until Ended tells its result.
    std::optional<double> Meet(const Game& g, long step, bool keep) {
        for (std::size_t k = 0; k < used_; ++k) {
            if (met_[k].step == step && SameRecord(met_[k].game, g)) return met_[k].value;
        }
        if (keep) {
            if (used_ == met_.size()) met_.emplace_back();
            met_[used_].game = g;  // over an earlier index's copy: its texts' room is reused
            met_[used_].step = step;
            ++used_;
        }
        return std::nullopt;
    }
    void Ended(double value) { met_[used_ - 1].value = value; }

  private:
    struct Met {
        Game game;
        long step = 0;
        double value = 0;
    };
    std::vector<Met> met_;
    std::size_t used_ = 0;
};

double PlayOutMeeting(Game& g, int seat, std::uint64_t seed,
                      const std::function<void(Game&)>& change, long maxSteps, RolloutScore score,
                      RolloutTexts texts, RolloutMeetings* meetings, bool keep) {
    // Boxes and focus requests of a rollout go nowhere; each thread has its own quiet ports.
    static thread_local QuietPorts quiet;
    g.ports = &quiet;
    g.inRollout = true;
    g.quietTexts = texts == RolloutTexts::Skip;
    SeatSources sources;
    ComputerPlayers players;
    if (const SeatSources* own = SourcesOf(g)) {
        sources = *own;
        players = PlayersOf(g);
        players.sources = &sources;
        g.seats = &players;
        sources.Generator().Seed(MixSeed(seed, 1));
    }
    g.Rnd.Seed(seed);
    change(g);
    long step = 0;
    if (meetings) {
        for (; step < maxSteps && state::InAuction(g.GameState) && AutoplayStep(g); ++step) {
        }
        if (const std::optional<double> met = meetings->Meet(g, step, keep)) return *met;
    }
    for (; step < maxSteps && AutoplayStep(g); ++step) {
    }
    const double result = score == RolloutScore::Margin ? FinalMargin(g, seat) : g.Score(seat);
    if (meetings && keep) meetings->Ended(result);
    return result;
}

}  // namespace

double PlayOut(Game& g, int seat, std::uint64_t seed, const std::function<void(Game&)>& change,
               long maxSteps, RolloutScore score, RolloutTexts texts) {
    return PlayOutMeeting(g, seat, seed, change, maxSteps, score, texts, nullptr, false);
}

Game RolloutStart(const Game& g) {
    Game start = g;
    start.History.clear();
    start.LastStatusLine.clear();
    start.board.StatusHistory.caption.clear();
    start.log = GameLog{};
    return start;
}

namespace {

double PlayRolloutMeeting(Game& g, DecisionPoint point, int seat, const Decision& d,
                          std::uint64_t seed, const SearchBudget& budget, RolloutMeetings* meetings,
                          bool keep) {
    return PlayOutMeeting(
        g, seat, seed, [&](Game& c) { ApplyDecision(c, point, seat, d); }, budget.maxSteps,
        budget.score, RolloutTexts::Skip, meetings, keep);
}

}  // namespace

double PlayRollout(Game& g, DecisionPoint point, int seat, const Decision& d, std::uint64_t seed,
                   const SearchBudget& budget) {
    return PlayRolloutMeeting(g, point, seat, d, seed, budget, nullptr, false);
}

namespace {

// Whether the options' rollouts can meet: at a bid, unless the seats' sources keep state of their
// own.
bool RolloutsMeet(const Game& g, DecisionPoint point) {
    const bool bid = point == DecisionPoint::ComputerBid ||
                     (point == DecisionPoint::Human &&
                      (g.GameState == state::Auction || g.GameState == state::ConfirmBid));
    return bid && SourcesKeepNoState(g);
}

using Clock = std::chrono::steady_clock;

// The rollouts of one search, shared by its threads: work item k is rollout k / n of option
// k % n, so that all options advance together and a cut-off leaves them nearly level; where the
// options' rollouts can meet, item k is rollout k of every option, on one thread.
class RolloutWork {
  public:
    RolloutWork(const Game& g, DecisionPoint point, int seat, const std::vector<Decision>& options,
                std::uint64_t seed, const SearchBudget& budget, const std::atomic<bool>* cancel,
                const SearchProgress& progress)
        : g_(RolloutStart(g)),
          point_(point),
          seat_(seat),
          options_(options),
          seed_(seed),
          budget_(budget),
          cancel_(cancel),
          progress_(progress),
          meet_(RolloutsMeet(g, point)),
          total_(static_cast<int>(options.size()) * budget.rollouts),
          values_(options.size(), std::vector<double>(static_cast<std::size_t>(budget.rollouts))),
          done_(options.size(), std::vector<char>(static_cast<std::size_t>(budget.rollouts), 0)),
          start_(Clock::now()) {}

    void Run() {
        Game copy;
        RolloutMeetings meetings;
        const int n = static_cast<int>(options_.size());
        const int group = meet_ ? n : 1;
        for (;;) {
            if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
                cancelled_ = true;
                return;
            }
            if (std::chrono::duration<double>(Clock::now() - start_).count() >
                budget_.timeCapSeconds) {
                timedOut_ = true;
                return;
            }
            const int first = next_.fetch_add(1) * group;
            if (first >= total_) return;
            meetings.Next();
            for (int k = first; k < first + group; ++k) {
                const std::size_t i = static_cast<std::size_t>(k % n);
                const std::size_t r = static_cast<std::size_t>(k / n);
                copy = g_;
                // The last option of a rollout index keeps nothing: no option comes to meet it.
                values_[i][r] =
                    PlayRolloutMeeting(copy, point_, seat_, options_[i], RolloutSeed(r), budget_,
                                       meet_ ? &meetings : nullptr, k + 1 < first + group);
                done_[i][r] = 1;
                const int finished = completed_.fetch_add(1) + 1;
                if (progress_) progress_(finished, total_);
            }
        }
    }

    SearchResult Result() const {
        SearchResult out;
        out.cancelled = cancelled_;
        out.timedOut = timedOut_;
        // Every option keeps the rollouts all options completed, so the scores stay paired.
        std::size_t used = static_cast<std::size_t>(budget_.rollouts);
        for (const auto& d : done_) {
            used = std::min<std::size_t>(
                used, static_cast<std::size_t>(std::find(d.begin(), d.end(), 0) - d.begin()));
        }
        for (std::size_t i = 0; i < options_.size(); ++i) {
            OptionScore s;
            s.decision = options_[i];
            s.rollouts = static_cast<int>(used);
            s.values.assign(values_[i].begin(), values_[i].begin() + static_cast<long>(used));
            const Estimate e = Summarise(s.values);
            s.mean = e.mean;
            s.se = e.se;
            out.options.push_back(std::move(s));
            if (i == 0 || s.mean > out.options[static_cast<std::size_t>(out.best)].mean) {
                out.best = static_cast<int>(i);
            }
        }
        return out;
    }

  private:
    std::uint64_t RolloutSeed(std::size_t r) const {
        const std::uint64_t seed = MixSeed(seed_, r);
        return budget_.seeding == RolloutSeeding::Mixed ? seed : MixSeed(seed, 0);
    }

    const Game g_;
    DecisionPoint point_;
    int seat_;
    const std::vector<Decision>& options_;
    std::uint64_t seed_;
    const SearchBudget& budget_;
    const std::atomic<bool>* cancel_;
    const SearchProgress& progress_;
    bool meet_;
    int total_;
    std::vector<std::vector<double>> values_;
    std::vector<std::vector<char>> done_;
    Clock::time_point start_;
    std::atomic<int> next_{0};
    std::atomic<int> completed_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> timedOut_{false};
};

}  // namespace

SearchResult ScoreOptions(const Game& g, DecisionPoint point, int seat,
                          const std::vector<Decision>& options, std::uint64_t seed,
                          const SearchBudget& budget, const std::atomic<bool>* cancel,
                          const SearchProgress& progress) {
    if (options.empty() || budget.rollouts <= 0) return {};
    RolloutWork work(g, point, seat, options, seed, budget, cancel, progress);
    const int threads = std::max(1, budget.threads);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back([&work] { work.Run(); });
    work.Run();
    for (std::thread& t : helpers) t.join();
    return work.Result();
}

}  // namespace ujo
