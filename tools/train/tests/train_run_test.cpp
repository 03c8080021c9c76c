// The training targets' branch pairs, duels in memory against duels of written tables, and the
// run loop resuming the committed checkpoints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ai/weight_set.h"
#include "tools/train/net.h"
#include "tools/train/samples.h"
#include "tools/train/train.h"

namespace ujo::train {
namespace {

namespace fs = std::filesystem;

// Each target is the difference of two branches; powers of two make every pair's difference
// distinct, so a swapped or misplaced branch changes the value (or its sign).
TEST(TrainSamples, TargetsTakeTheRightBranches) {
    BranchMeans mean{};
    mean[kRemoved] = 1;
    mean[kFaceDown] = 2;
    mean[kUnchanged] = 4;
    mean[kSwapped] = 8;
    mean[kTaken] = 16;
    const BranchTargets t = TargetsOf(mean);
    struct Case {
        const char* what;
        double got, want;
    };
    const Case cases[] = {
        {"tiles: the lot taken less the sun swapped away for nothing", t.tiles, 16 - 8},
        {"a sun's bidding power: kept face up less turned face down", t.sunBid, 4 - 2},
        {"a sun carried: face down less removed", t.sunNext, 2 - 1},
        {"the block's sun: swapped in less removed", t.blockSun, 8 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Calibration as a constraint: a candidate in the band is preferred only when it is within the
// margin allowance of the strongest; slopes of networks with too few positions do not count.
TEST(TrainChoose, PrefersACalibratedCandidateNearTheStrongest) {
    const auto candidate = [](double margin, bool calibrated) {
        CandidateReport r;
        r.gate.margin = margin;
        r.calibrated = calibrated;
        return r;
    };
    struct Case {
        const char* what;
        std::vector<CandidateReport> candidates;
        int chosen, strongest;
    };
    const Case cases[] = {
        {"none", {}, -1, -1},
        {"the strongest is in the band", {candidate(1.0, false), candidate(2.0, true)}, 1, 1},
        {"one in the band near it", {candidate(2.0, false), candidate(1.6, true)}, 1, 0},
        {"the one in the band is too far behind",
         {candidate(2.0, false), candidate(1.4, true)},
         0,
         0},
        {"the stronger of two in the band",
         {candidate(2.0, false), candidate(1.6, true), candidate(1.8, true)},
         2,
         0},
        {"none in the band", {candidate(0.5, false), candidate(0.7, false)}, 1, 1},
    };
    for (const Case& c : cases) {
        int strongest = -2;
        EXPECT_EQ(PreferCalibrated(c.candidates, 0.5, strongest), c.chosen) << c.what;
        EXPECT_EQ(strongest, c.strongest) << c.what;
    }

    const auto line = [](long n, double slope) {
        CalibrationLine l;
        l.n = n;
        l.slope = slope;
        return l;
    };
    EXPECT_TRUE(SlopesInBand({line(500, 0.86), line(500, 1.14)}, 0.15));
    EXPECT_FALSE(SlopesInBand({line(500, 0.86), line(500, 1.16)}, 0.15));
    EXPECT_TRUE(SlopesInBand({line(500, 1.0), line(29, 0.3)}, 0.15));  // too few to say
}

// Direct optimisation duels t+ and t- in memory; that must be the duel of the same tables written
// to their text files and read back.
TEST(TrainDuel, InMemoryMatchesTheWrittenTables) {
    TableSet plus = FromWeightSet(BuiltinWeights(3));
    TableSet minus = plus;
    for (double& w : plus.w[0]) w *= 1.0123;  // off the grid until rounded
    for (double& w : minus.w[1]) w *= 0.9871;
    for (int k = 0; k < kTables; ++k) {
        BoundsFor(3, k).Project(plus.w[static_cast<std::size_t>(k)]);
        BoundsFor(3, k).Project(minus.w[static_cast<std::size_t>(k)]);
    }
    const fs::path dir = fs::temp_directory_path() / "ujo-train-duel";
    fs::remove_all(dir);
    WeightSet back;
    std::string error;
    ASSERT_TRUE(SaveTables((dir / "plus").string(), 3, plus, back, error)) << error;
    ASSERT_TRUE(SaveTables((dir / "minus").string(), 3, minus, back, error)) << error;
    GateConfig c;
    c.players = 3;
    c.games = 12;
    c.seed = 6000123;
    c.threads = 1;
    GateResult written;
    ASSERT_TRUE(Gate(c, (dir / "plus").string(), (dir / "minus").string(), written, error))
        << error;
    ASSERT_TRUE(Quantise(plus, error)) << error;
    ASSERT_TRUE(Quantise(minus, error)) << error;
    const GateResult memory = Duel(c, ToWeightSet(plus), ToWeightSet(minus));
    EXPECT_EQ(memory.games, written.games);
    EXPECT_EQ(memory.win, written.win);
    EXPECT_EQ(memory.margin, written.margin);
    EXPECT_EQ(memory.marginSe, written.marginSe);
    fs::remove_all(dir);
}

// A copy of a committed run folder's checkpoint and current tables.
fs::path CopyRun(int players) {
    const fs::path from = fs::path(UJO_RUNS_DIR) / ("p" + std::to_string(players));
    const fs::path to =
        fs::temp_directory_path() / ("ujo-train-resume-p" + std::to_string(players));
    fs::remove_all(to);
    fs::create_directories(to / "tables");
    fs::copy_file(from / "state.json", to / "state.json");
    fs::copy(from / "tables" / "current", to / "tables" / "current", fs::copy_options::recursive);
    return to;
}

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(TrainRun, CommittedCheckpointsLoad) {
    struct Case {
        int players, iteration, failed;
        CandidateMaker from;
    };
    const Case cases[] = {
        {3, 32, 14, CandidateMaker::Fit},
        {4, 93, 21, CandidateMaker::Spsa},
        {5, 14, 10, CandidateMaker::Fit},
    };
    for (const Case& c : cases) {
        const fs::path path =
            fs::path(UJO_RUNS_DIR) / ("p" + std::to_string(c.players)) / "state.json";
        RunState s;
        std::string error;
        ASSERT_TRUE(ReadCheckpoint(path.string(), s, error)) << error;
        EXPECT_EQ(s.players, c.players);
        EXPECT_EQ(s.iteration, c.iteration);
        EXPECT_EQ(s.phase, RunPhase::IterationDone);
        EXPECT_EQ(s.candidateFrom, c.from);
        EXPECT_EQ(s.failedGatesInARow, c.failed);
        EXPECT_EQ(s.window.size(), 3u);
        EXPECT_EQ(s.settings.gamesPerIteration, 600);
        EXPECT_EQ(s.settings.rollouts, 8);
        EXPECT_EQ(s.settings.gateGames, 6000);
    }
}

// The 3- and 5-player runs stopped after failed fits: resuming begins the next iteration with
// direct optimisation, from the committed tables.
TEST(TrainRun, CommittedCheckpointsResume) {
    for (const int players : {3, 5}) {
        const fs::path dir = CopyRun(players);
        const int iteration = ReadJson(dir / "state.json").at("iteration").get<int>();
        RunConfig c;
        c.dir = dir.string();
        c.players = players;
        c.resume = true;
        c.maxPhases = 1;
        c.threads = 1;
        c.spsa.steps = 1;
        c.spsa.games = players;
        c.spsaKeepsCalibration = false;  // the window's shards are not committed
        std::string error;
        ASSERT_TRUE(RunTraining(c, error)) << error;
        const nlohmann::json s = ReadJson(dir / "state.json");
        EXPECT_EQ(s.at("iteration").get<int>(), iteration + 1);
        EXPECT_EQ(s.at("phase"), "candidate");
        EXPECT_EQ(s.at("candidate_from"), "spsa");
        EXPECT_TRUE(fs::exists(dir / "tables" / "candidate" /
                               ("p" + std::to_string(players) + "data") / "sun3"));
        fs::remove_all(dir);
    }
}

// A checkpoint written before the phases were named for what they hold: a candidate made by
// direct optimisation was marked "fit".
TEST(TrainRun, OlderCandidateCheckpointReadsAsACandidate) {
    const fs::path path = fs::temp_directory_path() / "ujo-train-old-state.json";
    nlohmann::json j = ReadJson(fs::path(UJO_RUNS_DIR) / "p4" / "state.json");
    j["phase"] = "fit";
    std::ofstream(path) << j.dump(2);
    RunState s;
    std::string error;
    ASSERT_TRUE(ReadCheckpoint(path.string(), s, error)) << error;
    EXPECT_EQ(s.phase, RunPhase::CandidateMade);
    EXPECT_EQ(s.candidateFrom, CandidateMaker::Spsa);
    j["phase"] = "halfway";
    std::ofstream(path) << j.dump(2);
    EXPECT_FALSE(ReadCheckpoint(path.string(), s, error));
    fs::remove(path);
}

}  // namespace
}  // namespace ujo::train
