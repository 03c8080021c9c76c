// The lot network's empty-lot test, shared with the tools' valuation sources.
#pragma once

#include "game/record.h"

namespace ujo {

// Whether the inputs CalcGround has just left in Neuron describe a lot that carries nothing of
// worth (every input a tile of worth would set is exactly 0); the network's worth is then 0.
bool EmptyLotInputs(const Game& g);

}  // namespace ujo
