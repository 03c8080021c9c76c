// The embedded weight tables of the three player counts.
#pragma once

#include <string_view>

#include "game/net_weights.h"

namespace ujo {

// kWeightTables[players - 3][block]: the text of the tables p3data..p5data, blocks nnet, sun1,
// sun2, sun3, exactly as they stand in data/weights/ (embedded at build time).
extern const std::string_view kWeightTables[3][4];

inline constexpr int kNnetBlock = 0;  // sun1..sun3 follow as blocks 1..3

// Parses an nnet or sun table's text into a network's weights from index 1 on; returns the number
// of records stored (never more than the table holds).
int ParseNetTable(std::string_view text, LotNetWeights& w);
int ParseNetTable(std::string_view text, SunNetWeights& w);

}  // namespace ujo
