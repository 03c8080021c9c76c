// The trainer's view of the two networks: a table's weights as a flat vector of doubles (record i
// at [i - 1]), the forward pass the game computes, its gradient, the value ranges as box bounds
// with the fixed records pinned, and the way to and from the game's text tables.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ai/seat_source.h"
#include "ai/weight_set.h"
#include "game/net_shape.h"

namespace ujo::train {

// The four tables of a player count: 0 = nnet, 1..3 = sun1..sun3.
inline constexpr int kTables = 4;
inline constexpr const char* kTableNames[kTables] = {"nnet", "sun1", "sun2", "sun3"};

struct NetShape {
    int inputs;
    int hidden;
    int records() const { return inputs * hidden + hidden + 1; }
};
inline constexpr NetShape kLotShape{kLotInputs, kLotHidden};
inline constexpr NetShape kSunShape{kSunInputs, kSunHidden};
inline NetShape ShapeOf(int table) {
    return table == 0 ? kLotShape : kSunShape;
}

using Params = std::vector<double>;  // record i of a table at [i - 1]

// The network's output before its fixed corrections (lot) or its floor (sun), in double
// precision, with the activations of game/net_shape.h. `x` holds the inputs 1..n at x[0..n-1].
double Forward(int table, const Params& w, const float* x);

// Adds d loss / d w to `grad`, given d loss / d output, and returns the output; without
// `hiddenToo` only the output layer's gradient.
double Backward(int table, const Params& w, const float* x, double dOut, Params& grad,
                bool hiddenToo = true);

// Adds d loss / d w for the output layer only (hidden weights held fixed).
double BackwardOutput(int table, const Params& w, const float* x, double dOut, Params& grad);

// Box bounds of every record of a table for a player count: the value range of the table kind,
// and lower = upper for the records the game fixes.
struct Bounds {
    std::vector<double> lo, hi;
    void Project(Params& w) const;
    bool Pinned(std::size_t i) const { return lo[i] == hi[i]; }
};
Bounds BoundsFor(int players, int table);

// A player count's four tables as parameter vectors.
struct TableSet {
    std::array<Params, kTables> w;
};

TableSet FromWeightSet(const WeightSet& ws);
WeightSet ToWeightSet(const TableSet& t);

// The text of one table through the game's own writer; false when a value does not fit a field.
bool WriteTableText(int table, const Params& w, std::string& text);

// Rounds a set to the table grid: writes every table through the game's writer and reads it back
// through the game's parser. False (with `error`) when a value does not fit or the text does not
// read back to the full count of records.
bool Quantise(TableSet& t, std::string& error);

// Writes the four tables of a player count to DIR/pNdata/{nnet,sun1,sun2,sun3} and reads them
// back through the game's own parser into `readBack`; false with `error` on any failure.
bool SaveTables(const std::string& dir, int players, const TableSet& t, WeightSet& readBack,
                std::string& error);

}  // namespace ujo::train
