// Fitting the four tables of a player count to sampled targets: Huber loss on the output before
// the fixed corrections and the floor, Adam with projection onto the box bounds (pinned records
// stay put), early stopping on the games held out, then quantisation to the table grid and a refit
// of the output layer on the quantised hidden layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/train/net.h"
#include "tools/train/samples.h"

namespace ujo::train {

struct FitConfig {
    int players = 3;
    int maxEpochs = 40;
    int patience = 4;  // epochs without a better held-out loss before stopping
    int batch = 64;
    double rate = 0.003;  // Adam's step
    double l2 = 1e-4;
    double lotDelta = 4.0;  // Huber's delta, points
    double sunDelta = 2.0;
    int refitEpochs = 10;  // output layer on the quantised hidden layer
    // Fit only the output layers, the hidden layers kept as they start: a way to bring the
    // outputs of tables made by direct optimisation back to the measured scale while keeping
    // what the optimisation found in the hidden layers.
    bool outputOnly = false;
    // The rollout targets' weight beside the search's labels: below 1 the labels lead, and the
    // targets keep the worths in points without pulling the tables back to what the rollouts of
    // tables made by direct optimisation say.
    double targetWeight = 1.0;
    std::uint64_t seed = 1;  // order of the minibatches
    int threads = 0;
};

struct TableFit {
    long train = 0;            // samples fitted
    long held = 0;             // samples held out
    double trainLoss = 0;      // mean Huber loss at the end, on the quantised table
    double heldLoss = 0;       // the same on the held-out games
    double heldLossStart = 0;  // held-out loss of the starting table
    double heldLossFloat = 0;  // held-out loss before quantisation
    int epochs = 0;
};

struct FitResult {
    TableSet tables;       // quantised: exactly what the written text tables hold
    TableSet floatTables;  // the same fit before rounding to the table grid
    TableFit fit[kTables];
    double seconds = 0;
};

// The mean Huber loss of a table on samples (those of that table only).
double MeanLoss(int table, const Params& w, const std::vector<const Sample*>& samples,
                const FitConfig& c);

// Keeps only the samples of the named networks (all of them when `nets` is empty).
void KeepNets(const std::vector<std::string>& nets, std::vector<Sample>& samples);

// Fits every table that has samples, starting from `start`; tables without samples stay as they
// are. `progress` (may be empty) gets one line per table and epoch.
bool FitTables(const FitConfig& c, const TableSet& start, const std::vector<Sample>& samples,
               FitResult& result, std::string& error,
               const std::function<void(const std::string&)>& progress);

}  // namespace ujo::train
