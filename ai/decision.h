// The decisions of the game in the engine's own terms: what the seat to act may do, applied
// directly through the rule procedures, so that a search, the simulator's players and the window's
// analysis never act by clicking controls or read a choice back out of a caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/decision.h"
#include "game/record.h"

namespace ujo {

// The decisions open to the human in the state the game waits in: at his turn (states 1, 2 and
// 12), in an auction (4, 5) and at his discards (10). Empty where the only way on is Continue
// or a choice already half made in a God exchange (7, 8).
std::vector<Decision> HumanDecisions(const Game& g);

// Carries out one of the human's decisions as his clicks would, confirmation included. Returns
// false, leaving g untouched, when the decision is not among HumanDecisions(g).
bool ApplyHumanDecision(Game& g, const Decision& d);

// A computer player's turn options after its turn-start valuation: draw while the block has room,
// call, and a God for each kind of block tile its God rules would ever take.
std::vector<Decision> ComputerTurnDecisions(const Game& g, int me);

// A computer player's bids once the auction's bids are first worked out: a pass and each face-up
// sun that can still count (the players after the caller must beat the bids made before theirs).
std::vector<Decision> ComputerBidDecisions(const Game& g, int player);

// The ways a computer player who won a lot can give up `civ` civilization tiles and then `mon`
// monuments from its holding, each set once (types ascending within a kind); none past 8 tiles.
std::vector<Decision> ComputerDiscardDecisions(const Game& g, int player, int civ, int mon);

// The discard decision that gives up `types` (at most 8), in the order the lists above hold them.
Decision DiscardSet(const std::vector<int>& types);

// Whether a decision is among the options.
bool Lists(const std::vector<Decision>& options, const Decision& d);

// Whether computer player `seat` could make `d` at a point of its own: a turn among its turn
// options; a pass, or a bid of a face-up sun it holds; discards among the ways to pay `civ`
// civilization tiles and then `mon` monuments, or the rules' own (which give up fewer when the
// holding runs short).
bool ComputerCouldMake(const Game& g, DecisionPoint point, int seat, const Decision& d, int civ = 0,
                       int mon = 0);

// Short text of a decision for tables and the window: "Draw", "Call Ujo", "God for Pyramid",
// "Pass", "Bid 7", "Discard Pharaoh, Pyramid".
std::string DescribeDecision(const Game& g, const Decision& d);

}  // namespace ujo
