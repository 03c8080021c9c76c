// Training positions: sampled from self-play games at the moment an auction is settled, with
// targets in points of the player's own final score from paired rollouts that share their draws.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/computer_players.h"
#include "ai/seat_source.h"
#include "game/net_shape.h"

namespace ujo::train {

// For as long as it lives, every seat of `g` values with `weights` alone (no noise, no other
// source), so that a valuation reads exactly those tables.
class AllSeatsValueWith {
  public:
    AllSeatsValueWith(Game& g, const WeightSet& weights)
        : g_(g), saved_(g.seats), players_(PlayersOf(g)) {
        source_.weights = &weights;
        for (int q = 1; q <= 5; ++q) sources_.Set(q, &source_);
        players_.sources = &sources_;
        g.seats = &players_;
    }
    ~AllSeatsValueWith() { g_.seats = saved_; }
    AllSeatsValueWith(const AllSeatsValueWith&) = delete;
    AllSeatsValueWith& operator=(const AllSeatsValueWith&) = delete;

  private:
    Game& g_;
    const Seats* saved_;
    ComputerPlayers players_;
    SeatSource source_;
    SeatSources sources_;
};

// The seat sources of rollouts and labelling games: the tables in every seat, without noise.
struct CleanSources {
    SeatSource source;
    SeatSources sources;
    explicit CleanSources(const WeightSet& w) {
        source.weights = &w;
        for (int p = 1; p <= 5; ++p) sources.Set(p, &source);
    }
    CleanSources(const CleanSources&) = delete;
    CleanSources& operator=(const CleanSources&) = delete;
};

// A game of `players` with `weights` loaded as its own tables.
void PlayWithTables(Game& g, const WeightSet& weights, int players);

// What a sample's target measures.
enum class SampleKind : std::uint8_t {
    Tiles = 0,     // the lot's tiles (nnet), less the fixed corrections
    SunBid = 1,    // a face-up sun as bidding power this epoch
    SunNext = 2,   // a face-up sun carried into the next epoch
    BlockSun = 3,  // the sun on the block, received face down for the next epoch
    // The lot network's output between `target` and `high`: where the bidding rule makes the bid
    // a search chose (tools/train/imitate.h).
    Interval = 4,
};

struct Sample {
    std::uint8_t table = 0;  // 0 nnet, 1..3 sun1..sun3
    SampleKind kind = SampleKind::Tiles;
    std::uint8_t players = 3;
    std::uint8_t epoch = 1;             // epoch of the position
    std::uint32_t game = 0;             // the data game's seed, for held-out splits by game
    float target = 0;                   // what the network's output should be
    float correction = 0;               // nnet: the fixed corrections the game adds to the output
    float high = 0;                     // Interval: the output's upper bound (target the lower)
    float weight = 1;                   // the sample's weight in a fit's loss
    std::array<float, kMaxInputs> x{};  // inputs 1..n at x[0..n-1]
};

// The branches of a branch point: what changes for player p and its sun v, the block's tiles
// being taken off the board in every branch.
enum Branch { kRemoved, kFaceDown, kUnchanged, kSwapped, kTaken, kBranches };

// Player p's mean final score over the rollouts of each branch.
using BranchMeans = std::array<double, kBranches>;

// What each kind of sample's network should output, as differences of two branches: the lot's
// tiles (before the fixed corrections are taken off), a sun as bidding power, a sun carried into
// the next epoch and the sun on the block.
struct BranchTargets {
    double tiles = 0, sunBid = 0, sunNext = 0, blockSun = 0;
};
BranchTargets TargetsOf(const BranchMeans& mean);

struct DataConfig {
    int players = 3;
    int rollouts = 8;                // common-random-number rollouts per branch
    double sampleRate = 0.35;        // share of settled auctions that become branch points
    double easySeatRate = 0.2;       // data games: a computer seat values with Easy Mode's noise
    double heuristicGameRate = 0.1;  // data games: one seat plays the heuristic H
    long maxSteps = 200000;
    int threads = 0;
};

// The samples of one data game (deterministic for seed, weights and configuration).
std::vector<Sample> GameSamples(const DataConfig& c, const WeightSet& weights, std::uint64_t seed);

// The samples of games [first, last), in seed order, on c.threads threads; `progress` (may be
// empty) is told the games done and the samples so far.
std::vector<Sample> GenerateSamples(const DataConfig& c, const WeightSet& weights,
                                    std::uint64_t first, std::uint64_t last,
                                    const std::function<void(long, long, long)>& progress);

// The samples that `play` makes of each game of seeds [first, last) (its index from 0 beside its
// seed), in seed order, on `threads` threads (0: every core); `progress` (may be empty) is told
// the games done, their total and the samples so far.
std::vector<Sample> SamplesOfGames(
    std::uint64_t first, std::uint64_t last, int threads,
    const std::function<std::vector<Sample>(std::uint64_t seed, std::size_t game)>& play,
    const std::function<void(long, long, long)>& progress);

// Shards: a plain binary file of samples. False with `error` on failure.
bool WriteShard(const std::string& path, const std::vector<Sample>& samples, std::string& error);
bool ReadShard(const std::string& path, std::vector<Sample>& samples, std::string& error);

// Player p's lot inputs for the current block (into s.x) and the fixed corrections of the lot's
// worth (s.correction); false where the empty-lot rule zeroes the network's output.
bool LotInputs(Game& g, int p, Sample& s);

// Whether a sample's game is held out (one game in ten, by its seed).
inline bool HeldOut(const Sample& s) {
    return s.game % 10 == 7;
}

}  // namespace ujo::train
