/*
 * Decides a computer player's close choices by search, each starting from the rules' own choice.
 * That choice is put first among the listed options, and a search's best mean margin replaces it
 * only when at least one rollout was run. LoggedOrSearchedBids sets seat 1's standing bid first
 * and then each computer bid in bidding order through g.Bid, so a later searched bid sees the
 * earlier ones. Discards are screened with a small budget, and the close finalists are rescored
 * with the full budget under whatever time cap is left. Seeds come from the generator's state, the
 * decision point and the seat.
 */
#include "ai/expert.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ai/game_log.h"
#include "ai/seat_source.h"
#include "ai/weight_set.h"
#include "game/facts.h"
#include "game/lot.h"

namespace ujo {

namespace {

// The settings used when the game's players carry none of their own.
const ExpertSettings kGameSettings{};

SearchBudget BudgetOf(const ExpertSettings& s) {
    SearchBudget b;
    b.rollouts = s.rollouts;
    b.timeCapSeconds = s.timeCapSeconds;
    b.threads = s.threads;
    return b;
}

Decision BidDecision(int bid) {
    Decision d;
    d.kind = bid > 0 ? DecisionKind::Bid : DecisionKind::Pass;
    d.sun = bid > 0 ? bid : 0;
    return d;
}

// The computer player whose bid counts k-th (k from 0): those after the caller, then (after the
// human) those up to the caller; 0 past the last.
int BidderAt(const Game& g, int k) {
    // With NumPlayers 5 and CurPlayer 3, after is 2, so k 0 gives 4 and k 1 gives 5; k 2 gives 2,
    // k 3 gives 3, and k 4 gives 4, which is past the caller, so 0.
    const int after = g.NumPlayers - g.CurPlayer;
    if (k < after) return g.CurPlayer + 1 + k;
    const int p = 2 + (k - after);
    return p <= g.CurPlayer ? p : 0;
}

// A search of the settings' budget, timed for a tool that asks.
SearchResult Search(const Game& g, DecisionPoint point, int seat,
                    const std::vector<Decision>& options, const ExpertSettings& s) {
    // The time reported spans the whole ScoreOptions call.
    const auto start = std::chrono::steady_clock::now();
    SearchResult r =
        ScoreOptions(g, point, seat, options, DecisionSeed(g, point, seat), BudgetOf(s), s.cancel);
    if (s.searched) {
        s.searched(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return r;
}

std::vector<int> TypesOf(const Decision& d) {
    return {d.discards.begin(), d.discards.begin() + d.discardCount};
}

}  // namespace

Decision ChooseDiscards(const Game& g, DecisionPoint point, int seat, std::vector<Decision> options,
                        std::uint64_t seed, const ExpertSettings& s) {
    // With fewer than two options there is nothing to search; an empty list yields a default
    // Decision.
    if (options.size() < 2) return options.empty() ? Decision{} : options.front();
    const auto start = std::chrono::steady_clock::now();
    SearchBudget screen = BudgetOf(s);
    screen.rollouts = std::min(s.rollouts, kExpertDiscardScreenRollouts);
    SearchResult r = ScoreOptions(g, point, seat, options, seed, screen, s.cancel);
    // When the screen ran no rollout, the first listed option stands, which is the rules' set when
    // RuleChoiceFirst found it.
    if (r.options.empty() || r.options.front().rollouts == 0) return options.front();

    const double best = r.options[static_cast<std::size_t>(r.best)].mean;
    std::vector<std::size_t> close;
    for (std::size_t i = 0; i < r.options.size(); ++i) {
        // The test is strict, so with a positive margin the best option always qualifies.
        if (r.options[i].mean > best - s.closeMargin) close.push_back(i);
    }
    // The best screened first; the rules' set keeps its place among equals.
    std::stable_sort(close.begin(), close.end(), [&](std::size_t a, std::size_t b) {
        return r.options[a].mean > r.options[b].mean;
    });
    if (close.size() > static_cast<std::size_t>(kExpertDiscardFinalists))
        close.resize(static_cast<std::size_t>(kExpertDiscardFinalists));
    std::sort(close.begin(), close.end());  // back in listed order: ties go to the rules
    // The screened best stands when the full search is cut short before a rollout.
    Decision choice = options[static_cast<std::size_t>(r.best)];
    // The full search runs only with at least two finalists and a budget above the screen's, for
    // example 192 rollouts against 16.
    if (close.size() >= 2 && s.rollouts > screen.rollouts) {
        std::vector<Decision> finalists;
        for (std::size_t i : close) finalists.push_back(options[i]);
        SearchBudget full = BudgetOf(s);
        // Screening time is taken off the cap, so the screen and the final search share one cap.
        full.timeCapSeconds -=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const SearchResult f = ScoreOptions(g, point, seat, finalists, seed, full, s.cancel);
        if (!f.options.empty() && f.options.front().rollouts > 0)
            choice = finalists[static_cast<std::size_t>(f.best)];
    }
    if (s.searched) {
        s.searched(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return choice;
}

std::optional<std::vector<int>> ExpertDiscards(Game& g, int w, int civ, int mon) {
    // Inside a rollout, discards are neither logged nor searched.
    if (g.inRollout) return std::nullopt;
    const auto legal = [&](const Decision& d) {
        return ComputerCouldMake(g, DecisionPoint::ComputerDiscard, w, d, civ, mon);
    };
    const auto choice = LoggedOrSearched(g, DecisionPoint::ComputerDiscard, w, legal, [&] {
        const Decision rule = DiscardSet(RuleDiscardPicks(g, w, civ, mon));
        std::vector<Decision> options = ComputerDiscardDecisions(g, w, civ, mon);
        // Past kExpertDiscardMaxSets (48) sets, or with fewer than two, the rules' set is taken
        // without a search.
        if (options.size() < 2 || options.size() > static_cast<std::size_t>(kExpertDiscardMaxSets))
            return rule;
        RuleChoiceFirst(options, rule);
        return ChooseDiscards(g, DecisionPoint::ComputerDiscard, w, std::move(options),
                              DecisionSeed(g, DecisionPoint::ComputerDiscard, w),
                              ExpertSettingsOf(g));
    });
    if (!choice) return std::nullopt;
    // Logged whether the choice came from the replayed log or from the search.
    LogComputerDiscards(g, w, *choice);
    return TypesOf(*choice);
}

void RuleChoiceFirst(std::vector<Decision>& options, const Decision& rule) {
    const auto it = std::find(options.begin(), options.end(), rule);
    // Rotating moves only the rule's option to the front and keeps the others' order; when it is
    // absent, the list is unchanged.
    if (it != options.end()) std::rotate(options.begin(), it, it + 1);
}

const ExpertSettings& ExpertSettingsOf(const Game& g) {
    const ExpertSettings* s = PlayersOf(g).expert;
    return s ? *s : kGameSettings;
}

bool SeatSearches(const Game& g, int p) {
    // Seat 1 and seats past the player count never search.
    if (g.inRollout || p < 2 || p > g.NumPlayers) return false;
    if (const SeatSources* sources = SourcesOf(g)) {
        if (const SeatSource* s = sources->For(p)) return s->search;
    }
    return g.expertOpponents;
}

bool CloseCall(const Game& g, int p, double margin) {
    for (int s = 1; s <= 4; ++s) {
        const int v = g.Suns(s, p);
        if (v <= 0) continue;
        // For example, a lot worth 10 against a sun costing 7.5 differs by 2.5, which is within
        // the default margin of 4, so the call is close.
        const float cost = g.SunBidValue(v) + g.SunNextValue(v);
        if (std::fabs(g.LotValue(p) - cost) < margin) return true;
    }
    return false;
}

std::uint64_t DecisionSeed(const Game& g, DecisionPoint point, int seat) {
    // The state is read, not drawn from, so computing the seed leaves the game's random sequence
    // unchanged.
    return MixSeed(MixSeed(g.Rnd.State(), static_cast<std::uint64_t>(point)),
                   static_cast<std::uint64_t>(seat));
}

std::vector<Decision> SearchedTurnOptions(const Game& g, int me, double closeMargin) {
    std::vector<Decision> options = ComputerTurnDecisions(g, me);
    const bool godChoice = std::any_of(options.begin(), options.end(), [](const Decision& d) {
        return d.kind == DecisionKind::GodExchange;
    });
    // A search needs two or more options and either an offered God exchange or a close call.
    if (options.size() < 2 || !(godChoice || CloseCall(g, me, closeMargin))) return {};
    return options;
}

Decision ExpertTurn(const Game& g, int me, const Decision& ruleChoice) {
    const ExpertSettings& s = ExpertSettingsOf(g);
    std::vector<Decision> options = SearchedTurnOptions(g, me, s.closeMargin);
    if (options.empty()) return ruleChoice;
    RuleChoiceFirst(options, ruleChoice);
    const SearchResult r = Search(g, DecisionPoint::ComputerTurn, me, options, s);
    if (r.options.empty() || r.options.front().rollouts == 0) return ruleChoice;
    return r.options[static_cast<std::size_t>(r.best)].decision;
}

void LoggedOrSearchedBids(Game& g) {
    const auto bid = [&](int p) {
        const auto legal = [&](const Decision& d) {
            return ComputerCouldMake(g, DecisionPoint::ComputerBid, p, d);
        };
        const auto chosen = LoggedOrSearched(g, DecisionPoint::ComputerBid, p, legal,
                                             [&] { return ExpertBid(g, p); });
        if (chosen)
            g.Bid(p) = static_cast<int16>(chosen->kind == DecisionKind::Bid ? chosen->sun : 0);
    };
    // Seat 1 goes first, and LoggedComputerDecision finds each seat's logged bid at offset seat
    // minus 1.
    bid(1);
    for (int k = 0, p = BidderAt(g, 0); p != 0; p = BidderAt(g, ++k)) bid(p);
}

Decision ExpertBid(const Game& g, int p) {
    const ExpertSettings& s = ExpertSettingsOf(g);
    const Decision rule = BidDecision(g.Bid(p));
    // A player with no fourth sun, or whose call is not close, keeps its rule bid.
    if (g.Suns(4, p) <= 0 || !CloseCall(g, p, s.closeMargin)) return rule;
    std::vector<Decision> options = ComputerBidDecisions(g, p);
    if (options.size() < 2) return rule;
    RuleChoiceFirst(options, rule);
    const SearchResult r = Search(g, DecisionPoint::ComputerBid, p, options, s);
    // A search that ran no rollout leaves the rule bid standing.
    if (r.options.empty() || r.options.front().rollouts == 0) return rule;
    return r.options[static_cast<std::size_t>(r.best)].decision;
}

}  // namespace ujo
