// The phases of training one player count's tables — data, fit, gate, direct optimisation and
// calibration — and the run that repeats them with checkpoints in a run folder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/train/fit.h"
#include "tools/train/net.h"
#include "tools/train/samples.h"

namespace ujo::train {

// Seeds: data games count up from here; the deals of gates, direct optimisation and calibration
// come from fixed seeds of their own, which tournaments hash into deals that data never plays.
inline constexpr std::uint64_t kDataSeedStart = 1000000;
inline constexpr std::uint64_t kGateSeed = 5000000;
inline constexpr std::uint64_t kSpsaSeed = 6000000;
inline constexpr std::uint64_t kQuantisationSeed = 7000000;
inline constexpr std::uint64_t kCalibrationSeedStart = 9000000;

// One line of progress on stderr: the phase and what it says, with the time.
void LogProgress(const std::string& phase, const std::string& text);

struct GateConfig {
    int players = 3;
    long games = 6000;  // duplicate games (a multiple of the player count)
    std::uint64_t seed = kGateSeed;
    int threads = 0;
};

struct GateResult {
    long games = 0;
    double win = 0, winLo = 0, winHi = 0;  // clustered by deal, 95 % interval
    double margin = 0, marginSe = 0;
    double z = 0;         // (win - fair share) / its standard error
    bool passed = false;  // one-sided 95 %: z > 1.645
    double seconds = 0;
};

// Two weight sets held in memory: the candidate in one seat of duplicate deals against a field of
// the other, such as a fit's float tables against their rounding to the table grid.
GateResult Duel(const GateConfig& c, const WeightSet& candidate, const WeightSet& field);

// The same for the candidate tables (DIR) against the current tables (DIR), both read from their
// text files through the game's parser.
bool Gate(const GateConfig& c, const std::string& candidateDir, const std::string& currentDir,
          GateResult& r, std::string& error);

struct SpsaConfig {
    int players = 3;
    int steps = 20;
    long games = 600;  // duplicate games per evaluation
    // Perturbation, as a share of a table's value range, and the step: with a = c^2 a margin of
    // one point moves each weight by about c of its range, no further than it was perturbed (a
    // margin is clipped to two points). Play is sensitive: c = 0.01 already moves margins by 8.
    double c = 0.003;
    double a = 0.000009;
    std::uint64_t seed = kSpsaSeed;
    int threads = 0;
    // Keeps the hint's points honest: with samples given, each step also weighs how far the
    // slopes of measured against predicted worths on them stray from 1 beyond `calibrationBand`,
    // `calibrationWeight` margin points per unit of squared excess.
    const std::vector<Sample>* calibration = nullptr;
    double calibrationBand = 0.1;
    double calibrationWeight = 100.0;
};

// The penalty of a set's calibration on samples: the squared excess of each network's slope
// beyond the band around 1, summed.
double CalibrationExcess(const std::vector<Sample>& samples, const TableSet& t, double band);

// Simultaneous-perturbation ascent of the margin of tables t+ against a field of t- on common
// deals, projected on the bounds (pins kept) and quantised; the result in `t`. The duels play
// t+ and t- rounded to the table grid, as they would be read back from their text files.
bool Spsa(const SpsaConfig& c, TableSet& t, std::string& error);

struct CalibrationLine {
    std::string table;
    long n = 0;
    double slope = 0, intercept = 0;
    double slopeSe = 0;  // the least-squares standard error of the slope
    double meanPredicted = 0, meanMeasured = 0;
};

// A network's slope says nothing on fewer positions than this.
inline constexpr long kFewestForSlope = 30;

// Slope and intercept of the measured change against the predicted worth, per network, on
// samples of held-out calibration games.
std::vector<CalibrationLine> Calibrate(const std::vector<Sample>& samples, const TableSet& t);

// Calibration as a constraint on strength: each candidate is gated against the current tables and
// calibrated on held-out games of its own. Among the candidates within `within` points of margin
// of the strongest, one whose every slope (of a network with kFewestForSlope positions or more)
// lies within 1 +- band is preferred, the strongest of them; with none, the strongest.
struct ChooseConfig {
    GateConfig gate;
    DataConfig calibration;  // how the held-out games are sampled
    std::uint64_t calibrationFirst = kCalibrationSeedStart,
                  calibrationLast = kCalibrationSeedStart + 400;
    double within = 0.5;
    double band = 0.15;
};

struct CandidateReport {
    std::string tables;
    GateResult gate;
    std::vector<CalibrationLine> slopes;
    bool calibrated = false;  // every slope in the band
};

// Whether every network with enough positions has its slope within 1 +- band.
bool SlopesInBand(const std::vector<CalibrationLine>& lines, double band);

// The index of the preferred candidate (see ChooseConfig); `strongest` is set to the one with
// the best margin. -1 for none.
int PreferCalibrated(const std::vector<CandidateReport>& candidates, double within, int& strongest);

// Gates and calibrates every candidate folder against `current` (on one set of deals for all).
bool ReportCandidates(const ChooseConfig& c, const std::vector<std::string>& candidates,
                      const std::string& current, std::vector<CandidateReport>& out,
                      std::string& error);

// The settings that decide how a run makes its data and judges its candidates. A new run takes
// them from its configuration and stores them in its checkpoint; a resumed run reads them from
// there, so that regenerated shards are the same.
struct RunSettings {
    long gamesPerIteration = 400;  // data games per iteration
    int rollouts = 8;              // common-random-number rollouts per branch
    double sampleRate = 0.35;      // share of settled auctions that become branch points
    long gateGames = 6000;         // duplicate games of a gate
    // Imitation of the search: games per iteration whose close bids are searched with the
    // current tables and fitted beside the data (0: none), and the rollouts of each search.
    long imitationGames = 0;
    int imitationRollouts = 32;
    bool imitationAgainstSearch = false;  // seat 1 of the labelled games is the search player M
    // Each gate plays deals of its own seed, so that no acceptance is luck on one set of deals.
    bool freshGateSeeds = false;
};

// The phases of an iteration, in order. A candidate is made either by fitting the window's data
// or by direct optimisation; the gate then decides whether it replaces the current tables.
enum class RunPhase {
    IterationDone,  // the last iteration's gate is done (or none has started): the next begins
    Started,        // an iteration has begun: data, or direct optimisation once fits stall
    DataMade,       // the window holds the iteration's data: a fit comes next
    CandidateMade,  // tables/candidate holds a candidate: the gate comes next
};

// What made the candidate of an iteration: a fit to the data, the same with the search's labels
// beside it, or direct optimisation.
enum class CandidateMaker { Fit, Spsa, Imitate };

// The checkpoint of a run folder (state.json).
struct RunState {
    int players = 3;
    int iteration = 0;  // the iteration under way (1-based; 0 before the first)
    RunPhase phase = RunPhase::IterationDone;
    CandidateMaker candidateFrom = CandidateMaker::Fit;
    std::uint64_t nextSeed = kDataSeedStart;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> window;  // data seed ranges in use
    int failedGatesInARow = 0;
    int accepted = 0;
    std::uint64_t rng = 0x5EED;  // seeds the fits and direct optimisation
    double elapsed = 0;          // seconds of work over all sessions
    RunSettings settings;
};

// Reads a checkpoint; false with `error` when it cannot be read or holds values out of range.
bool ReadCheckpoint(const std::string& path, RunState& s, std::string& error);

struct RunConfig {
    std::string dir;
    int players = 3;
    int iterations = 3;                // iterations to run in this call (0 = until stopped)
    int maxPhases = 0;                 // phases to run in this call at most (0 = no limit)
    int maxWindow = 3;                 // iterations of data the window may grow to
    std::vector<std::string> fitNets;  // the networks a fit may change (empty: all four)
    int stallForSpsa = 2;              // failed gates in a row before a direct-optimisation phase
    std::string init = "builtin";      // the starting tables: builtin or a folder
    RunSettings settings;              // a new run's; a resumed run keeps its checkpoint's
    DataConfig data;                   // its rollouts and sample rate come from the settings
    FitConfig fit;
    SpsaConfig spsa;
    bool spsaKeepsCalibration = true;  // direct optimisation weighs the window's slopes
    bool resume = false;
    int threads = 0;
};

// Runs (or resumes) the loop, checkpointing after every phase. False with `error` on failure.
bool RunTraining(const RunConfig& c, std::string& error);

}  // namespace ujo::train
