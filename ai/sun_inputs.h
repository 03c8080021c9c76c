// The bidding-worth encoder in two parts, so that a snapshot valuing several suns of one player
// takes the part that does not depend on the sun once: CalcSunIsWorthGround is the two in turn.
#pragma once

#include "game/record.h"

namespace ujo {

// Clears S[1..33] and fills every input that depends on the position and the player alone.
void SunIsWorthPlayerInputs(const Game& g, int P, float* S);
// The one bidding-worth input that the bag alone moves: the Ujo tiles' share of it. Every other
// input is a function of the player count, the suns, the tiles and the track.
inline constexpr int kSunBagInput = 26;
float BagUjoInput(const Game& g);

// Fills the inputs that depend on the sun v: the suns above and below it (S[3..5], S[14..19],
// S[32], S[33]); S[10] must already hold the player part's count of face-up suns.
void SunIsWorthSunInputs(const Game& g, int P, int v, float* S);

}  // namespace ujo
