// The trainer's networks against the engine's, its tables through the game's own writer and
// parser, and the bounds and pinned records through fitting and direct optimisation.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "ai/ai.h"
#include "ai/computer_turn.h"
#include "ai/lot_net.h"
#include "ai/table_format.h"
#include "ai/weights.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"
#include "tools/common/weight_files.h"
#include "tools/sim/players.h"
#include "tools/train/fit.h"
#include "tools/train/net.h"
#include "tools/train/samples.h"
#include "tools/train/train.h"

namespace ujo::train {
namespace {

// A set with every free record uniform in a share of its range, pins kept, rounded to the grid.
TableSet RandomSet(int players, double share, std::uint64_t seed) {
    // The generator is seeded, so a seed always gives the same set. For share s a free record is
    // drawn from mid - s*(mid - lo) to mid + s*(hi - mid): with lo = -1, hi = 3 and s = 0.15 that
    // is 0.7 to 1.3, and s = 1.0 spans the whole of [lo, hi].
    std::mt19937_64 rng(seed);
    TableSet t;
    for (int k = 0; k < kTables; ++k) {
        const Bounds b = BoundsFor(players, k);
        Params& w = t.w[static_cast<std::size_t>(k)];
        w.resize(b.lo.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double mid = 0.5 * (b.lo[i] + b.hi[i]);
            std::uniform_real_distribution<double> u(mid - share * (mid - b.lo[i]),
                                                     mid + share * (b.hi[i] - mid));
            // The conditional draws from the generator only for free records; pinned ones take lo,
            // which ExpectInBounds later checks exactly.
            w[i] = b.Pinned(i) ? b.lo[i] : u(rng);
        }
    }
    std::string error;
    // A failed rounding is reported through the test, but the unrounded set is still returned.
    EXPECT_TRUE(Quantise(t, error)) << error;
    return t;
}

// Walks through a game of the built-in players and calls `visit` at every state the game waits in.
template <class Visit>
void WalkGame(int players, std::uint64_t seed, Visit visit) {
    HeadlessGame headless(seed);
    Game& g = headless.g;
    StartGame(g, players);
    // The 5000-step cap ends a game that never reaches GameOver; the walk also stops as soon as
    // AutoplayStep reports no move.
    for (int step = 0; step < 5000 && g.GameState != state::GameOver; ++step) {
        // `visit` sees each state before the built-in players act in it.
        visit(g);
        if (!AutoplayStep(g)) break;
    }
}

// The engine's lot worth of the block to player p with weights `ws` (no noise).
float EngineLot(Game& g, int p, const WeightSet& ws) {
    // `seats` lives until the function returns, so the ground, the neuron pass and the read of the
    // output all happen while it exists.
    const AllSeatsValueWith seats(g, ws);
    CalcGround(g, p);
    calcneurons(g, p);
    return g.Neuron(68);
}

float EngineSun(Game& g, int p, int v, bool carried, const WeightSet& ws) {
    const AllSeatsValueWith seats(g, ws);
    // A carried sun is valued on the block's ground for the next epoch; one in hand is valued for
    // the current epoch.
    if (carried) {
        CalcSunOnBlockGround(g, p, v);
        CalcSunIsWorthNeurons(g, g.Epoch + 1, p);
    } else {
        CalcSunIsWorthGround(g, p, v);
        CalcSunIsWorthNeurons(g, g.Epoch, p);
    }
    return g.SunNeuron(51);
}

TEST(TrainNet, ForwardPassMatchesTheEngine) {
    for (int players = 3; players <= 5; ++players) {
        // Two sets for each player count: the built-in weights, and a random set within 15 % of
        // each range around its middle.
        const TableSet sets[] = {FromWeightSet(BuiltinWeights(players)),
                                 RandomSet(players, 0.15, 11 + players)};
        for (const TableSet& t : sets) {
            const WeightSet ws = ToWeightSet(t);
            // Zero weights make the engine give its output of 3 plus its corrections (see the note
            // below), which isolates the corrections from the network.
            const WeightSet zero{};
            long lots = 0, suns = 0;
            double worst = 0;
            WalkGame(players, 77 + players, [&](Game& g) {
                // Only AuctionOver and Turn states are evaluated.
                if (g.GameState != state::AuctionOver && g.GameState != state::Turn) return;
                for (int p = 1; p <= g.NumPlayers; ++p) {
                    if (!g.Block.empty()) {
                        const float engine = EngineLot(g, p, ws);
                        const float corrected = EngineLot(g, p, zero);  // net output 3 + fixes
                        Sample s;
                        // Engine neurons 1 to 46 become inputs x[0] to x[45].
                        for (int j = 1; j <= 46; ++j)
                            s.x[static_cast<std::size_t>(j - 1)] = g.Neuron(j);
                        // With empty lot inputs the engine's value is the correction alone.
                        // Otherwise the trainer's output takes the place of the 3 from the zero
                        // weights: an output of 5.2 with corrected = 3.4 gives 5.2 + 3.4 - 3 =
                        // 5.6.
                        const double mine = EmptyLotInputs(g)
                                                ? corrected
                                                : Forward(0, t.w[0], s.x.data()) + corrected - 3.0;
                        worst = std::max(worst, std::fabs(mine - engine));
                        EXPECT_NEAR(mine, engine, 1e-4);
                        ++lots;
                    }
                    for (int k = 1; k <= 4; ++k) {
                        const int v = g.Suns(k, p);
                        // Only suns with a positive value are evaluated.
                        if (v <= 0) continue;
                        for (const bool carried : {false, true}) {
                            // In epoch 3 a carried sun would select table 3 + 1 = 4, so that case
                            // is skipped.
                            if (carried && g.Epoch == 3) continue;
                            const float engine = EngineSun(g, p, v, carried, ws);
                            Sample s;
                            for (int j = 1; j <= 33; ++j)
                                s.x[static_cast<std::size_t>(j - 1)] = g.SunNeuron(j);
                            // Table 0 is the lot network; sun tables follow the epoch, one further
                            // on for a carried sun.
                            const int table = g.Epoch + (carried ? 1 : 0);
                            // The engine's sun worth is floored at 1, as Calibrate also floors sun
                            // outputs, so the trainer's output gets the same floor.
                            const double mine = std::max(
                                1.0,
                                Forward(table, t.w[static_cast<std::size_t>(table)], s.x.data()));
                            EXPECT_NEAR(mine, engine, 1e-4);
                            ++suns;
                        }
                    }
                }
            });
            // More than 50 of each kind per set makes sure the walk reached enough positions to
            // test.
            EXPECT_GT(lots, 50);
            EXPECT_GT(suns, 50);
        }
    }
}

TEST(TrainNet, GradientMatchesFiniteDifferences) {
    const TableSet t = RandomSet(3, 0.1, 5);
    std::mt19937_64 rng(9);
    // Inputs are uniform in [-2, 2], with x[0] fixed at -1 as in every sample these tests build.
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int k = 0; k < kTables; ++k) {
        Sample s;
        for (float& x : s.x) x = u(rng);
        s.x[0] = -1;
        const Params& w = t.w[static_cast<std::size_t>(k)];
        Params grad(w.size(), 0.0);
        // With an output gradient of 1.0 the accumulated gradient is the derivative of the output
        // itself, which is what the finite difference measures.
        Backward(k, w, s.x.data(), 1.0, grad);
        Params outGrad(w.size(), 0.0);
        BackwardOutput(k, w, s.x.data(), 1.0, outGrad);
        // Every 37th record is checked, to keep the test short.
        for (std::size_t i = 0; i < w.size(); i += 37) {
            Params up = w, down = w;
            up[i] += 1e-6;
            down[i] -= 1e-6;
            // A central difference with h = 1e-6, compared within a tolerance of 1e-4 * (1 +
            // |numeric|).
            const double numeric =
                (Forward(k, up, s.x.data()) - Forward(k, down, s.x.data())) / 2e-6;
            EXPECT_NEAR(grad[i], numeric, 1e-4 * (1 + std::fabs(numeric)))
                << kTableNames[k] << " " << i;
        }
        // Records from inputs * hidden on form the output layer. BackwardOutput must match the
        // full gradient there and give zero on record 0, which lies in the hidden layer.
        const std::size_t out = static_cast<std::size_t>(ShapeOf(k).inputs * ShapeOf(k).hidden);
        for (std::size_t i = out; i < w.size(); ++i) EXPECT_DOUBLE_EQ(outGrad[i], grad[i]);
        EXPECT_EQ(outGrad[0], 0.0);
    }
}

TEST(TrainNet, QuantisedTablesRoundTripThroughTheGamesParser) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "ujo-train-roundtrip";
    // Removes whatever an earlier run left before the tables are written.
    std::filesystem::remove_all(dir);
    for (int players = 3; players <= 5; ++players) {
        TableSet t = RandomSet(players, 1.0, 100 + players);  // values to the edges of the ranges
        WeightSet back;
        std::string error;
        // `back` is the weight set as SaveTables wrote it; reading the folder must give exactly
        // that.
        ASSERT_TRUE(SaveTables(dir.string(), players, t, back, error)) << error;
        WeightSet read;
        ASSERT_TRUE(ReadWeightSet(dir.string(), players, read, error)) << error;
        EXPECT_TRUE(read.LotWeights == back.LotWeights);
        EXPECT_TRUE(read.SunWeights == back.SunWeights);
        const TableSet again = FromWeightSet(read);
        for (int k = 0; k < kTables; ++k) {
            std::string text, rewritten;
            // The original and the re-read tables must write the same text, so rounding to the
            // grid is stable under a write and a parse.
            ASSERT_TRUE(WriteTableText(k, t.w[static_cast<std::size_t>(k)], text));
            ASSERT_TRUE(WriteTableText(k, again.w[static_cast<std::size_t>(k)], rewritten));
            EXPECT_EQ(text, rewritten) << "a second write changes " << kTableNames[k];
            // Each record is 7 characters, a 5-character field and CRLF; a table of 3 records is
            // 21 characters.
            EXPECT_EQ(text.size(), static_cast<std::size_t>(ShapeOf(k).records() * 7));
            // Table 0 uses the lot table's stored range and every other table the sun table's.
            const TableKind& kind = k == 0 ? kLotTable : kSunTable;
            for (std::size_t at = 0; at < text.size(); at += 7) {
                const double stored = ParseField(std::string_view(text).substr(at, 5));
                EXPECT_GE(stored, kind.minStored);
                EXPECT_LE(stored, kind.maxStored);
                EXPECT_EQ(text.substr(at + 5, 2), "\r\n");
            }
        }
    }
    // Telling records after the round trip.
    WeightSet w3;
    // The folder still holds the tables of every player count written in the loop; 3 and 4 are
    // read again for the fixed values below.
    std::string error;
    ASSERT_TRUE(ReadWeightSet(dir.string(), 3, w3, error));
    EXPECT_FLOAT_EQ(w3.LotWeights(1), 0.548f);
    EXPECT_FLOAT_EQ(w3.LotWeights(2), -0.146f);
    EXPECT_FLOAT_EQ(w3.LotWeights(3), 0.441f);
    EXPECT_FLOAT_EQ(w3.LotWeights(941), 0.428f);
    EXPECT_FLOAT_EQ(w3.SunWeights(1, 1), -0.340f);
    WeightSet w4;
    ASSERT_TRUE(ReadWeightSet(dir.string(), 4, w4, error));
    EXPECT_FLOAT_EQ(w4.LotWeights(3), -0.0545f);
    std::filesystem::remove_all(dir);
}

// Checks every record of a set against its bounds, pins exactly.
void ExpectInBounds(int players, const TableSet& t) {
    // Values are compared as floats, and records are numbered from 1 in the messages.
    for (int k = 0; k < kTables; ++k) {
        const Bounds b = BoundsFor(players, k);
        const Params& w = t.w[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < w.size(); ++i) {
            EXPECT_GE(w[i], static_cast<float>(b.lo[i])) << kTableNames[k] << " " << i + 1;
            EXPECT_LE(w[i], static_cast<float>(b.hi[i])) << kTableNames[k] << " " << i + 1;
            if (b.Pinned(i)) {
                EXPECT_EQ(w[i], static_cast<float>(b.lo[i]));
            }
        }
    }
}

TEST(TrainNet, FittingKeepsBoundsAndPins) {
    // Targets far beyond what the networks can give push the weights to the bounds.
    std::vector<Sample> samples;
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    // The 400 samples cycle through tables 0 to 3. The targets change in blocks of four: samples 0
    // to 3 want 60, samples 4 to 7 want -40.
    for (int i = 0; i < 400; ++i) {
        Sample s;
        s.table = static_cast<std::uint8_t>(i % 4);
        s.players = 3;
        s.game = static_cast<std::uint32_t>(i);
        for (float& x : s.x) x = u(rng);
        s.x[0] = -1;
        s.target = i % 8 < 4 ? 60.0f : -40.0f;
        samples.push_back(s);
    }
    FitConfig c;
    c.players = 3;
    c.maxEpochs = 30;
    c.rate = 0.1;
    c.patience = 30;
    FitResult r;
    std::string error;
    ASSERT_TRUE(FitTables(c, FromWeightSet(BuiltinWeights(3)), samples, r, error, nullptr))
        << error;
    ExpectInBounds(3, r.tables);
    // Only free records count, since pinned ones always sit at lo.
    bool atBound = false;
    for (int k = 0; k < kTables; ++k) {
        const Bounds b = BoundsFor(3, k);
        for (std::size_t i = 0; i < b.lo.size(); ++i) {
            const double w = r.tables.w[static_cast<std::size_t>(k)][i];
            atBound = atBound || (!b.Pinned(i) && (w == static_cast<float>(b.lo[i]) ||
                                                   w == static_cast<float>(b.hi[i])));
        }
    }
    EXPECT_TRUE(atBound) << "the targets should have driven some weight to a bound";
}

TEST(TrainNet, OutputOnlyFitKeepsTheHiddenLayers) {
    // Targets a constant away from the built-in outputs: only the output layers may follow them.
    std::vector<Sample> samples;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const TableSet start = FromWeightSet(BuiltinWeights(3));
    for (int i = 0; i < 2000; ++i) {
        Sample s;
        s.table = static_cast<std::uint8_t>(i % 4);
        s.players = 3;
        // Four consecutive samples share one game number.
        s.game = static_cast<std::uint32_t>(i / 4);
        for (float& x : s.x) x = u(rng);
        s.x[0] = -1;
        // Each target is the built-in network's own output plus 3, a constant offset.
        s.target = static_cast<float>(Forward(s.table, start.w[s.table], s.x.data()) + 3.0);
        samples.push_back(s);
    }
    FitConfig c;
    c.players = 3;
    c.outputOnly = true;
    c.threads = 1;
    FitResult r;
    std::string error;
    ASSERT_TRUE(FitTables(c, start, samples, r, error, nullptr)) << error;
    for (int k = 0; k < kTables; ++k) {
        const std::size_t ks = static_cast<std::size_t>(k);
        const std::size_t outAt = static_cast<std::size_t>(ShapeOf(k).inputs * ShapeOf(k).hidden);
        // Every hidden-layer record must come out unchanged, both in the rounded tables and in the
        // float result.
        for (std::size_t i = 0; i < outAt; ++i) {
            // Pinned records are held at their exact decimal, the start has them in floats.
            ASSERT_NEAR(r.tables.w[ks][i], start.w[ks][i], 1e-6)
                << kTableNames[k] << " record " << i + 1;
            ASSERT_NEAR(r.floatTables.w[ks][i], start.w[ks][i], 1e-6)
                << kTableNames[k] << " record " << i + 1;
        }
        // Moving the output layers alone must still lower each table's held-out loss.
        EXPECT_LT(r.fit[k].heldLoss, r.fit[k].heldLossStart) << kTableNames[k];
    }
}

TEST(TrainNet, DirectOptimisationKeepsBoundsAndPins) {
    SpsaConfig c;
    c.players = 3;
    c.steps = 2;
    c.games = 3;
    c.c = 0.5;  // perturbations that reach past the bounds
    c.a = 0.5;
    c.threads = 1;
    TableSet t = FromWeightSet(BuiltinWeights(3));
    // 40 samples whose second input rises from 0 to 0.975 while the targets rise from 0 to 39, so
    // the calibration penalty is active during the steps.
    std::vector<Sample> slopes(40);  // the slope term on, with a line it cannot meet
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        slopes[i].players = 3;
        slopes[i].x[0] = -1;
        slopes[i].x[1] = static_cast<float>(i) / 40.0f;
        slopes[i].target = static_cast<float>(i);
    }
    c.calibration = &slopes;
    std::string error;
    ASSERT_TRUE(Spsa(c, t, error)) << error;
    ExpectInBounds(3, t);
}

TEST(TrainSamples, DeterministicForASeedRangeAndThreads) {
    DataConfig c;
    c.rollouts = 2;
    c.threads = 1;
    const WeightSet ws = BuiltinWeights(4);
    c.players = 4;
    // Seeds [1000000, 1000003) give three games, generated with one thread and then with two; the
    // two must produce the same samples in the same order.
    const auto one = GenerateSamples(c, ws, 1000000, 1000003, nullptr);
    c.threads = 2;
    const auto two = GenerateSamples(c, ws, 1000000, 1000003, nullptr);
    ASSERT_EQ(one.size(), two.size());
    ASSERT_FALSE(one.empty());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].table, two[i].table);
        EXPECT_EQ(one[i].target, two[i].target);
        EXPECT_EQ(one[i].x, two[i].x);
    }
    // Each table gets what it learns: nnet the tiles, sun e the bids of epoch e and the carried
    // worths of epoch e - 1.
    for (const Sample& s : one) {
        if (s.kind == SampleKind::Tiles) {
            EXPECT_EQ(s.table, 0);
        }
        if (s.kind == SampleKind::SunBid) {
            EXPECT_EQ(s.table, s.epoch);
        }
        if (s.kind == SampleKind::SunNext || s.kind == SampleKind::BlockSun) {
            EXPECT_EQ(s.table, s.epoch + 1);
        }
        EXPECT_TRUE(std::isfinite(s.target));
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "ujo-train-shard.bin").string();
    std::string error;
    // Only the last sample's inputs and correction are compared after the shard round trip.
    ASSERT_TRUE(WriteShard(path, one, error)) << error;
    std::vector<Sample> back;
    ASSERT_TRUE(ReadShard(path, back, error)) << error;
    ASSERT_EQ(back.size(), one.size());
    EXPECT_EQ(back.back().x, one.back().x);
    EXPECT_EQ(back.back().correction, one.back().correction);
    std::filesystem::remove(path);
}

TEST(TrainCalibration, SlopeAndInterceptOfALine) {
    const TableSet t = FromWeightSet(BuiltinWeights(3));
    std::vector<Sample> samples;
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        Sample s;
        s.table = 0;
        for (float& x : s.x) x = u(rng);
        s.correction = static_cast<float>(i % 3);
        const double predicted = Forward(0, t.w[0], s.x.data()) + s.correction;
        // Calibrate adds the correction back to lot targets. With predicted = 0.5 and correction =
        // 1 the stored target is 2*0.5 + 1 - 1 = 1, and Calibrate measures 1 + 1 = 2 = 2*0.5 + 1.
        s.target = static_cast<float>(2 * predicted + 1 - s.correction);  // measured = 2p + 1
        samples.push_back(s);
    }
    const auto lines = Calibrate(samples, t);
    EXPECT_EQ(lines[0].n, 200);
    EXPECT_NEAR(lines[0].slope, 2.0, 1e-3);
    EXPECT_NEAR(lines[0].intercept, 1.0, 1e-3);
    EXPECT_NEAR(lines[0].slopeSe, 0.0, 1e-3);  // an exact line leaves no doubt
    // Every sample is for table 0, so table 1 gets none.
    EXPECT_EQ(lines[1].n, 0);
    // Direct optimisation's penalty: the slope's distance beyond the band, squared; networks
    // without samples say nothing.
    EXPECT_NEAR(CalibrationExcess(samples, t, 0.1), 0.9 * 0.9, 1e-3);
    EXPECT_NEAR(CalibrationExcess(samples, t, 1.5), 0.0, 1e-12);
}

}  // namespace
}  // namespace ujo::train
