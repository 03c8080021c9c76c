// The valuation snapshot: fills the four valuation tables (LotValue, BlockSunValue, SunBidValue,
// SunNextValue) that the bidding, calling and God rules read. The human's call or drawn Ujo tile,
// the computer's turn start, the computer's re-valuation after a drawn Ujo tile and the hint each
// make one; they differ only in the points that the flags below name.
#pragma once

#include "game/record.h"

namespace ujo {

struct SnapshotOptions {
    // Clear LotValue(1..N) first and value only players with a face-up sun (the computer's turn
    // start, the hint). Otherwise LotValue is overwritten for players with a face-up sun only.
    bool clearLots = true;
    // Compute BlockSunValue afresh (every player when clearLots is off, else only those with a
    // face-up sun). When off, the old BlockSunValue is added to every player's LotValue.
    bool recomputeBlockSun = true;
    bool clearSunBids = true;  // SunBidValue(1..16) = 0 before the sun tables are filled
    // A higher sun is never worth less as bidding power than the same player's next lower face-up
    // sun (the re-valuation after a drawn Ujo tile, the hint).
    bool floorAtLowerSun = false;
    // Epoch 3: the player with the lowest sun total may value a sun at the block sun's worth.
    bool lowestTotalRule = true;
    // Level the lot values towards the leader between the lot values and the sun tables (the hint;
    // the auction start levels on its own).
    bool levelLots = false;
    // An empty block zeroes every player's lot value, not only those of players who can bid (the
    // auction precompute before the human's call or drawn Ujo tile).
    bool emptyBlockZeroesAll = false;
    // When a lower sun's carried worth raises the block sun's worth, the lot value is raised by
    // the difference, L + (S - B) (the computer's valuations and the hint); the precompute before
    // the human's call writes it as L - B + S. In single precision the two can differ in the
    // last place.
    bool raiseLotByDifference = true;
};

// The auction precompute before the human's call or drawn Ujo tile.
inline constexpr SnapshotOptions kAuctionPrecompute{false, true,  false, false,
                                                    true,  false, true,  false};
// The computer's turn start.
inline constexpr SnapshotOptions kTurnSnapshot{true, true, true, false, true, false};
// The computer's re-valuation after its drawn Ujo tile.
inline constexpr SnapshotOptions kUjoRevaluation{false, false, false, true, true, false};
// The hint's snapshot on the human's turn.
inline constexpr SnapshotOptions kHintSnapshot{true, true, true, true, false, true};

void ValuationSnapshot(Game& g, const SnapshotOptions& options);

// Lot worth of the current Block to a player (lot encoder then lot network).
float LotWorth(Game& g, int player);
// Bidding worth of a face-up sun in the current epoch, and its worth carried into the next one.
float SunBidWorth(Game& g, int player, int sun);
float SunCarriedWorth(Game& g, int player, int sun);
// The epoch-3 linear worth of a sun value, by player count.
float LinearSunWorth(const Game& g, int sun);

// Cost of bidding sun v to its holder p, and whether p would bid it (cost below LotValue(p)).
float SunCost(Game& g, int player, int sun);
bool WouldBid(Game& g, int player, int sun);

// The tests that a computer player's turn and the hint's advice share, for `me` on its turn.
// Hold-back: me holds the highest sun of all, the lot is worth more than that sun costs, and at
// least two track spaces are left.
bool HoldsBack(Game& g, int me);
// The opponents' highest sun that its holder would bid, and their highest sun; 0 when none.
struct OpponentSuns {
    int bestBid = 0;
    int highest = 0;
};
OpponentSuns ScanOpponentSuns(Game& g, int me);
// The lot is worth more to me than my highest sun costs, yet an opponent would bid a higher sun.
bool OutbidAnyway(Game& g, int me);

// The block tile a player would take with a God: among the tiles that pass `candidate`, the first
// position with the greatest worth of the tile alone (as a lot), if that worth is above 0;
// slot 0 otherwise. Block is restored.
struct TileChoice {
    int slot = 0;  // 1-based block position
    float worth = 0;
};
TileChoice BestTileForGod(Game& g, int player, bool (*candidate)(char));
// Tiles a God may be spent on by the general rule: not a God, a Nile, a Gold or a disaster.
bool GeneralGodCandidate(char tile);

// Whether a good tile is worth a God now: another player wants the block clearly more, the rest
// of the block is worth little to the player, or this is his last face-up sun.
bool ExchangeBeatsWaiting(const Game& g, int player, float tileWorth);

// Leader levelling: every player's lot value moves towards the leader's when the leader's score
// is above the average.
void LevelLotValues(Game& g);

}  // namespace ujo
