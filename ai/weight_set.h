// A player count's four weight tables held in memory: parsed from their texts, or the game's own
// built-in set; and the seed mixing every tool uses to derive the seeds of games and rollouts.
#pragma once

#include <cstdint>
#include <string>

#include "ai/seat_source.h"

namespace ujo {

// The names of a player count's four tables, in the order of `texts` below.
inline constexpr const char* kWeightTableNames[4] = {"nnet", "sun1", "sun2", "sun3"};

// Parses the four table texts of one player count into a weight set; false with `error` set
// when one has the wrong number of records.
bool ParseWeightSet(const std::string (&texts)[4], WeightSet& out, std::string& error);

// The game's own weight set of a player count (3..5), parsed once for every caller and thread.
const WeightSet& BuiltinWeights(int players);

// A hash of a seed and an index: the seed of game or rollout `index` of a series.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t index);

}  // namespace ujo
