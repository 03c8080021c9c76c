// The turn machine's states by name. The record keeps the state as the number the rules give it
// (saved games and the console show that number), so these are plain constants, not a new type.
#pragma once

#include <cstdint>

namespace ujo::state {

enum : std::int16_t {
    None = 0,         // before the first game
    Turn = 1,         // the human's turn: draw, call Ujo or use a God
    ConfirmTurn = 2,  // a draw or a call waits for Confirm
    AfterDraw = 3,    // the human has drawn; Continue passes the turn
    Auction = 4,      // the human bids or passes
    ConfirmBid = 5,   // a bid or a pass waits for Confirm
    AuctionOver = 6,  // the lot has gone (or nobody took it); Continue settles it
    GodPick = 7,      // the human picks the block tile a God takes
    ConfirmGod = 8,   // that exchange waits for Confirm
    ComputerGod = 9,  // a computer player has used a God; Continue settles it
    Discard = 10,     // the human picks the tiles an Unrest or an Earthquake takes
    EpochOver = 11,   // Continue starts the next epoch
    AfterGod = 12,    // after the human's exchange: pass or use another God
    GameOver = 13,
};

}  // namespace ujo::state
