// Imitation of the search: positions where a computer player bids in a close call (and, on
// request, close turns where it may only draw or call), each scored by a search of every option
// and turned into what the lot network's output must be for the rules to pick the search's choice
// (an interval, weighted by how surely the search prefers its choice).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ai/weight_set.h"
#include "tools/train/samples.h"

namespace ujo::train {

struct ImitateConfig {
    int players = 3;
    int rollouts = 32;         // per option, common random numbers across the options
    double closeMargin = 3.0;  // the search's close call: lot worth within this of a sun's cost
    double sampleRate = 0.5;   // share of close bids that are searched
    // Share of close turns searched, where a computer player may only draw or call (no God to
    // spend): the label is the lot worth at which the call rules choose as the search did.
    double turnRate = 0;
    double maxWeight = 3.0;  // a sample's weight is the search's gap over its error, capped
    double inside = 0.02;    // how far inside its bounds the output is asked to lie
    long maxSteps = 200000;
    int threads = 0;
    // Seat 1 is the search player M rather than the automatic player, so that the labels come
    // from the positions the computer players meet against the search.
    bool searchSeatOne = false;
};

// What a game's labelling found, beside its samples.
struct ImitateCounts {
    long searched = 0;       // bids scored by the search
    long disagreed = 0;      // of them, where the search's best was not the rule's bid
    long infeasible = 0;     // no lot worth makes the rules choose as the search did (or by a hair)
    long turnsSearched = 0;  // turns (draw or call) scored by the search
    long turnsDisagreed = 0;   // of them, where the search did not choose as the rules
    std::vector<bool> agreed;  // sample by sample: whether the search chose as the rules
};

// The samples of one imitation game of the tables `weights` in every seat (deterministic for the
// seed, the weights and the configuration).
std::vector<Sample> ImitationSamples(const ImitateConfig& c, const WeightSet& weights,
                                     std::uint64_t seed, ImitateCounts& counts);

// The samples of games [first, last) in seed order on c.threads threads; `progress` (may be
// empty) is told the games done, their total and the samples so far.
std::vector<Sample> GenerateImitation(const ImitateConfig& c, const WeightSet& weights,
                                      std::uint64_t first, std::uint64_t last,
                                      ImitateCounts& counts,
                                      const std::function<void(long, long, long)>& progress);

}  // namespace ujo::train
