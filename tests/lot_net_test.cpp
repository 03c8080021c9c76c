#include "ai/lot_net.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/valuation.h"
#include "game/facts.h"
#include "valuation_support.h"

namespace ujo {
namespace {

using testing::Position;

TEST(Activations, ValuesAndOverflow) {
    float x = 0;
    EXPECT_EQ(ActiveFunction(x), 0.5f);
    x = 2;
    EXPECT_EQ(ActiveFunction(x), static_cast<float>(1 / (1 + std::pow(2.7183, -2.0))));
    x = 0;
    EXPECT_EQ(FinActive(x), 3.0f);
    x = 100;
    EXPECT_EQ(FinActive(x), 23.0f);
    x = -100;
    EXPECT_EQ(FinActive(x), -17.0f);
    const struct {
        float x;
        double worth;
    } suns[] = {{-3, 16.0 / 28}, {-2, 1.6}, {0, 8}, {1, 12}};
    for (const auto& c : suns) EXPECT_NEAR(SunFinActive(c.x), c.worth, 1e-12) << c.x;
}

// Below about -709.8 the power overflows: the argument is scaled by 0.95 in the caller's cell until
// it fits; an infinite argument ends the scaling at once.
TEST(Activations, OverflowScalesTheCellAndEndsOnInfinity) {
    float x = -1000;
    EXPECT_EQ(ActiveFunction(x), 0.0f);
    EXPECT_GT(x, -709.8f);
    EXPECT_LT(x, -709.8f * 0.95f);
    x = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(ActiveFunction(x), 0.0f);
    x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(ActiveFunction(x)));
    EXPECT_LT(SunFinActive(-1000), 1e-100);
    EXPECT_EQ(SunFinActive(-std::numeric_limits<float>::infinity()), 0.0);
}

// Each unit sums its inputs in input order in single precision, whatever the code does across
// units: the result equals the plain evaluation bit for bit.
TEST(LotNetwork, EqualsThePlainEvaluation) {
    for (int players = 3; players <= 5; ++players) {
        Position pos(players);
        Game& g = pos.g;
        g.Block.clear();
        std::uint64_t s = 12345 + players;
        for (int round = 0; round < 50; ++round) {
            for (int j = 2; j <= 46; ++j) {
                s = s * 6364136223846793005ull + 1442695040888963407ull;
                g.Neuron(j) = static_cast<float>(static_cast<int>(s >> 40) % 700 - 350) / 100.0f;
            }
            g.Neuron(1) = -1;
            g.Neuron(12) = 2;  // not the last sun
            g.Neuron(16) = 1;  // not an empty lot
            float expect[69] = {};
            for (int j = 1; j <= 46; ++j) expect[j] = g.Neuron(j);
            for (int h = 1; h <= 20; ++h) {
                float sum = 0;
                for (int j = 1; j <= 46; ++j) sum += g.LotWeights((h - 1) * 46 + j) * expect[j];
                expect[46 + h] = static_cast<float>(1 / (1 + std::pow(2.7183, -double(sum))));
            }
            expect[67] = -1;
            float out = 0;
            for (int h = 1; h <= 21; ++h) out += g.LotWeights(920 + h) * expect[46 + h];
            out = static_cast<float>(1 / (1 + std::pow(2.0, -double(out)))) * 40 - 17;
            calcneurons(g, 2);
            for (int i = 47; i <= 67; ++i) ASSERT_EQ(g.Neuron(i), expect[i]) << i;
            ASSERT_EQ(g.Neuron(68), out);
        }
    }
}

// Lots whose worth the score rules fix exactly. "zero" networks give 3 for any lot that is not
// empty; the others use the loaded weights and rely on the empty-lot rule.
// Each player's last results are kept by the weights' version: a valuation that takes a kept
// result gives the worth and the work vector of valuing afresh, sees weights changed in place,
// and still draws its noise.
TEST(LotNetwork, KeptResultsAreThoseOfValuingAfresh) {
    Position pos(4, 2);
    Game& g = pos.g;
    const std::string blocks[] = {"DDE", "L", "DDE", "BFF", "L", "DDE", "BFF", "BFF"};
    struct Result {
        float worth;
        decltype(Game::Neuron) neuron;
        double nextDraw;
    };
    // Writing a weight, even its own value, gives the table a new version: nothing kept fits it.
    auto forget = [&] { g.LotWeights(1) = g.LotWeights(1); };
    auto valueAll = [&](bool afresh) {
        std::vector<Result> out;
        for (const std::string& block : blocks) {
            for (int p = 1; p <= 4; ++p) {
                if (afresh) forget();
                const float worth = pos.Lot(p, block);
                Random after = g.Rnd;  // where the valuation's draws left the generator
                out.push_back({worth, g.Neuron, after.Next()});
            }
        }
        return out;
    };
    auto expectSame = [](const std::vector<Result>& a, const std::vector<Result>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].worth, b[i].worth) << i;
            EXPECT_EQ(a[i].neuron, b[i].neuron) << i;
            EXPECT_EQ(a[i].nextDraw, b[i].nextDraw) << i;
        }
    };
    for (const bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "Easy Mode" : "plain");
        SetEasyMode(g, easy);
        g.Rnd.Seed(5);
        const std::vector<Result> fresh = valueAll(true);
        g.Rnd.Seed(5);
        expectSame(valueAll(false), fresh);

        // Weights changed in place: the next valuations are those of the new weights.
        for (int i = 1; i <= 900; ++i) g.LotWeights(i) = -g.LotWeights(i);
        g.Rnd.Seed(5);
        const std::vector<Result> changed = valueAll(false);
        g.Rnd.Seed(5);
        expectSame(valueAll(true), changed);
        EXPECT_NE(changed[1].worth, fresh[1].worth);
        for (int i = 1; i <= 900; ++i) g.LotWeights(i) = -g.LotWeights(i);
    }
}

TEST(LotNetwork, EmptyLotGoldAndLastSunRules) {
    const struct {
        const char* name;
        int epoch;
        bool lastSun;
        bool zero;
        const char* block;
        int tiles[18];  // held by player 2, by type 1..18
        float worth;
    } cases[] = {
        {"two Golds", 1, false, false, "KK", {}, 6},
        {"Funeral, no Pharaohs", 1, false, false, "T", {}, 0},
        {"last sun, one God", 2, true, false, "E", {}, 2},
        {"last sun, two Earthquakes",
         3,
         true,
         true,
         "WW",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 3},
         3 - 7},
        {"last sun, a Flood and two Niles", 1, true, true, "DCC", {0, 3}, 3 + 6},
        {"last sun, a Flood with Floods held", 1, true, false, "D", {0, 3, 1}, 1},
        {"last sun, two new civilizations", 1, true, false, "FG", {}, 5},
        {"last sun, Unrest on three civilizations", 1, true, false, "V", {0, 0, 0, 0, 1, 1, 1}, -5},
        {"last sun, Unrest absorbed by surplus", 1, true, false, "V", {0, 0, 0, 0, 3, 1, 1}, 0},
        {"last sun, Drought takes the Flood", 1, true, false, "U", {0, 2, 1}, -3},
        {"last sun, epoch-3 Nile with a Flood", 3, true, false, "C", {0, 0, 1}, 1},
        {"last sun, epoch-3 monuments",
         3,
         true,
         false,
         "LLM",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         7 - 1},
        {"last sun, Gold and a God", 1, true, false, "KE", {}, 5},
    };
    // A search's copy does not run the network on an empty lot: the worths are the same.
    for (const bool rollout : {false, true}) {
        for (const auto& c : cases) {
            Position pos(3, c.epoch);
            pos.g.inRollout = rollout;
            if (c.zero) pos.g.LotWeights = {};
            if (c.lastSun) pos.LastSun(2);
            for (int t = 1; t <= 18; ++t) pos.Hold(2, t, c.tiles[t - 1]);
            EXPECT_EQ(pos.Lot(2, c.block), c.worth) << c.name << (rollout ? " in a rollout" : "");
        }
    }
}

// An empty block is worth 0, and a search's copy says so without the encoder or the network,
// drawing the Easy Mode noise all the same.
TEST(LotNetwork, EmptyBlockInARolloutIsWorthWhatItIsOutside) {
    for (const bool easy : {false, true}) {
        for (const int epoch : {1, 3}) {
            for (const bool lastSun : {false, true}) {
                Position pos(4, epoch);
                if (lastSun) pos.LastSun(2);
                pos.Hold(2, kAstronomy, 2);
                pos.Hold(2, kObelisk, 3);
                pos.Hold(2, kFlood, 1);
                SetEasyMode(pos.g, easy);
                pos.g.Block.clear();
                Game rollout = pos.g;
                rollout.inRollout = true;
                const std::string name = std::string(easy ? "easy" : "plain") + " epoch " +
                                         std::to_string(epoch) + (lastSun ? " last sun" : "");
                EXPECT_EQ(std::bit_cast<std::uint32_t>(LotWorth(rollout, 2)),
                          std::bit_cast<std::uint32_t>(LotWorth(pos.g, 2)))
                    << name;
                EXPECT_EQ(rollout.Rnd, pos.g.Rnd) << name;
            }
        }
    }
}

// The empty-lot test reads seventeen inputs: 0 of either sign is empty, any other value of any one
// of them is not, and the other inputs never count.
TEST(LotNetwork, EmptyLotInputsAreTheListedInputsAtZero) {
    Game g;
    EXPECT_TRUE(EmptyLotInputs(g));
    for (const int i : {16, 17, 19, 20, 22, 23, 26, 27, 29, 35, 36, 37, 38, 41, 42, 44, 45}) {
        g.Neuron(i) = -0.0f;
        EXPECT_TRUE(EmptyLotInputs(g)) << i;
        for (const float x : {1.0f, -1.0f, 1e-45f, std::numeric_limits<float>::infinity()}) {
            g.Neuron(i) = x;
            EXPECT_FALSE(EmptyLotInputs(g)) << i << " " << x;
        }
        g.Neuron(i) = 0.0f;
    }
    for (const int i : {1, 2, 15, 18, 21, 24, 25, 28, 30, 34, 39, 40, 43, 46}) g.Neuron(i) = 3.0f;
    EXPECT_TRUE(EmptyLotInputs(g));
}

// Easy Mode disturbs computer players' worths with one draw each and never the human's.
TEST(LotNetwork, EasyModeDisturbsComputerPlayersOnly) {
    Position pos(3);
    const float plain1 = pos.Lot(1, "BBDL");
    const float plain2 = pos.Lot(2, "BBDL");
    ASSERT_NE(plain2, 0.0f);
    SetEasyMode(pos.g, true);
    const Random before = pos.g.Rnd;
    EXPECT_EQ(pos.Lot(1, "BBDL"), plain1);
    EXPECT_EQ(pos.g.Rnd, before);
    Random expected = before;
    const double r = expected.Next();
    const double d = 0.55f;
    EXPECT_EQ(pos.Lot(2, "BBDL"), static_cast<float>(d * plain2 + 2 * (1 - d) * plain2 * r));
    EXPECT_EQ(pos.g.Rnd, expected);
}

// The provisional weights give sensible worths: gains are worth more than nothing, losses less.
TEST(LotNetwork, ProvisionalWeightsValueGainsAboveLosses) {
    for (int players = 3; players <= 5; ++players) {
        Position pos(players);
        pos.Hold(2, kNile, 2);
        pos.Hold(2, kFlood, 1);
        pos.Hold(2, kPharaoh, 1);
        const float good = pos.Lot(2, "BBCCE");
        const float bad = pos.Lot(2, "TU");
        EXPECT_GT(good, 2.0f) << players;
        EXPECT_LT(good, 15.0f) << players;
        EXPECT_LT(bad, 0.0f) << players;
    }
}

}  // namespace
}  // namespace ujo
