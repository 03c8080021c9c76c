// The computer players: weight tables, the lot and sun networks with their input encoders, the
// computer turn, the hint and the automatic player of seat 1.
#pragma once

#include "game/record.h"

namespace ujo {

// Weight loading
void Load3PlayerNet(Game& g);
void Load4PlayerNet(Game& g);
void Load5PlayerNet(Game& g);
void LoadPlayerNet(Game& g, int players);  // the loader of that player count

// Lot-value network and its inputs
void CalcGround(Game& g, int player);
void calcneurons(Game& g, int WhichP);
float ActiveFunction(float& inpu);
float FinActive(float& inpu);

// Sun-value network and its inputs
void CalcSunIsWorthGround(Game& g, int WhichPlayer, int WhichSun);
void CalcSunOnBlockGround(Game& g, int WhichPlayer, int WhichSun);
void CalcSunIsWorthNeurons(Game& g, int WhichEpoch, int WhichPlayer);
// CalcSunIsWorthNeurons after the hidden cells SunNeuron(34..49), in two parts: the output's bias
// cell and activation, then what follows it (a seat's own source, the floor, Easy Mode's noise),
// which writes the output cell.
float SunIsWorthActivation(Game& g, int WhichEpoch, int WhichPlayer);
void SunIsWorthFinish(Game& g, int WhichEpoch, int WhichPlayer, float activated);
double SunFinActive(float inpu);

// Computer turn and hint
void ComputerTakeTurn(Game& g);
void hint_Click(Game& g);

// The automatic player of seat 1: while the game waits for the human, acts as a computer player
// would through the human's own controls, until the game is over. Returns false when no game was
// running or the game got stuck before its end.
bool Autoplay(Game& g);

}  // namespace ujo

namespace ujo {

// The hint's advice on the human's turn, as the automatic player follows it: call Ujo, or exchange
// a God for the block tile at a position (1-based; 0 = no exchange), or else draw.
struct TurnAdvice {
    bool call = false;
    int exchangeSlot = 0;
};
TurnAdvice HintTurnAdvice(Game& g);

}  // namespace ujo
