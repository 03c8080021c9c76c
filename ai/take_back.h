// Take Back and Redo: the game is replayed from its log up to a decision of the human's, so that
// what he meets again is what he met then, the same draws to come included.
#pragma once

#include "game/record.h"

namespace ujo {

// Puts the game back to where it waited for the human's last logged decision, undoing it and the
// computer players' turns after it; the decisions undone wait for Redo. Options, the player's name
// and the ports stay as they are. Returns false, with g unchanged, when there is nothing to take
// back (Take Back disabled) or the log does not replay.
bool TakeBack(Game& g);

// Makes the next decision taken back again, with the computer players' turns that followed it,
// up to the human's next decision. Returns false, with g unchanged, when there is nothing to redo.
bool Redo(Game& g);

}  // namespace ujo
