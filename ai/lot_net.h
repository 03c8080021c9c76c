// The lot network's empty-lot test, shared with the tools' valuation sources.
#pragma once

#include "game/record.h"

namespace ujo {

// Whether the inputs CalcGround has just left in Neuron describe a lot that carries nothing of
// worth (every input a tile of worth would set is exactly 0); the network's worth is then 0.
bool EmptyLotInputs(const Game& g);

// While one lives on a thread, the lot network keeps each player's last two results there, by the
// address of the weights that gave them, and a valuation with the same inputs and weights takes
// the kept result (in a rollout 38 % of them do). Whoever makes one promises that no weights change
// in place while it lives: a rollout makes one, its copy of the game playing on with the tables it
// started with.
class SteadyWeights {
  public:
    SteadyWeights();
    ~SteadyWeights();
    SteadyWeights(const SteadyWeights&) = delete;
    SteadyWeights& operator=(const SteadyWeights&) = delete;
};

}  // namespace ujo
