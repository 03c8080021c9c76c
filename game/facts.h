// Facts of a running game that the record holds but that more than one reader needs: the bid to
// beat in an auction, the game's winner, whose turn it is and how a sun stands. Tools, the search
// and the window read them here, never from captions, colours or positions on the board.
#pragma once

#include "game/record.h"

namespace ujo {

// Easy Mode's Difficulty; without Easy Mode the Difficulty is 1.
inline constexpr float kEasyDifficulty = 0.55f;
inline float DifficultyFor(bool easyMode) {
    return easyMode ? kEasyDifficulty : 1.0f;
}

// Easy Mode on or off, with the Difficulty that goes with it and the menu mark that shows it.
inline void SetEasyMode(Game& g, bool on) {
    g.EasyMode = on;
    g.board.menu.EasyMode.checked = on;
    g.Difficulty = DifficultyFor(on);
}

// The bid the human must beat in the running auction: the highest bid of the players after the
// caller (they bid before him), 0 when they all passed.
int HighBid(const Game& g);

// The player holding that bid, 0 when there is none.
int HighBidder(const Game& g);

// Whether the human must bid in the running auction: he called Ujo of his own will (on a block
// not yet full) and everybody before him passed.
bool HumanMustBid(const Game& g);

// The player ahead on the scores: the highest score, ties to the highest sun.
int Leader(const Game& g);
// The winner of a finished game, 0 while it runs.
int Winner(const Game& g);

// The player whose turn it is (the drawer or caller of the running turn, the row the turn marker
// points at); 0 before the first game and once the game is over, when the marker stays where the
// last turn left it.
int TurnHolder(const Game& g);

// The first block position (1-based) holding a tile of a type; 0 when none does.
int BlockSlotOf(const Game& g, int type);
// The slot (1..4) in which a player holds a sun, face up; 0 when he does not.
int SunSlotOf(const Game& g, int player, int sun);

// How a player's sun slot stands: empty, face up, face down, or face up and bid in the auction.
enum class SunStanding { Empty, FaceUp, FaceDown, Bid };
SunStanding SunStandingOf(const Game& g, int player, int slot);

}  // namespace ujo
