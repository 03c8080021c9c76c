// The computer turn's decision, separated from carrying it out, so that the automatic player of
// seat 1 can take the same decision and act on it through the human's controls.
#pragma once

#include "game/record.h"

namespace ujo {

struct TurnDecision {
    bool call = false;     // call Ujo (voluntary unless the block is full)
    int exchangeSlot = 0;  // block position (1-based) to take with a God; 0 = none
};

// The computer's draw position 1..length for a single-precision draw r in [0, 1).
int BagPosition(int length, float r);

// Values the position for CurPlayer (the turn-start snapshot) and applies the hold-back test, the
// call rules and the two God passes. Sets VoluntaryCall with a call; leaves Block unchanged.
TurnDecision DecideTurn(Game& g);

// One action of the automatic player in the state the game waits in. Returns false when there is
// nothing to do: the game is over (state 13) or not running.
bool AutoplayStep(Game& g);

// Runs the automatic player until the game is over or a step limit is reached; returns whether
// the game ended (state 13) without getting stuck.
bool AutoplayGame(Game& g, long maxSteps = 100000);

}  // namespace ujo
