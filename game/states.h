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

// The states in which the game waits for the human's decision: his turn, his bid, his discards,
// and the pass or next God after his exchange.
constexpr bool WaitsForHuman(int s) {
    return s == Turn || s == ConfirmTurn || s == Auction || s == ConfirmBid || s == Discard ||
           s == AfterGod;
}

// The states in which the game waits for Continue.
constexpr bool WaitsForContinue(int s) {
    return s == AfterDraw || s == AuctionOver || s == ComputerGod || s == EpochOver;
}

// The states in which a choice of the human's may wait on Confirm (game/record.h's PendingChoice).
constexpr bool HoldsPendingChoice(int s) {
    return s == ConfirmTurn || s == ConfirmBid || s == ConfirmGod || s == Discard || s == AfterGod;
}

// The states of a running auction, its settlement included.
constexpr bool InAuction(int s) {
    return s == Auction || s == ConfirmBid || s == AuctionOver;
}

// The states in which the human acts on his own turn.
constexpr bool HumanTurn(int s) {
    return s == Turn || s == ConfirmTurn || s == GodPick || s == ConfirmGod || s == AfterGod;
}

// The states in which the hint answers: the human's turn before or during a choice, and his bid.
constexpr bool HintAnswers(int s) {
    return s == Turn || s == ConfirmTurn || s == GodPick || s == ConfirmGod || s == Auction ||
           s == ConfirmBid;
}

}  // namespace ujo::state
