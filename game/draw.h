// Laying out a tile drawn from the bag, shared by the human's draw and the computer's.
#pragma once

#include "game/record.h"

namespace ujo {

// Takes the letter at a bag position (1-based) and lays it out: an ordinary tile joins the block
// and the game waits in state 3; a Ujo tile advances the track and, when it fills the track, ends
// the epoch. Returns true when a Ujo tile leaves the epoch running: its auction must follow.
bool LayDrawnTile(Game& g, int position);

}  // namespace ujo
