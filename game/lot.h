// Taking the lot: the pieces that the automatic player of seat 1 shares with the computer winners'
// discard rules.
#pragma once

#include <array>
#include <vector>

#include "game/record.h"

namespace ujo {

// The five civilization types (5..9) in the order a winner gives them up to Unrest: most left in
// the bag first, then most computer holders, then by type. Computed once per lot.
std::array<int, 5> UnrestOrder(const Game& g);
// The civilization type a player gives up next in that order (a type held twice or more before a
// single), or 0 when he holds none.
int UnrestPick(const Game& g, int player, const std::array<int, 5>& order);

// The eight monument types (11..18) in the order a winner gives them up to an Earthquake.
std::array<int, 8> QuakeOrder(const Game& g);
// The monument type a player gives up next: pairs are broken first, then singles, then larger
// groups, smallest first; 0 when he holds none.
int QuakePick(const Game& g, int player, const std::array<int, 8>& order);

// What a lot's winner owes to its Unrest and Earthquake tiles, as far as his holding can pay.
struct OwedDiscards {
    int civ = 0;
    int mon = 0;
};
// The first part of taking the lot, for the auction's winner (nothing when nobody won): his sun
// for the one on the block, the lot's tiles into his holding, Funeral and Drought losses.
OwedDiscards TakeLotTiles(Game& g);

// The tiles a player gives up by those rules when he owes `civ` civilization tiles and then `mon`
// monuments, in the order given up.
std::vector<int> RuleDiscardPicks(const Game& g, int player, int civ, int mon);

// The end of a computer winner's taking of the lot: it gives up `types` (civilization tiles and
// monuments owed to Unrest and Earthquake), and the block and the bids are cleared.
void FinishComputerLot(Game& g, int player, const std::vector<int>& types);

// Funeral and Drought losses, applied at once to whoever takes them (a lot's winner, or the human
// with a God): a Funeral loss takes a Pharaoh if there is one; a Drought loss takes a Flood, or a
// Nile when no Flood is left. The player's row is refreshed when there was a loss to apply.
void LosePharaohs(Game& g, int player, int losses);
void LoseToDrought(Game& g, int player, int losses);

// The human's discard count when he wins a lot with Unrest or Earthquake: sets the status, the
// owed counts and state 10 and takes the lot. Returns false (doing nothing) when nothing is owed.
bool HumanDiscardPath(Game& g);

}  // namespace ujo
