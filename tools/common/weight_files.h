// Weight tables read from a folder, for the tools that take tables from outside the program.
#pragma once

#include <string>

#include "ai/weight_set.h"

namespace ujo {

// Reads the four tables of a player count from DIR/pNdata/{nnet,sun1,sun2,sun3} through the
// engine's own parser; false with `error` set when a file is missing, not a regular file, has the
// wrong length, or a record that is not a number a table can hold (named by file, record number
// and text).
bool ReadWeightSet(const std::string& dir, int players, WeightSet& out, std::string& error);

}  // namespace ujo
