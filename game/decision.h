// A decision in the engine's own terms: what the seat to act does, as a value that the rules
// record, the players choose and a search lists and applies, never a click or a caption.
#pragma once

#include <array>
#include <cstdint>

namespace ujo {

enum class DecisionKind : std::uint8_t {
    Draw,         // draw a tile from the bag
    Call,         // call Ujo
    GodExchange,  // spend a God on a block tile
    Pass,         // pass the auction (or, after an exchange, the turn)
    Bid,          // bid a sun
    Discard,      // the tiles an Unrest or an Earthquake takes
};

// Where a decision is taken. The human decides while the game waits for him; a computer player's
// turn, its bid and its discards are decided inside the engine's own step, at the points the search
// can stop it: after its turn-start valuation, after the auction's bids are first worked out, and
// in the taking of a lot it won, once its tiles are in and the discards owed are known.
enum class DecisionPoint : std::uint8_t { Human, ComputerTurn, ComputerBid, ComputerDiscard };

struct Decision {
    DecisionKind kind = DecisionKind::Draw;
    int type = 0;  // GodExchange: the tile type taken; the first block tile of that type goes
    int sun = 0;   // Bid: the sun's number
    // Discard: the tile types given up, in pick order (a type may repeat).
    std::array<std::int8_t, 8> discards{};
    int discardCount = 0;

    bool operator==(const Decision&) const = default;
};

}  // namespace ujo
