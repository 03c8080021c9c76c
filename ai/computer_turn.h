// The computer's draw position, and the automatic player of seat 1 step by step.
#pragma once

#include "ai/decision.h"
#include "game/record.h"

namespace ujo {

// Carries out a computer player's turn decision (draw, call, or a God for a block tile) after its
// turn-start valuation, and the engine's step from there.
void PlayComputerTurn(Game& g, int me, const Decision& d);

// Whether the rules call at player me's turn on the valuation as it stands (the turn-start snapshot
// made), where no God can be spent and Easy Mode is off: the hold-back test, then the four call
// rules. A labeller asks it at each lot worth it tries; the turn itself decides in one pass with
// the God rules between the calls.
bool RulesCall(Game& g, int me);

// The computer's draw position 1..length for a single-precision draw r in [0, 1).
int BagPosition(int length, float r);

// One action of the automatic player in the state the game waits in. Returns false when there is
// nothing to do: the game is over (state 13) or not running.
bool AutoplayStep(Game& g);

// Runs the automatic player until the game is over or a step limit is reached; returns whether
// the game ended (state 13) without getting stuck.
bool AutoplayGame(Game& g, long maxSteps = 100000);

}  // namespace ujo
