// ujo-train: trains the weight tables of one player count — data from self-play with paired
// rollouts, fits, gates on duplicate deals, direct optimisation, calibration — or runs the whole
// loop in a run folder with checkpoints.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/common/counts.h"
#include "tools/common/weight_files.h"
#include "tools/train/imitate.h"
#include "tools/train/train.h"

namespace {

using namespace ujo;
using namespace ujo::train;

// Steps, epochs and iterations beyond this are a typing error, not a plan.
constexpr long long kMostSteps = 1000000;

// "A:B" into a seed range [A, B).
bool ParseSeeds(const std::string& text, std::uint64_t& a, std::uint64_t& b) {
    // The text is split at its first colon; both halves go through std::stoull, whose
    // std::invalid_argument or std::out_of_range on a half that is not a number is caught and
    // turned into a plain false. For example "1000000:1000200" gives a = 1000000 and b = 1000200,
    // a range of 200 games, while "abc:5" or "5" alone fail.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    try {
        a = std::stoull(text.substr(0, colon));
        b = std::stoull(text.substr(colon + 1));
    } catch (const std::exception&) {
        return false;
    }
    // An empty or reversed range such as "5:5" or "9:3" is refused, so every caller may take b - a
    // as a positive count of games.
    return b > a;
}

bool LoadSet(const std::string& name, int players, WeightSet& ws, std::string& error) {
    // "builtin" is a reserved name: the tables for the player count come from BuiltinWeights and
    // nothing is read from disk. Any other name is taken as a folder for ReadWeightSet, whose
    // message is passed back in `error`.
    if (name == "builtin") {
        ws = BuiltinWeights(players);
        return true;
    }
    return ReadWeightSet(name, players, ws, error);
}

// Each calibration line becomes one object with fixed keys. The calibrate and choose reports both
// use this form, so their JSON can be read by the same code.
nlohmann::json LinesJson(const std::vector<CalibrationLine>& lines) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& l : lines) {
        a.push_back({{"net", l.table},
                     {"n", l.n},
                     {"slope", l.slope},
                     {"slope_se", l.slopeSe},
                     {"intercept", l.intercept},
                     {"mean_predicted", l.meanPredicted},
                     {"mean_measured", l.meanMeasured}});
    }
    return a;
}

// Writes `j` to `path` unless the path is empty; false when it cannot.
bool WriteJson(const std::string& path, const nlohmann::json& j) {
    // An empty path means no file was asked for, and that counts as success, so a command run
    // without --json still exits with 0.
    if (path.empty()) return true;
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    // The stream is closed before its state is read, because a failed flush of the buffered tail
    // shows only at close. Checking before closing could report success for a truncated file.
    out.close();  // a full disk shows only when the last bytes go out
    return static_cast<bool>(out);
}

// Every error goes to standard error with the tool's prefix and gives exit code 1. The gate
// command keeps 3 for a candidate that fails, so scripts can tell a failing gate from a broken
// run.
int Fail(const std::string& error) {
    std::cerr << "ujo-train: " << error << "\n";
    return 1;
}

// The options every subcommand shares.
struct Common {
    // The top-level --players option is checked to lie between 3 and 5. Each subcommand copies it,
    // and the thread count, into its own configuration when it runs.
    int players = 3;
    // 0 is passed on unchanged to every configuration; the option's help reads it as every core.
    int threads = 0;
};

using Progress = std::function<void(long, long, long)>;
using MakeSamples = std::function<std::vector<Sample>(const WeightSet&, std::uint64_t,
                                                      std::uint64_t, const Progress&)>;

// The samples that `make` draws from the games of a seed range with a set of tables, written to
// a shard, with a progress line per tenth of the games; `report` tells what was made.
int WriteSamplesOfGames(const Common& common, const std::string& seeds, const std::string& tables,
                        const std::string& out, const char* phase, const MakeSamples& make,
                        const std::function<void(std::size_t, std::uint64_t, double)>& report) {
    // The order is parse the seeds, load the tables, make the samples, write the shard, then
    // report. A bad range or missing tables stops the command before any game is played.
    std::string error;
    std::uint64_t a, b;
    if (!ParseSeeds(seeds, a, b)) return Fail("--seeds wants A:B with A < B");
    WeightSet ws;
    if (!LoadSet(tables, common.players, ws, error)) return Fail(error);
    const auto t0 = std::chrono::steady_clock::now();
    // A progress line is printed whenever `done` is a multiple of a tenth of the total, and always
    // at the end. For 250 games the step is 25. For 255 the step is 25, and done == total still
    // prints the final 255. For 7 games the step would be 0, so std::max raises it to 1 and each
    // game prints, with no division by zero.
    const auto v = make(ws, a, b, [&](long done, long total, long n) {
        if (done % std::max(1L, total / 10) == 0 || done == total) {
            LogProgress(phase, std::to_string(done) + "/" + std::to_string(total) + " games, " +
                                   std::to_string(n) + " samples");
        }
    });
    // Only the making of the samples is timed; the shard write after it is not counted in the rate
    // that is reported.
    const double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WriteShard(out, v, error)) return Fail(error);
    // b - a is the number of games played, and it is positive because ParseSeeds has checked b >
    // a.
    report(v.size(), b - a, sec);
    return 0;
}

// The options of a command that plays the games of a seed range and writes a shard of them.
void AddGamesOptions(CLI::App& cmd, const char* seedsHelp, std::string& seeds, std::string& tables,
                     std::string& out) {
    // --seeds and --out must be given. --tables shows as its default whatever string the command
    // set before calling, which is "builtin" for both callers.
    cmd.add_option("--seeds", seeds, seedsHelp)->required();
    cmd.add_option("--tables", tables, "builtin or a folder of tables")->capture_default_str();
    cmd.add_option("--out", out, "Shard file to write")->required();
}

// Each subcommand struct owns the configuration that CLI11 fills during parsing, and keeps its
// subcommand pointer so that main can test after parsing whether this subcommand was the one
// given.
struct DataCommand {
    DataConfig data;
    std::string seeds, tables = "builtin", out;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand("data", "Sample positions of data games and write a shard");
        AddGamesOptions(*cmd, "Data game seeds A:B (from 1000000 on)", seeds, tables, out);
        cmd->add_option("--rollouts", data.rollouts, "Rollouts per branch")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        cmd->add_option("--sample-rate", data.sampleRate, "Share of settled auctions sampled")
            ->check(CLI::Range(0.0, 1.0))
            ->capture_default_str();
    }

    int Run(const Common& common) {
        // Players and threads are copied here rather than in Add, because the top-level options
        // hold their parsed values only once parsing has finished.
        data.players = common.players;
        data.threads = common.threads;
        return WriteSamplesOfGames(
            common, seeds, tables, out, "data",
            [&](const WeightSet& ws, std::uint64_t a, std::uint64_t b, const Progress& p) {
                return GenerateSamples(data, ws, a, b, p);
            },
            [](std::size_t n, std::uint64_t games, double sec) {
                // The rate is samples over the seconds spent making them, so the time of the shard
                // write is left out.
                std::printf("%zu samples from %llu games in %.1f s (%.1f samples/s)\n", n,
                            static_cast<unsigned long long>(games), sec,
                            static_cast<double>(n) / sec);
            });
    }
};

// Imitation labels come from a search of each close bid or turn, so its options shape
// ImitateConfig, which GenerateImitation then runs over the seed range.
struct ImitateCommand {
    ImitateConfig imitate;
    std::string seeds, tables = "builtin", out;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand(
            "imitate",
            "Search computer players' close bids (and turns) in games and write a shard of "
            "the lot outputs that make the rules choose as the search did");
        AddGamesOptions(*cmd, "Game seeds A:B (from 1000000 on)", seeds, tables, out);
        // At least 2 rollouts: the labelling drops any search whose first option has fewer than 2
        // rollouts, so a lower setting would yield no samples at all.
        cmd->add_option("--rollouts", imitate.rollouts, "Rollouts per bid searched")
            ->check(CLI::Range(2, 100000))
            ->capture_default_str();
        cmd->add_option("--close", imitate.closeMargin,
                        "Close call: the lot's worth within this many points of a sun's cost")
            ->check(CLI::Range(0.0, 1000.0))
            ->capture_default_str();
        cmd->add_option("--sample-rate", imitate.sampleRate, "Share of close bids searched")
            ->check(CLI::Range(0.0, 1.0))
            ->capture_default_str();
        // 0 by default, which turns turn labelling off entirely, because TakeTurn labels only when
        // the rate is above 0.
        cmd->add_option("--turn-rate", imitate.turnRate,
                        "Share of close turns searched where a computer player may only draw or "
                        "call")
            ->check(CLI::Range(0.0, 1.0))
            ->capture_default_str();
        cmd->add_flag("--against-m", imitate.searchSeatOne,
                      "Seat 1 is the search player M, so that the labelled positions are the "
                      "ones the computer players meet against the search");
    }

    int Run(const Common& common) {
        imitate.players = common.players;
        imitate.threads = common.threads;
        // The counts are shared by reference between the two lambdas. GenerateImitation adds every
        // game's counts into them before WriteSamplesOfGames calls the report, so the printed
        // totals cover the whole range.
        ImitateCounts counts;
        return WriteSamplesOfGames(
            common, seeds, tables, out, "imitate",
            [&](const WeightSet& ws, std::uint64_t a, std::uint64_t b, const Progress& p) {
                return GenerateImitation(imitate, ws, a, b, counts, p);
            },
            [&](std::size_t n, std::uint64_t games, double sec) {
                std::printf(
                    "%zu samples from %llu games in %.1f s: %ld bids and %ld turns searched, "
                    "%ld and %ld where the search chose otherwise than the rules, %ld where no "
                    "lot worth makes the rules choose as the search did\n",
                    n, static_cast<unsigned long long>(games), sec, counts.searched,
                    counts.turnsSearched, counts.disagreed, counts.turnsDisagreed,
                    counts.infeasible);
            });
    }
};

// Fitting reads every shard given, keeps the samples of the chosen networks, fits from the
// starting tables, writes the quantised tables and, on request, measures in play what rounding
// costs.
struct FitCommand {
    FitConfig fit;
    std::vector<std::string> shards, nets;
    std::string init = "builtin", out;
    long roundingGames = 0;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand("fit", "Fit the tables to shards and write them, quantised");
        // Positional and required: one or more shard files, read in turn into one vector of
        // samples.
        cmd->add_option("shards", shards, "Shard files")->required();
        cmd->add_option("--init", init, "Starting tables: builtin or a folder")
            ->capture_default_str();
        cmd->add_option("--out", out, "Folder for the fitted tables")->required();
        cmd->add_option("--epochs", fit.maxEpochs, "Most epochs")
            ->check(Count(0, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--rate", fit.rate, "Adam's step")->capture_default_str();
        // Names outside the four listed networks are rejected at parse time. With none given,
        // every network is fitted.
        cmd->add_option("--nets", nets, "Fit only these networks (nnet, sun1, sun2, sun3)")
            ->check(CLI::IsMember({"nnet", "sun1", "sun2", "sun3"}));
        cmd->add_flag("--output-only", fit.outputOnly,
                      "Fit only the output layers, the hidden layers kept as they start");
        cmd->add_option("--target-weight", fit.targetWeight,
                        "Weight of the rollout targets beside the search's labels")
            ->check(CLI::Range(0.0, 1000.0))
            ->capture_default_str();
        // 0 by default, which skips the rounding report; any positive count plays that many
        // duplicate games per duel.
        cmd->add_option("--rounding-games", roundingGames,
                        "Then play the float tables against their rounding on this many "
                        "duplicate games (seed 7000000)")
            ->check(CLI::NonNegativeNumber);
    }

    int Run(const Common& common) {
        std::string error;
        std::vector<Sample> all;
        for (const auto& path : shards) {
            if (!ReadShard(path, all, error)) return Fail(error);
        }
        // The filter is applied before fitting. FitTables leaves a table without samples as it
        // started, so the networks left out are written back unchanged from --init.
        KeepNets(nets, all);
        WeightSet ws;
        if (!LoadSet(init, common.players, ws, error)) return Fail(error);
        fit.players = common.players;
        fit.threads = common.threads;
        FitResult r;
        if (!FitTables(fit, FromWeightSet(ws), all, r, error,
                       [](const std::string& l) { LogProgress("fit", l); })) {
            return Fail(error);
        }
        WeightSet written;
        // r.tables are the quantised tables, and SaveTables hands back in `written` the weight set
        // it wrote, which the rounding report then uses as one of its fields.
        if (!SaveTables(out, common.players, r.tables, written, error)) return Fail(error);
        // One line per table: the held-out loss of the starting table, then the held-out loss of
        // the quantised result, which are the numbers a maintainer compares to judge the fit.
        for (int k = 0; k < kTables; ++k) {
            std::printf("%s: %ld samples (%ld held out), held-out loss %.4f -> %.4f\n",
                        kTableNames[k], r.fit[k].train, r.fit[k].held, r.fit[k].heldLossStart,
                        r.fit[k].heldLoss);
        }
        std::printf("fit in %.1f s\n", r.seconds);
        // The report runs only after the tables are saved, so a failure here exits with 1 but
        // leaves the written tables in place.
        if (roundingGames > 0 && !ReportRounding(common, r, written, error)) return Fail(error);
        return 0;
    }

    // What rounding to the table grid costs in play: the float tables in one seat of duplicate
    // deals against a field of them merely rounded (the grid alone), then against the tables as
    // written (rounded, the output layer refitted, rounded again).
    bool ReportRounding(const Common& common, const FitResult& r, const WeightSet& written,
                        std::string& error) const {
        // Both duels use the same games and the same fixed seed, so the two fields meet the same
        // deals and their margins can be compared directly.
        GateConfig rc;
        rc.players = common.players;
        rc.threads = common.threads;
        rc.games = roundingGames;
        rc.seed = kQuantisationSeed;
        // A copy of the float tables is only quantised, with no output-layer refit. Set against
        // the written tables, this separates what the grid costs from what the refit gives back.
        TableSet rounded = r.floatTables;
        if (!Quantise(rounded, error)) return false;
        const std::pair<const char*, WeightSet> fields[] = {{"rounded", ToWeightSet(rounded)},
                                                            {"written", written}};
        // Two duels in turn: the float tables in one seat against a field of the merely rounded
        // tables, then against the tables as written.
        for (const auto& [name, field] : fields) {
            const GateResult g = Duel(rc, ToWeightSet(r.floatTables), field);
            // The brackets are the margin ± 1.96 standard errors, a normal 95 % interval. For
            // example a margin of +0.40 with SE 0.10 prints [+0.204, +0.596]. The fair win share
            // is 100 / players, 33.3 % for three players.
            std::printf(
                "float vs %s tables: margin %+.3f [%+.3f, %+.3f] (SE %.3f), win %.1f %% "
                "[%.1f, %.1f] (fair %.1f %%), %ld games in %.1f s\n",
                name, g.margin, g.margin - 1.96 * g.marginSe, g.margin + 1.96 * g.marginSe,
                g.marginSe, 100 * g.win, 100 * g.winLo, 100 * g.winHi, 100.0 / common.players,
                g.games, g.seconds);
        }
        return true;
    }
};

// The gate compares a candidate folder with the current tables on duplicate deals; its exit code
// carries the verdict.
struct GateCommand {
    GateConfig gate;
    std::string candidate, current = "builtin";
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand(
            "gate", "Candidate tables vs a field of the current ones on duplicate deals");
        cmd->add_option("--candidate", candidate, "Folder of the candidate tables")->required();
        cmd->add_option("--current", current, "Folder of the current tables")->required();
        cmd->add_option("--games", gate.games, "Duplicate games")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        cmd->add_option("--seed", gate.seed, "Seed of the deals")->capture_default_str();
    }

    int Run(const Common& common) {
        std::string error;
        gate.players = common.players;
        gate.threads = common.threads;
        GateResult g;
        if (!Gate(gate, candidate, current, g, error)) return Fail(error);
        std::printf("win %.1f %% [%.1f, %.1f], margin %+.2f (SE %.2f), z %.2f: %s (%.1f s)\n",
                    100 * g.win, 100 * g.winLo, 100 * g.winHi, g.margin, g.marginSe, g.z,
                    g.passed ? "passes" : "fails", g.seconds);
        // Exit 0 when the candidate passes and 3 when it fails; errors before the verdict come
        // through Fail as 1.
        return g.passed ? 0 : 3;
    }
};

// Direct optimisation starts from the loaded tables, may be held near calibration by shards of
// samples, and writes its result to a folder.
struct SpsaCommand {
    SpsaConfig spsa;
    std::string tables = "builtin", out;
    std::vector<std::string> calibration;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand("spsa",
                                 "Direct optimisation of the weights on paired duplicate deals");
        cmd->add_option("--tables", tables, "Starting tables: builtin or a folder")
            ->capture_default_str();
        cmd->add_option("--out", out, "Folder for the result")->required();
        cmd->add_option("--steps", spsa.steps, "Steps")
            ->check(Count(1, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--games", spsa.games, "Duplicate games per step")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        cmd->add_option("-a", spsa.a, "Step size")->capture_default_str();
        cmd->add_option("--seed", spsa.seed, "Seed of the perturbations and deals")
            ->capture_default_str();
        cmd->add_option("-c", spsa.c, "Perturbation, share of the value range")
            ->capture_default_str();
        // Shards of samples whose slopes of measured against predicted worths the optimisation
        // keeps near 1; the weight of that pull is set by --calibration-weight.
        cmd->add_option("--calibration", calibration,
                        "Shards whose slopes of measured against predicted worths to keep near 1");
        cmd->add_option("--calibration-weight", spsa.calibrationWeight,
                        "Margin points per unit of squared slope excess")
            ->capture_default_str();
    }

    int Run(const Common& common) {
        std::string error;
        WeightSet ws;
        if (!LoadSet(tables, common.players, ws, error)) return Fail(error);
        TableSet t = FromWeightSet(ws);
        spsa.players = common.players;
        spsa.threads = common.threads;
        std::vector<Sample> samples;
        for (const auto& path : calibration) {
            if (!ReadShard(path, samples, error)) return Fail(error);
        }
        // The pointer is set only when some samples were read, so without --calibration it stays
        // as the configuration left it. `samples` lives until Run returns, which outlasts the Spsa
        // call that reads it.
        if (!samples.empty()) spsa.calibration = &samples;
        // Spsa works on `t` in place; only after it succeeds is `t` saved.
        if (!Spsa(spsa, t, error)) return Fail(error);
        WeightSet written;
        if (!SaveTables(out, common.players, t, written, error)) return Fail(error);
        std::printf("tables written to %s\n", out.c_str());
        return 0;
    }
};

// Calibration plays its own games from the seed range with the given tables and fits measured
// against predicted worths for each network. The default range covers 200 games.
struct CalibrateCommand {
    std::string tables = "builtin", seeds = "9000000:9000200", json;
    DataConfig data;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand(
            "calibrate",
            "Slope and intercept of measured against predicted worths on held-out positions");
        cmd->add_option("--tables", tables, "builtin or a folder")->capture_default_str();
        cmd->add_option("--seeds", seeds, "Calibration game seeds A:B (from 9000000 on)")
            ->capture_default_str();
        cmd->add_option("--json", json, "Write the lines as JSON to this file");
        cmd->add_option("--rollouts", data.rollouts, "Rollouts per branch")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
    }

    int Run(const Common& common) {
        std::string error;
        std::uint64_t a, b;
        if (!ParseSeeds(seeds, a, b)) return Fail("--seeds wants A:B with A < B");
        WeightSet ws;
        if (!LoadSet(tables, common.players, ws, error)) return Fail(error);
        data.players = common.players;
        data.threads = common.threads;
        const auto v = GenerateSamples(data, ws, a, b, nullptr);
        // The slopes are measured on the same tables that played the games, so they describe those
        // tables alone.
        const auto lines = Calibrate(v, FromWeightSet(ws));
        const nlohmann::json j = {{"players", common.players},
                                  {"tables", tables},
                                  {"seeds", seeds},
                                  {"rollouts", data.rollouts},
                                  {"networks", LinesJson(lines)}};
        // The 95 % column is slope ± 1.96 SE; for example slope 0.950 with SE 0.020 prints [0.911,
        // 0.989], and a slope of 1 outside that bracket means the network's scale is off.
        std::printf("%-5s %7s %8s %16s %10s %10s %10s\n", "net", "n", "slope", "95%", "intercept",
                    "predicted", "measured");
        for (const auto& l : lines) {
            std::printf("%-5s %7ld %8.3f  [%5.3f, %5.3f] %+10.3f %10.3f %10.3f\n", l.table.c_str(),
                        l.n, l.slope, l.slope - 1.96 * l.slopeSe, l.slope + 1.96 * l.slopeSe,
                        l.intercept, l.meanPredicted, l.meanMeasured);
        }
        // The JSON is written after the table is printed. Without --json nothing is written and
        // the command exits with 0.
        return WriteJson(json, j) ? 0 : Fail("cannot write " + json);
    }
};

// Each candidate is gated against the current tables and calibrated on held-out games;
// PreferCalibrated then picks among the reports, and everything is printed and optionally written
// as JSON.
struct ChooseCommand {
    ChooseConfig choose;
    std::vector<std::string> candidates;
    std::string current, seeds = "9000000:9000400", json;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand(
            "choose",
            "Gate and calibrate candidates; prefer, among those near the strongest, one whose "
            "slopes are all in the band");
        cmd->add_option("--candidates", candidates, "Folders of the candidate tables")->required();
        cmd->add_option("--current", current, "Folder of the current tables")->required();
        cmd->add_option("--games", choose.gate.games, "Duplicate games of each gate")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        cmd->add_option("--seed", choose.gate.seed, "Seed of the gates' deals")
            ->capture_default_str();
        cmd->add_option("--calibration-seeds", seeds,
                        "Held-out game seeds A:B each candidate plays (from 9000000 on)")
            ->capture_default_str();
        cmd->add_option("--within", choose.within,
                        "Margin points behind the strongest a preferred candidate may be")
            ->check(CLI::NonNegativeNumber)
            ->capture_default_str();
        cmd->add_option("--band", choose.band, "Slopes within 1 +- this are in the band")
            ->check(CLI::NonNegativeNumber)
            ->capture_default_str();
        cmd->add_option("--json", json, "Write the report as JSON to this file");
    }

    int Run(const Common& common) {
        std::string error;
        // The range goes straight into the configuration's first and last calibration seeds; the
        // default covers 400 held-out games.
        if (!ParseSeeds(seeds, choose.calibrationFirst, choose.calibrationLast))
            return Fail("--calibration-seeds wants A:B with A < B");
        choose.gate.players = common.players;
        choose.gate.threads = common.threads;
        std::vector<CandidateReport> reports;
        if (!ReportCandidates(choose, candidates, current, reports, error)) return Fail(error);
        // -1 until PreferCalibrated writes the index of the strongest candidate through its
        // reference argument.
        int strongest = -1;
        // The index of the preferred candidate, or a negative value when none is chosen, which the
        // printing and the JSON below both test.
        const int chosen = PreferCalibrated(reports, choose.within, strongest);
        nlohmann::json j = {
            {"players", common.players},     {"current", current},
            {"gate_seed", choose.gate.seed}, {"gate_games", choose.gate.games},
            {"calibration_seeds", seeds},    {"within", choose.within},
            {"band", choose.band},           {"candidates", nlohmann::json::array()}};
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const CandidateReport& r = reports[i];
            // The chosen candidate's line starts with "* " and the others with two spaces, so the
            // columns stay aligned.
            std::printf("%s%s: win %.1f %% [%.1f, %.1f], margin %+.2f [%+.2f, %+.2f]; slopes",
                        static_cast<int>(i) == chosen ? "* " : "  ", r.tables.c_str(),
                        100 * r.gate.win, 100 * r.gate.winLo, 100 * r.gate.winHi, r.gate.margin,
                        r.gate.margin - 1.96 * r.gate.marginSe,
                        r.gate.margin + 1.96 * r.gate.marginSe);
            for (const auto& l : r.slopes)
                std::printf(" %s %.3f [%.3f, %.3f]", l.table.c_str(), l.slope,
                            l.slope - 1.96 * l.slopeSe, l.slope + 1.96 * l.slopeSe);
            std::printf("%s\n", r.calibrated ? " (in the band)" : "");
            j["candidates"].push_back({{"tables", r.tables},
                                       {"win", r.gate.win},
                                       {"win_lo", r.gate.winLo},
                                       {"win_hi", r.gate.winHi},
                                       {"margin", r.gate.margin},
                                       {"margin_se", r.gate.marginSe},
                                       {"in_band", r.calibrated},
                                       {"networks", LinesJson(r.slopes)}});
        }
        // An empty string in the JSON stands for no candidate chosen, or no strongest one, so the
        // keys are always present.
        j["chosen"] = chosen >= 0 ? reports[static_cast<std::size_t>(chosen)].tables : "";
        j["strongest"] = strongest >= 0 ? reports[static_cast<std::size_t>(strongest)].tables : "";
        // The chosen line is printed only when some candidate was chosen.
        if (chosen >= 0) {
            std::printf("chosen: %s (the strongest: %s)\n",
                        reports[static_cast<std::size_t>(chosen)].tables.c_str(),
                        reports[static_cast<std::size_t>(strongest)].tables.c_str());
        }
        return WriteJson(json, j) ? 0 : Fail("cannot write " + json);
    }
};

// The whole loop runs inside a run folder: data, fit and gate per iteration, with direct
// optimisation after repeated failed gates and a checkpoint after every phase. Only the options
// are gathered here; RunTraining does the work.
struct RunCommand {
    RunConfig run;
    CLI::App* cmd = nullptr;

    void Add(CLI::App& app) {
        cmd = app.add_subcommand(
            "run", "Iterate data, fit and gate in a run folder, checkpointing every phase");
        cmd->add_option("--dir", run.dir, "Run folder")->required();
        // 0 keeps iterating until the process is stopped; --phases caps the phases of a single
        // call in the same way.
        cmd->add_option("--iterations", run.iterations,
                        "Iterations in this call (0 = until stopped)")
            ->check(Count(0, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--phases", run.maxPhases,
                        "At most this many phases in this call (0 = "
                        "no limit)")
            ->check(Count(0, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--games", run.settings.gamesPerIteration, "Data games per iteration")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        cmd->add_option("--rollouts", run.settings.rollouts, "Rollouts per branch")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        cmd->add_option("--sample-rate", run.settings.sampleRate,
                        "Share of settled auctions sampled")
            ->check(CLI::Range(0.0, 1.0))
            ->capture_default_str();
        cmd->add_option("--gate-games", run.settings.gateGames, "Duplicate games of a gate")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        // 0 by default, so no imitation games are played; with a positive count those labels join
        // each iteration's data.
        cmd->add_option("--imitate-games", run.settings.imitationGames,
                        "Games per iteration whose close bids the search labels (0 = none)")
            ->check(Count(0, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--imitate-rollouts", run.settings.imitationRollouts,
                        "Rollouts of each search that labels a bid")
            ->check(Count(2, 100000))
            ->capture_default_str();
        cmd->add_flag("--imitate-against-m", run.settings.imitationAgainstSearch,
                      "Seat 1 of the labelled games is the search player M");
        cmd->add_flag("--fresh-gate-seeds", run.settings.freshGateSeeds,
                      "Each gate on deals of its own seed");
        cmd->add_option("--nets", run.fitNets, "Fit only these networks (nnet, sun1, sun2, sun3)")
            ->check(CLI::IsMember({"nnet", "sun1", "sun2", "sun3"}));
        cmd->add_option("--window", run.maxWindow, "Iterations of data the window may hold")
            ->check(Count(1, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--stall", run.stallForSpsa,
                        "Failed gates in a row before direct optimisation")
            ->check(Count(0, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--spsa-steps", run.spsa.steps, "Steps of a direct-optimisation phase")
            ->check(Count(1, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--spsa-games", run.spsa.games, "Duplicate games per step")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        // An option that takes true or false rather than a flag, so a default on the configuration
        // can also be switched off from the command line.
        cmd->add_option("--spsa-calibration", run.spsaKeepsCalibration,
                        "Direct optimisation keeps the window's slopes near 1 (true or false)")
            ->capture_default_str();
        cmd->add_option("--epochs", run.fit.maxEpochs, "Most epochs of a fit")
            ->check(Count(0, kMostSteps))
            ->capture_default_str();
        cmd->add_option("--target-weight", run.fit.targetWeight,
                        "Weight of the rollout targets beside the search's labels in a fit")
            ->check(CLI::Range(0.0, 1000.0))
            ->capture_default_str();
        cmd->add_option("--init", run.init, "Starting tables: builtin or a folder")
            ->capture_default_str();
        // Continues from the folder's last checkpoint rather than starting the folder anew.
        cmd->add_flag("--resume", run.resume, "Continue from the folder's last checkpoint");
    }

    int Run(const Common& common) {
        std::string error;
        run.players = common.players;
        run.threads = common.threads;
        if (!RunTraining(run, error)) return Fail(error);
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ujo-train: trains the weight tables of one player count"};
    // Exactly one subcommand must be given; without one, or with more, CLI11 reports the usage
    // error during parsing.
    app.require_subcommand(1);
    Common common;
    app.add_option("--players", common.players, "Players per game")
        ->check(CLI::Range(3, 5))
        ->capture_default_str();
    app.add_option("--threads", common.threads, "Threads (default: every core)");

    DataCommand data;
    ImitateCommand imitate;
    FitCommand fit;
    GateCommand gate;
    SpsaCommand spsa;
    CalibrateCommand calibrate;
    ChooseCommand choose;
    RunCommand run;
    // Each Add registers its subcommand and binds the options to fields of the struct, so these
    // locals must stay alive through parsing and Run, which they do as locals of main.
    data.Add(app);
    imitate.Add(app);
    fit.Add(app);
    gate.Add(app);
    spsa.Add(app);
    calibrate.Add(app);
    choose.Add(app);
    run.Add(app);

    // On a parse error, or on --help, CLI11_PARSE returns from main with CLI11's exit code before
    // any command runs.
    CLI11_PARSE(app, argc, argv);
    // A subcommand pointer converts to true only when that subcommand was given, so exactly one
    // Run executes and its exit code becomes the process's.
    if (*data.cmd) return data.Run(common);
    if (*imitate.cmd) return imitate.Run(common);
    if (*fit.cmd) return fit.Run(common);
    if (*gate.cmd) return gate.Run(common);
    if (*spsa.cmd) return spsa.Run(common);
    if (*calibrate.cmd) return calibrate.Run(common);
    if (*choose.cmd) return choose.Run(common);
    if (*run.cmd) return run.Run(common);
    return 0;
}
