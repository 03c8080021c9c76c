// The lot network's empty-lot test, shared with the tools' valuation sources.
#pragma once

#include "game/net_weights.h"
#include "game/record.h"

namespace ujo {

// Whether the inputs CalcGround has just left in Neuron describe a lot that carries nothing of
// worth (every input a tile of worth would set is exactly 0); the network's worth is then 0.
bool EmptyLotInputs(const Game& g);

// The lot network in the two parts calcneurons takes in turn, for a snapshot that runs the first
// part for several players at once: the output unit's sum over the activated hidden cells of a
// work vector N (Neuron's layout, the bias cell set), and, from that sum's activation, the seat's
// source, the empty lot, the Gold and last-sun corrections, Easy Mode's noise and the output cell
// of Neuron, whose inputs must be that player's.
float LotOutputSum(const LotNetWeights& W, const float* N);
void FinishLotWorth(Game& g, int P, float out);

}  // namespace ujo
