/*
 * Checks the sun network that turns the inputs into a worth. CalcSunIsWorthNeurons(g, e, p)
 * applies epoch e's weights to the 33 inputs already filled by the ground call. It stores 16
 * hidden units in SunNeuron 34 to 49, a bias unit of -1 at 50, and the worth at 51. The worth is
 * 16 times a base-3 logistic of the output sum, floored at 1, and Easy Mode may then disturb it.
 * The tests compare against hand-set weights, against a plain recomputation, and against the
 * provisional weight files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "ai/ai.h"
#include "ai/weights.h"
#include "game/facts.h"
#include "valuation_support.h"

namespace ujo {
namespace {

using testing::Position;

// With zero hidden weights every hidden unit is 0.5; output weights 0 and bias b give sum -b.
TEST(SunNetwork, OutputSumThroughActivationAndFloor) {
    const struct {
        float bias;
        float worth;
    } cases[] = {{3, 1.0f}, {2, 1.6f}, {0, 8.0f}, {-1, 12.0f}, {1000, 1.0f}};
    for (const auto& c : cases) {
        Position pos(3, 2);
        pos.g.SunWeights = {};
        // Weight 545 is the output weight on the -1 bias unit, since output weights start at 529
        // and run over 17 units.
        pos.g.SunWeights(545, 2) = c.bias;
        CalcSunIsWorthGround(pos.g, 2, pos.g.Suns(4, 2));
        CalcSunIsWorthNeurons(pos.g, 2, 2);
        EXPECT_EQ(pos.g.SunNeuron(51), c.worth) << c.bias;
        EXPECT_EQ(pos.g.SunNeuron(50), -1.0f);
    }
}

TEST(SunNetwork, EqualsThePlainEvaluation) {
    for (int players = 3; players <= 5; ++players) {
        for (int e = 1; e <= 3; ++e) {
            Position pos(players, e);
            Game& g = pos.g;
            // The loop runs v over every sun value in the game, from 2 to 3 * players + 1.
            for (int v = 2; v <= 3 * players + 1; ++v) {
                CalcSunIsWorthGround(g, 1, v);
                float x[52] = {};
                for (int j = 1; j <= 33; ++j) x[j] = g.SunNeuron(j);
                for (int h = 1; h <= 16; ++h) {
                    float sum = 0;
                    // Hidden unit h reads weights (h - 1) * 33 + 1 through h * 33.
                    for (int j = 1; j <= 33; ++j) sum += g.SunWeights((h - 1) * 33 + j, e) * x[j];
                    // The recomputation uses 2.7183 for e, so the results match exactly only if
                    // the network uses the same constant.
                    x[33 + h] = static_cast<float>(1 / (1 + std::pow(2.7183, -double(sum))));
                }
                x[50] = -1;
                float out = 0;
                for (int h = 1; h <= 17; ++h) out += g.SunWeights(528 + h, e) * x[33 + h];
                float worth = static_cast<float>(1 / (1 + std::pow(3.0, -double(out))) * 16);
                if (worth < 1) worth = 1;
                CalcSunIsWorthNeurons(g, e, 1);
                // The comparisons are exact, so the network must keep this order of sums and these
                // float and double conversions.
                for (int i = 34; i <= 50; ++i) ASSERT_EQ(g.SunNeuron(i), x[i]) << i;
                ASSERT_EQ(g.SunNeuron(51), worth);
            }
        }
    }
}

// Easy Mode disturbs only the current epoch's worths of computer players, after the floor.
TEST(SunNetwork, EasyModeOnlyForComputerPlayersInTheCurrentEpoch) {
    Position pos(3, 1);
    Game& g = pos.g;
    auto worth = [&](int e, int p) {
        CalcSunIsWorthGround(g, p, g.Suns(4, p));
        CalcSunIsWorthNeurons(g, e, p);
        return g.SunNeuron(51);
    };
    const float plainNow = worth(1, 2), plainNext = worth(2, 2), plainHuman = worth(1, 1);
    SetEasyMode(g, true);
    // Copies the generator so the test can prove which evaluations draw from it and which do not.
    const Random before = g.Rnd;
    EXPECT_EQ(worth(2, 2), plainNext);
    EXPECT_EQ(worth(1, 1), plainHuman);
    // Next-epoch worths and the human's worth are left alone and draw nothing.
    EXPECT_EQ(g.Rnd, before);
    Random expected = before;
    const double r = expected.Next();
    const double d = 0.55f;
    // One draw r gives 0.55w + 0.9wr, where d is 0.55f widened to double. For example, r = 0.5
    // gives back w.
    EXPECT_EQ(worth(1, 2), static_cast<float>(d * plainNow + 2 * (1 - d) * plainNow * r));
    EXPECT_EQ(g.Rnd, expected);
}

// The provisional weights make a sun worth more the higher it ranks, between 1 and about 10.
// The hand-set tables kept in data/provisional were made so that a higher sun is worth more.
TEST(SunNetwork, ProvisionalWeightsRankSuns) {
    for (int players = 3; players <= 5; ++players) {
        for (int e = 1; e <= 3; ++e) {
            Position pos(players, e);
            Game& g = pos.g;
            const std::string path = std::string(UJO_SOURCE_DIR) + "/data/provisional/p" +
                                     std::to_string(players) + "data/sun" + std::to_string(e);
            std::ifstream file(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            // Loads the file straight into epoch e's weights and expects all 545 records.
            ASSERT_EQ(ParseNetTable(text, g.SunWeights.epoch[static_cast<std::size_t>(e)]), 545)
                << path;
            float low = 0, high = 0;
            // low is player 1's slot-2 sun. high ends as the last player's slot-4 sun, because
            // that evaluation is the last one written.
            for (const int p : {1, players}) {
                for (const int k : {2, 4}) {
                    CalcSunIsWorthGround(g, p, g.Suns(k, p));
                    CalcSunIsWorthNeurons(g, e, p);
                    (p == 1 && k == 2 ? low : high) = g.SunNeuron(51);
                }
            }
            EXPECT_LT(low, high) << players << " " << e;
            EXPECT_GE(low, 1.0f);
            EXPECT_LT(high, 11.0f);
            EXPECT_GT(high, 5.0f);
        }
    }
}

}  // namespace
}  // namespace ujo
