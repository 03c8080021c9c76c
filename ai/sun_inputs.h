// The bidding-worth encoder in two parts, so that a snapshot valuing several suns of one player
// takes the part that does not depend on the sun once: CalcSunIsWorthGround is the two in turn.
#pragma once

#include "game/net_weights.h"
#include "game/record.h"

namespace ujo {

// Clears S[1..33] and fills every input that depends on the position and the player alone.
void SunIsWorthPlayerInputs(const Game& g, int P, float* S);
// Fills the inputs that depend on the sun v: the suns above and below it (S[3..5], S[14..19],
// S[32], S[33]); S[10] must already hold the player part's count of face-up suns.
void SunIsWorthSunInputs(const Game& g, int P, int v, float* S);

// The sun network in the two parts CalcSunIsWorthNeurons takes in turn, for a snapshot that runs
// the first part for many suns at once: the output unit's sum over the activated hidden cells of a
// work vector S (SunNeuron's layout, the bias cell set), and, from that sum's activation, the
// seat's source, the floor, Easy Mode's noise and the output cell of SunNeuron.
float SunOutputSum(const SunNetWeights& W, const float* S);
void FinishSunWorth(Game& g, int e, int P, float out);

}  // namespace ujo
