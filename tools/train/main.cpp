// ujo-train: trains the weight tables of one player count — data from self-play with paired
// rollouts, fits, gates on duplicate deals, direct optimisation, calibration — or runs the whole
// loop in a run folder with checkpoints.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/sim/players.h"
#include "tools/common/weight_files.h"
#include "tools/train/train.h"

namespace {

using namespace ujo;
using namespace ujo::train;

// "A:B" into a seed range [A, B).
bool ParseSeeds(const std::string& text, std::uint64_t& a, std::uint64_t& b) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    try {
        a = std::stoull(text.substr(0, colon));
        b = std::stoull(text.substr(colon + 1));
    } catch (const std::exception&) {
        return false;
    }
    return b > a;
}

bool LoadSet(const std::string& name, int players, WeightSet& ws, std::string& error) {
    if (name == "builtin") {
        ws = BuiltinWeights(players);
        return true;
    }
    return ReadWeightSet(name, players, ws, error);
}

int Fail(const std::string& error) {
    std::cerr << "ujo-train: " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ujo-train: trains the weight tables of one player count"};
    app.require_subcommand(1);
    int players = 3;
    int threads = 0;
    app.add_option("--players", players, "Players per game")
        ->check(CLI::Range(3, 5))
        ->capture_default_str();
    app.add_option("--threads", threads, "Threads (default: every core)");

    // data
    DataConfig data;
    std::string seeds, tablesName = "builtin", outPath;
    auto* dataCmd = app.add_subcommand("data", "Sample positions of data games and write a shard");
    dataCmd->add_option("--seeds", seeds, "Data game seeds A:B (from 1000000 on)")->required();
    dataCmd->add_option("--tables", tablesName, "builtin or a folder of tables")
        ->capture_default_str();
    dataCmd->add_option("--out", outPath, "Shard file to write")->required();
    dataCmd->add_option("--rollouts", data.rollouts, "Rollouts per branch")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    dataCmd->add_option("--sample-rate", data.sampleRate, "Share of settled auctions sampled")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();

    // fit
    FitConfig fit;
    std::vector<std::string> shards;
    std::string initName = "builtin", fitOut;
    auto* fitCmd = app.add_subcommand("fit", "Fit the tables to shards and write them, quantised");
    fitCmd->add_option("shards", shards, "Shard files")->required();
    fitCmd->add_option("--init", initName, "Starting tables: builtin or a folder")
        ->capture_default_str();
    fitCmd->add_option("--out", fitOut, "Folder for the fitted tables")->required();
    fitCmd->add_option("--epochs", fit.maxEpochs, "Most epochs")->capture_default_str();
    fitCmd->add_option("--rate", fit.rate, "Adam's step")->capture_default_str();
    std::vector<std::string> fitNets;
    fitCmd->add_option("--nets", fitNets, "Fit only these networks (nnet, sun1, sun2, sun3)")
        ->check(CLI::IsMember({"nnet", "sun1", "sun2", "sun3"}));
    fitCmd->add_flag("--output-only", fit.outputOnly,
                     "Fit only the output layers, the hidden layers kept as they start");
    long roundingGames = 0;
    fitCmd
        ->add_option("--rounding-games", roundingGames,
                     "Then play the float tables against their rounding on this many duplicate "
                     "games (seed 7000000)")
        ->check(CLI::NonNegativeNumber);

    // gate
    GateConfig gate;
    std::string candidateDir, currentDir = "builtin";
    auto* gateCmd = app.add_subcommand(
        "gate", "Candidate tables vs a field of the current ones on duplicate deals");
    gateCmd->add_option("--candidate", candidateDir, "Folder of the candidate tables")->required();
    gateCmd->add_option("--current", currentDir, "Folder of the current tables")->required();
    gateCmd->add_option("--games", gate.games, "Duplicate games")->capture_default_str();
    gateCmd->add_option("--seed", gate.seed, "Seed of the deals")->capture_default_str();

    // spsa
    SpsaConfig spsa;
    std::string spsaTables = "builtin", spsaOut;
    auto* spsaCmd =
        app.add_subcommand("spsa", "Direct optimisation of the weights on paired duplicate deals");
    spsaCmd->add_option("--tables", spsaTables, "Starting tables: builtin or a folder")
        ->capture_default_str();
    spsaCmd->add_option("--out", spsaOut, "Folder for the result")->required();
    spsaCmd->add_option("--steps", spsa.steps, "Steps")->capture_default_str();
    spsaCmd->add_option("--games", spsa.games, "Duplicate games per step")->capture_default_str();
    spsaCmd->add_option("-a", spsa.a, "Step size")->capture_default_str();
    spsaCmd->add_option("--seed", spsa.seed, "Seed of the perturbations and deals")
        ->capture_default_str();
    spsaCmd->add_option("-c", spsa.c, "Perturbation, share of the value range")
        ->capture_default_str();
    std::vector<std::string> spsaCalibration;
    spsaCmd->add_option("--calibration", spsaCalibration,
                        "Shards whose slopes of measured against predicted worths to keep near 1");
    spsaCmd
        ->add_option("--calibration-weight", spsa.calibrationWeight,
                     "Margin points per unit of squared slope excess")
        ->capture_default_str();

    // calibrate
    std::string calTables = "builtin", calSeeds = "9000000:9000200", calJson;
    DataConfig calData;
    auto* calCmd = app.add_subcommand(
        "calibrate",
        "Slope and intercept of measured against predicted worths on held-out positions");
    calCmd->add_option("--tables", calTables, "builtin or a folder")->capture_default_str();
    calCmd->add_option("--seeds", calSeeds, "Calibration game seeds A:B (from 9000000 on)")
        ->capture_default_str();
    calCmd->add_option("--json", calJson, "Write the lines as JSON to this file");
    calCmd->add_option("--rollouts", calData.rollouts, "Rollouts per branch")
        ->capture_default_str();

    // run
    RunConfig run;
    auto* runCmd = app.add_subcommand(
        "run", "Iterate data, fit and gate in a run folder, checkpointing every phase");
    runCmd->add_option("--dir", run.dir, "Run folder")->required();
    runCmd
        ->add_option("--iterations", run.iterations, "Iterations in this call (0 = until stopped)")
        ->capture_default_str();
    runCmd->add_option("--games", run.gamesPerIteration, "Data games per iteration")
        ->capture_default_str();
    runCmd->add_option("--rollouts", run.data.rollouts, "Rollouts per branch")
        ->capture_default_str();
    runCmd->add_option("--sample-rate", run.data.sampleRate, "Share of settled auctions sampled")
        ->capture_default_str();
    runCmd->add_option("--gate-games", run.gate.games, "Duplicate games of a gate")
        ->capture_default_str();
    runCmd->add_option("--window", run.maxWindow, "Iterations of data the window may hold")
        ->capture_default_str();
    runCmd
        ->add_option("--stall", run.stallForSpsa,
                     "Failed gates in a row before direct optimisation")
        ->capture_default_str();
    runCmd->add_option("--spsa-steps", run.spsa.steps, "Steps of a direct-optimisation phase")
        ->capture_default_str();
    runCmd->add_option("--spsa-games", run.spsa.games, "Duplicate games per step")
        ->capture_default_str();
    runCmd
        ->add_option("--spsa-calibration", run.spsaKeepsCalibration,
                     "Direct optimisation keeps the window's slopes near 1 (true or false)")
        ->capture_default_str();
    runCmd->add_option("--epochs", run.fit.maxEpochs, "Most epochs of a fit")
        ->capture_default_str();
    runCmd->add_option("--init", run.init, "Starting tables: builtin or a folder")
        ->capture_default_str();
    runCmd->add_flag("--resume", run.resume, "Continue from the folder's last checkpoint");

    CLI11_PARSE(app, argc, argv);
    std::string error;

    if (*dataCmd) {
        std::uint64_t a, b;
        if (!ParseSeeds(seeds, a, b)) return Fail("--seeds wants A:B with A < B");
        WeightSet ws;
        if (!LoadSet(tablesName, players, ws, error)) return Fail(error);
        data.players = players;
        data.threads = threads;
        const auto t0 = std::chrono::steady_clock::now();
        const auto v = GenerateSamples(data, ws, a, b, [&](long done, long total, long n) {
            if (done % std::max(1L, total / 10) == 0 || done == total) {
                Say("data", std::to_string(done) + "/" + std::to_string(total) + " games, " +
                                std::to_string(n) + " samples");
            }
        });
        const double sec =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!WriteShard(outPath, v, error)) return Fail(error);
        std::printf("%zu samples from %llu games in %.1f s (%.1f samples/s)\n", v.size(),
                    static_cast<unsigned long long>(b - a), sec,
                    static_cast<double>(v.size()) / sec);
        return 0;
    }
    if (*fitCmd) {
        std::vector<Sample> all;
        for (const auto& path : shards) {
            if (!ReadShard(path, all, error)) return Fail(error);
        }
        if (!fitNets.empty()) {
            // A network without samples keeps its starting table.
            std::erase_if(all, [&](const Sample& s) {
                return std::find(fitNets.begin(), fitNets.end(), kTableNames[s.table]) ==
                       fitNets.end();
            });
        }
        WeightSet ws;
        if (!LoadSet(initName, players, ws, error)) return Fail(error);
        fit.players = players;
        fit.threads = threads;
        FitResult r;
        if (!FitTables(fit, FromWeightSet(ws), all, r, error,
                       [](const std::string& l) { Say("fit", l); })) {
            return Fail(error);
        }
        WeightSet back;
        if (!SaveTables(fitOut, players, r.tables, back, error)) return Fail(error);
        for (int k = 0; k < kTables; ++k) {
            std::printf("%s: %ld samples (%ld held out), held-out loss %.4f -> %.4f\n",
                        kTableNames[k], r.fit[k].train, r.fit[k].held, r.fit[k].heldLossStart,
                        r.fit[k].heldLoss);
        }
        std::printf("fit in %.1f s\n", r.seconds);
        if (roundingGames > 0) {
            // What rounding to the table grid costs in play: the float tables in one seat of
            // duplicate deals against a field of them merely rounded (the grid alone), then
            // against the tables as written (rounded, the output layer refitted, rounded again).
            GateConfig rc;
            rc.players = players;
            rc.threads = threads;
            rc.games = roundingGames;
            rc.seed = kQuantisationSeed;
            TableSet rounded = r.floatTables;
            if (!Quantise(rounded, error)) return Fail(error);
            const std::pair<const char*, WeightSet> fields[] = {{"rounded", ToWeightSet(rounded)},
                                                                {"written", back}};
            for (const auto& [name, field] : fields) {
                const GateResult g = Duel(rc, ToWeightSet(r.floatTables), field);
                std::printf(
                    "float vs %s tables: margin %+.3f [%+.3f, %+.3f] (SE %.3f), win %.1f %% "
                    "[%.1f, %.1f] (fair %.1f %%), %ld games in %.1f s\n",
                    name, g.margin, g.margin - 1.96 * g.marginSe, g.margin + 1.96 * g.marginSe,
                    g.marginSe, 100 * g.win, 100 * g.winLo, 100 * g.winHi, 100.0 / players, g.games,
                    g.seconds);
            }
        }
        return 0;
    }
    if (*gateCmd) {
        gate.players = players;
        gate.threads = threads;
        GateResult g;
        if (!Gate(gate, candidateDir, currentDir, g, error)) return Fail(error);
        std::printf("win %.1f %% [%.1f, %.1f], margin %+.2f (SE %.2f), z %.2f: %s (%.1f s)\n",
                    100 * g.win, 100 * g.winLo, 100 * g.winHi, g.margin, g.marginSe, g.z,
                    g.passed ? "passes" : "fails", g.seconds);
        return g.passed ? 0 : 3;
    }
    if (*spsaCmd) {
        WeightSet ws;
        if (!LoadSet(spsaTables, players, ws, error)) return Fail(error);
        TableSet t = FromWeightSet(ws);
        spsa.players = players;
        spsa.threads = threads;
        spsa.workDir = spsaOut + "/.spsa";
        std::vector<Sample> calibration;
        for (const auto& path : spsaCalibration) {
            if (!ReadShard(path, calibration, error)) return Fail(error);
        }
        if (!calibration.empty()) spsa.calibration = &calibration;
        if (!Spsa(spsa, t, error)) return Fail(error);
        WeightSet back;
        if (!SaveTables(spsaOut, players, t, back, error)) return Fail(error);
        std::printf("tables written to %s\n", spsaOut.c_str());
        return 0;
    }
    if (*calCmd) {
        std::uint64_t a, b;
        if (!ParseSeeds(calSeeds, a, b)) return Fail("--seeds wants A:B with A < B");
        WeightSet ws;
        if (!LoadSet(calTables, players, ws, error)) return Fail(error);
        calData.players = players;
        calData.threads = threads;
        const auto v = GenerateSamples(calData, ws, a, b, nullptr);
        const auto lines = Calibrate(v, FromWeightSet(ws));
        nlohmann::json j = {{"players", players},
                            {"tables", calTables},
                            {"seeds", calSeeds},
                            {"rollouts", calData.rollouts},
                            {"networks", nlohmann::json::array()}};
        std::printf("%-5s %7s %8s %16s %10s %10s %10s\n", "net", "n", "slope", "95%", "intercept",
                    "predicted", "measured");
        for (const auto& l : lines) {
            std::printf("%-5s %7ld %8.3f  [%5.3f, %5.3f] %+10.3f %10.3f %10.3f\n", l.table.c_str(),
                        l.n, l.slope, l.slope - 1.96 * l.slopeSe, l.slope + 1.96 * l.slopeSe,
                        l.intercept, l.meanPredicted, l.meanMeasured);
            j["networks"].push_back({{"net", l.table},
                                     {"n", l.n},
                                     {"slope", l.slope},
                                     {"slope_se", l.slopeSe},
                                     {"intercept", l.intercept},
                                     {"mean_predicted", l.meanPredicted},
                                     {"mean_measured", l.meanMeasured}});
        }
        if (!calJson.empty()) {
            std::ofstream out(calJson);
            out << j.dump(2) << "\n";
            if (!out) return Fail("cannot write " + calJson);
        }
        return 0;
    }
    if (*runCmd) {
        run.players = players;
        run.threads = threads;
        if (!RunTraining(run, error)) return Fail(error);
        return 0;
    }
    return 0;
}
