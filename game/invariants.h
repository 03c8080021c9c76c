// The invariants of a game: what every position the rules can reach keeps. The saved-game loader
// refuses a position that breaks one, and the tests check them after every step of a game.
#pragma once

#include <optional>
#include <string>

#include "game/record.h"

namespace ujo {

// The problem of a record's game, or nullopt: every range and count the game keeps (tiles
// accounted for, suns a permutation of the dealt set, slots sorted, indices within the seats).
std::optional<std::string> CheckGame(const Game& g);

}  // namespace ujo
