#include "tools/train/imitate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/decision.h"
#include "ai/expert.h"
#include "ai/search.h"
#include "ai/statistics.h"
#include "ai/valuation.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"
#include "tools/sim/players.h"
#include "tools/train/net.h"

namespace ujo::train {

namespace {

// A bound the output is never asked to pass: a lot worth far outside any game's.
constexpr double kUnbounded = 1e6;
// A turn's label sweeps the lot's worth this far either side of the player's, in these steps.
constexpr double kTurnStep = 0.01;
constexpr int kTurnSteps = 1000;

// The paired gap of option a over option b, over its standard error; 0 when it is no gap.
double GapOverError(const OptionScore& a, const OptionScore& b, double cap) {
    std::vector<double> diff(std::min(a.values.size(), b.values.size()));
    for (std::size_t i = 0; i < diff.size(); ++i) diff[i] = a.values[i] - b.values[i];
    const Estimate e = Summarise(diff);
    if (e.mean <= 0) return 0;
    return e.se > 0 ? std::min(cap, e.mean / e.se) : cap;
}

// The game's computer players, who also label: once the rules have made every opening bid, each
// close call of a computer seat is, at the sampling rate, scored by a search of its bids.
class LabellingPlayers : public ComputerPlayers {
  public:
    LabellingPlayers(const SeatSources* sources, const ImitateConfig& c, const TableSet& tables,
                     std::uint64_t seed, std::vector<Sample>& out, ImitateCounts& counts)
        : ComputerPlayers(sources),
          c_(c),
          tables_(tables),
          seed_(seed),
          out_(out),
          counts_(counts) {
        pick_.Seed(MixSeed(seed, 5));
        turnPick_.Seed(MixSeed(seed, 6));
    }

    void TakeTurn(Game& g) const override {
        if (!g.inRollout && c_.turnRate > 0) LabelTurn(g);
        ComputerPlayers::TakeTurn(g);
    }

    void OpeningBids(Game& g) const override {
        if (g.inRollout) {
            ComputerPlayers::OpeningBids(g);
            return;
        }
        const Arr<float, 0, 5> worth = g.LotValue;  // before the levelling of the lot's worths
        ComputerPlayers::OpeningBids(g);
        for (int p = 2; p <= g.NumPlayers; ++p) {
            if (g.Suns(4, p) <= 0 || !CloseCall(g, p, c_.closeMargin)) continue;
            if (pick_.Next() >= c_.sampleRate) continue;
            LabelBid(g, p, worth(p));
        }
    }

  private:
    // A close turn with nothing but a draw and a call to choose from (no God to spend, room in the
    // block), on the turn-start valuation the turn itself makes: the label is the run of lot
    // worths, nearest the one the player has, at which the rules choose as the search did.
    void LabelTurn(const Game& g) const {
        const int me = g.CurPlayer;
        if (me < 2 || g.EasyModeOn()) return;
        Game start = g;
        ValuationSnapshot(start, kTurnSnapshot);
        if (start.Block.size() >= 8 || (!start.Block.empty() && start.Tiles(kGod, me) > 0)) return;
        if (!CloseCall(start, me, c_.closeMargin)) return;
        if (turnPick_.Next() >= c_.turnRate) return;
        std::vector<Decision> options = ComputerTurnDecisions(start, me);
        if (options.size() != 2) return;

        const float worth = start.LotValue(me);
        Sample s;
        const std::optional<Split> split = Encode(start, me, worth, s);
        if (!split) return;
        const double out = split->out, rest = split->rest;

        Decision rule;
        rule.kind = RulesCall(start, me) ? DecisionKind::Call : DecisionKind::Draw;
        RuleChoiceFirst(options, rule);
        const SearchResult r = ScoreOptions(start, DecisionPoint::ComputerTurn, me, options,
                                            MixSeed(seed_, 3000000 + turnPoint_++), Budget());
        if (r.options.size() != 2 || r.options.front().rollouts < 2) return;
        ++counts_.turnsSearched;
        const std::size_t best = static_cast<std::size_t>(r.best);
        const Decision& chosen = r.options[best].decision;
        if (!(chosen == rule)) ++counts_.turnsDisagreed;
        s.weight =
            static_cast<float>(GapOverError(r.options[best], r.options[1 - best], c_.maxWeight));
        if (s.weight <= 0) return;

        // The rules' choice at worths a step apart around the player's own; a run that reaches
        // the sweep's end is open on that side.
        const bool call = chosen.kind == DecisionKind::Call;
        const auto choosesAt = [&](int k) {
            start.LotValue(me) = static_cast<float>(worth + k * kTurnStep);
            return RulesCall(start, me) == call;
        };
        int near = 0;
        while (!choosesAt(near) && !choosesAt(-near)) {
            if (++near > kTurnSteps) {
                ++counts_.infeasible;
                return;
            }
        }
        const int at = choosesAt(-near) ? -near : near;
        int first = at, last = at;
        while (first > -kTurnSteps && choosesAt(first - 1)) --first;
        while (last < kTurnSteps && choosesAt(last + 1)) ++last;
        const auto output = [&](double w) { return w - rest - s.correction; };
        const double low = first == -kTurnSteps
                               ? -kUnbounded
                               : output(worth + (first - 0.5) * kTurnStep) + c_.inside;
        const double high =
            last == kTurnSteps ? kUnbounded : output(worth + (last + 0.5) * kTurnStep) - c_.inside;
        // A choice the rules make by a hair gives no interval the output can keep to.
        if (chosen == rule && (out < low || out > high)) {
            ++counts_.infeasible;
            return;
        }
        Keep(s, low, high, chosen == rule);
    }

    // The lot network's output for player p's inputs, and the rest of the lot's worth `worth`.
    struct Split {
        double out;
        double rest;
    };
    // Starts s as a label of the lot network at g for player p, its interval still to be set.
    // The trainer's forward pass must be the game's: a lot whose network part it does not give
    // back teaches nothing about the network. The rest of the lot's worth (the sun on the block
    // it comes with) stays as the position has it.
    std::optional<Split> Encode(const Game& g, int p, float worth, Sample& s) const {
        s.players = static_cast<std::uint8_t>(g.NumPlayers);
        s.epoch = static_cast<std::uint8_t>(g.Epoch);
        s.game = static_cast<std::uint32_t>(seed_);
        s.kind = SampleKind::Interval;
        Game copy = g;
        if (!LotInputs(copy, p, s) || worth == 0) return std::nullopt;
        const double out = Forward(0, tables_.w[0], s.x.data());
        const float network = LotWorth(copy, p);
        if (std::fabs(out + s.correction - network) > 0.01) return std::nullopt;
        return Split{out, worth - network};
    }

    // Keeps the label with the output's interval [low, high], or counts that there is none.
    void Keep(Sample& s, double low, double high, bool agreed) const {
        if (low >= high) {
            ++counts_.infeasible;
            return;
        }
        s.target = static_cast<float>(low);
        s.high = static_cast<float>(high);
        out_.push_back(s);
        counts_.agreed.push_back(agreed);
    }

    SearchBudget Budget() const {
        SearchBudget budget;
        budget.rollouts = c_.rollouts;
        budget.threads = 1;
        budget.timeCapSeconds = 1e9;
        budget.maxSteps = c_.maxSteps;
        return budget;
    }

    void LabelBid(Game& g, int p, float worth) const {
        std::vector<Decision> options = ComputerBidDecisions(g, p);
        if (options.size() < 2) return;
        Sample s;
        const std::optional<Split> split = Encode(g, p, worth, s);
        if (!split) return;
        const double rest = split->rest;

        // The rule bids its highest face-up sun that costs less than the lot's levelled worth;
        // the players after the caller must beat the bids made before theirs.
        const float levelled = g.LotValue(p);
        const double a = levelled == worth ? 1.0 : 1.0 - 1.0 / (g.NumPlayers - 1);
        const double b = levelled - a * worth;
        Decision rule = options.front();  // a pass
        for (const Decision& d : options) {
            if (d.kind == DecisionKind::Bid && d.sun == g.Bid(p)) rule = d;
        }
        RuleChoiceFirst(options, rule);

        const SearchResult r = ScoreOptions(g, DecisionPoint::ComputerBid, p, options,
                                            MixSeed(seed_, 1000 + point_++), Budget());
        if (r.options.empty() || r.options.front().rollouts < 2) return;
        ++counts_.searched;
        const std::size_t best = static_cast<std::size_t>(r.best);
        const Decision& chosen = r.options[best].decision;
        if (!(chosen == rule)) ++counts_.disagreed;

        // How surely the choice is right: against the rule's bid where they differ, else against
        // the runner-up.
        std::size_t other = 0;
        if (best == 0) {
            for (std::size_t i = 1; i < r.options.size(); ++i) {
                if (other == 0 || r.options[i].mean > r.options[other].mean) other = i;
            }
        }
        s.weight =
            static_cast<float>(GapOverError(r.options[best], r.options[other], c_.maxWeight));
        if (s.weight <= 0) return;

        // The levelled worth that makes the rule bid the choice: above its cost and at most the
        // cost of every higher sun (a pass: at most the cost of every sun that would count).
        double lo = -kUnbounded, hi = kUnbounded;
        if (chosen.kind == DecisionKind::Bid) lo = SunCost(g, p, chosen.sun);
        for (const Decision& d : options) {
            if (d.kind == DecisionKind::Bid &&
                (chosen.kind != DecisionKind::Bid || d.sun > chosen.sun))
                hi = std::min(hi, static_cast<double>(SunCost(g, p, d.sun)));
        }
        // From the levelled worth back to the network's output.
        const auto output = [&](double levelledWorth) {
            return (levelledWorth - b) / a - rest - s.correction;
        };
        const double low = lo <= -kUnbounded ? -kUnbounded : output(lo) + c_.inside;
        const double high = hi >= kUnbounded ? kUnbounded : output(hi) - c_.inside;
        Keep(s, low, high, chosen == rule);
    }

    const ImitateConfig& c_;
    const TableSet& tables_;
    std::uint64_t seed_;
    std::vector<Sample>& out_;
    ImitateCounts& counts_;
    mutable Random pick_, turnPick_;  // apart, so that turn labels leave the bids' draws alone
    mutable std::uint64_t point_ = 0, turnPoint_ = 0;
};

}  // namespace

std::vector<Sample> ImitationSamples(const ImitateConfig& c, const WeightSet& weights,
                                     std::uint64_t seed, ImitateCounts& counts) {
    std::vector<Sample> out;
    HeadlessGame headless(seed);
    Game& g = headless.g;
    PlayWithTables(g, weights, c.players);
    const CleanSources sources(weights);
    const TableSet tables = FromWeightSet(weights);
    LabellingPlayers players(&sources.sources, c, tables, seed, out, counts);
    g.seats = &players;
    StartGame(g, c.players);
    sim::PlayOptions m;  // the search player's settings, as the simulator plays it
    m.maxSteps = c.maxSteps;
    std::uint64_t searches = 0;
    for (long steps = 0; g.GameState != state::GameOver && steps < c.maxSteps; ++steps) {
        if (c.searchSeatOne) {
            const std::vector<Decision> options = sim::SearchPlayerOptions(g, m, m.closeMargin);
            if (options.size() >= 2) {
                const SearchResult r =
                    ScoreOptions(g, DecisionPoint::Human, 1, options,
                                 MixSeed(seed, 2000000 + searches++), sim::SeatOneBudget(m, false));
                if (ApplyHumanDecision(g, options[static_cast<std::size_t>(r.best)])) continue;
            }
        }
        if (!AutoplayStep(g)) break;
    }
    return out;
}

std::vector<Sample> GenerateImitation(const ImitateConfig& c, const WeightSet& weights,
                                      std::uint64_t first, std::uint64_t last,
                                      ImitateCounts& counts,
                                      const std::function<void(long, long, long)>& progress) {
    std::vector<ImitateCounts> perGame(static_cast<std::size_t>(last - first));
    std::vector<Sample> out = SamplesOfGames(
        first, last, c.threads,
        [&](std::uint64_t seed, std::size_t game) {
            return ImitationSamples(c, weights, seed, perGame[game]);
        },
        progress);
    for (const ImitateCounts& k : perGame) {
        counts.searched += k.searched;
        counts.disagreed += k.disagreed;
        counts.turnsSearched += k.turnsSearched;
        counts.turnsDisagreed += k.turnsDisagreed;
        counts.infeasible += k.infeasible;
        counts.agreed.insert(counts.agreed.end(), k.agreed.begin(), k.agreed.end());
    }
    return out;
}

}  // namespace ujo::train
