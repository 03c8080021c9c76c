// Expert Opponents: computer players that value with the built-in tables as always, but at a
// close decision score the legal options by the search and take the best mean margin. What is not
// close follows the computer players' rules unchanged.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ai/decision.h"
#include "ai/game_log.h"
#include "ai/search.h"
#include "game/record.h"

namespace ujo {

// Rollouts per option at a searched decision: the budget that decides, the same on any machine.
inline constexpr int kExpertRollouts = 192;
// A decision is close when a face-up sun of the player costs within this many points of what the
// lot is worth to him.
inline constexpr double kExpertCloseMargin = 4.0;
// Discards can offer dozens of sets: each is first scored with this many rollouts, and the full
// budget then decides among those within the closeness of the best, at most this many of them.
inline constexpr int kExpertDiscardScreenRollouts = 16;
inline constexpr int kExpertDiscardFinalists = 4;
// More sets than this (a lot of several Unrests and Earthquakes) are left to the rules.
inline constexpr int kExpertDiscardMaxSets = 48;
// A safety net for slow machines: a search stops starting rollouts after this long.
inline constexpr double kExpertTimeCapSeconds = 0.8;

struct ExpertSettings {
    int rollouts = kExpertRollouts;
    double closeMargin = kExpertCloseMargin;
    double timeCapSeconds = kExpertTimeCapSeconds;
    int threads = 2;  // both cores; the simulator, which runs games in parallel, uses 1
    // Tools only: told the wall-clock seconds of every search a computer player makes.
    std::function<void(double seconds)> searched;
    // When set and true, a search stops between rollouts (a window closing mid-search).
    const std::atomic<bool>* cancel = nullptr;
};

// The settings a game's computer players search with.
const ExpertSettings& ExpertSettingsOf(const Game& g);

// Whether player p searches its close decisions: never inside a rollout; a tool's seat source
// says so for its seat; else the game's Expert Opponents option.
bool SeatSearches(const Game& g, int p);

// Whether a face-up sun of player p costs within `margin` of the lot's worth to p, on the
// valuation tables as they stand.
bool CloseCall(const Game& g, int p, double margin);

// The seed of a search at a computer player's decision: from the game's generator state (read,
// never drawn from), the decision point and the seat.
std::uint64_t DecisionSeed(const Game& g, DecisionPoint point, int seat);

// The turn options player p's search scores (its turn-start valuation made): the computer turn
// options whenever a God can be spent or the turn is close; empty when the rules decide.
std::vector<Decision> SearchedTurnOptions(const Game& g, int p, double closeMargin);

// Puts the rules' own choice first among the options, so that it wins ties.
void RuleChoiceFirst(std::vector<Decision>& options, const Decision& rule);

// How a computer player decides at each of its points, the same everywhere: a replayed game takes
// the logged decision and never searches; else a seat that searches takes `search`'s; else
// nullopt, and the rules' own choice stands.
// `legal` tells a decision the seat could have made from one a log from outside names. A template,
// so that a rollout's computer turns, which neither replay nor search, wrap nothing.
template <class Legal, class Search>
std::optional<Decision> LoggedOrSearched(Game& g, DecisionPoint point, int seat, const Legal& legal,
                                         const Search& search) {
    if (g.log.replaying && !g.inRollout) return LoggedComputerDecision(g, point, seat, legal);
    if (!SeatSearches(g, seat)) return std::nullopt;
    return search();
}

// A computer player's turn with its turn-start valuation made: the rules' own choice unless the
// turn is close, else the option with the best mean margin (the rules' choice wins ties).
Decision ExpertTurn(const Game& g, int me, const Decision& ruleChoice);

// A searching computer player's bid where the auction's bids are first worked out (the bids of
// those before it in bidding order already searched): its rule bid in g.Bid unless the bid is
// close, else the option with the best mean margin.
Decision ExpertBid(const Game& g, int p);

// Where the auction's bids are first worked out, the rules' bids in g.Bid: seat 1's standing bid
// and then each computer player's in bidding order, logged or searched as LoggedOrSearched says.
void LoggedOrSearchedBids(Game& g);

// Discard sets in a searched game (`options` with the rules' own set first): every set is
// screened, and the full budget decides among the sets close to the best; a set alone in being
// close is taken. Shared by the computer seats and the simulator's expert in seat 1.
Decision ChooseDiscards(const Game& g, DecisionPoint point, int seat, std::vector<Decision> options,
                        std::uint64_t seed, const ExpertSettings& s);

// Run in the taking of a lot that computer player w won, with `civ` civilization tiles and then
// `mon` monuments owed: the tiles it gives up when it searches (or when a replayed game logged
// them), in the order given up, logged; nullopt leaves the choice to the rules, unlogged, as
// games were logged before the discards were searched.
std::optional<std::vector<int>> ExpertDiscards(Game& g, int w, int civ, int mon);

}  // namespace ujo
