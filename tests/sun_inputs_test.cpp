/*
 * Checks the input layer of the sun valuation. CalcSunIsWorthGround fills the inputs for a sun in
 * the current epoch and CalcSunOnBlockGround fills them for the next epoch, and SunNeuron(i) reads
 * input i afterwards. Position, from the valuation support, builds a game with dealt suns; Hold
 * and SetSuns then change holdings and sun slots before each call, and a negative sun value is a
 * face-down sun. Expected floats are compared exactly, so each derived value is written with the
 * cast the valuation has to match.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "ai/ai.h"
#include "valuation_support.h"

namespace ujo {
namespace {

using testing::Position;
using Expect = std::initializer_list<std::pair<int, float>>;  // input, value

// Compares each listed input exactly and names the case and input number on a mismatch.
void Check(const Game& g, Expect expect, const char* name) {
    for (const auto& [i, v] : expect) EXPECT_EQ(g.SunNeuron(i), v) << name << ": input " << i;
}

TEST(SunInputs, CurrentEpoch) {
    Position pos(3);
    Game& g = pos.g;
    g.UjoCount = 3;
    // Player 1 holds 2, 5, 8, 11; the others 3, 6, 9, 12 and 4, 7, 10, 13.
    CalcSunIsWorthGround(g, 1, 8);
    Check(g,
          {{1, -1},
           {3, 2},
           {4, 1},
           {5, 2},
           {6, -1},
           {10, 12},
           {11, 2},
           {14, 2},
           {15, 2},
           {16, 0},
           {21, 1},
           {22, -1},
           {23, 2},
           {25, -1},
           {29, -1},
           {31, -0.25f},
           {32, 4},
           {33, static_cast<float>(4 / (12.0 / 3) - 1)},
           {27, static_cast<float>(1 / (5.0 / 8) - 1)},
           {30, static_cast<float>(12.0 / 5 - 1.5)}},
          "three players, sun 8");
    g.UjoCount = 4;
    CalcSunIsWorthGround(g, 1, 8);
    // Only input 6 is checked after the change to four Ujo tiles drawn, where it turns from -1 to
    // 1.
    Check(g, {{6, 1}}, "four Ujo tiles drawn");
    g.UjoCount = 7;
    // Player 1 is left with sun 11 alone, so that input 27 works from a share of 0.25 over 1 / 8.
    pos.SetSuns(1, 0, 0, 0, 11);
    CalcSunIsWorthGround(g, 1, 11);
    Check(g, {{22, 1}, {29, 1}, {25, -1}, {27, static_cast<float>(0.25 / (1.0 / 8) - 1)}},
          "last Ujo tile to come");
}

TEST(SunInputs, HoldingsOfThePlayerAndTheOthers) {
    Position pos(3);
    Game& g = pos.g;
    pos.Hold(1, kGod, 2);
    pos.Hold(1, kNile, 3);
    pos.Hold(1, kAstronomy, 1);
    pos.Hold(1, kArt, 2);
    pos.Hold(1, kPharaoh, 1);
    pos.Hold(2, kPharaoh, 4);
    pos.Hold(2, kNile, 2);
    pos.Hold(3, kNile, 5);
    pos.Hold(3, kFlood, 1);
    pos.Hold(3, kWriting, 1);
    // Player 1 holds six consecutive tile types starting at kObelisk: three of the first and two
    // of each other.
    for (int t = kObelisk; t < kObelisk + 6; ++t) pos.Hold(1, t, t == kObelisk ? 3 : 2);
    CalcSunIsWorthGround(g, 1, 11);
    Check(g, {{2, 2}, {7, 1}, {8, 3}, {9, 3}, {12, 2}, {13, 1}, {20, 6}, {24, 3}, {28, 1}},
          "current epoch");
    // Inputs 2, 7, 8 and 13 change in the next epoch, while the rest stay as in the current one.
    CalcSunOnBlockGround(g, 1, 11);
    Check(g, {{2, 0}, {7, -1}, {8, 0}, {9, 3}, {12, 2}, {13, 2}, {20, 6}, {24, 3}, {28, 1}},
          "next epoch");
}

TEST(SunInputs, FacedUpShareWithFourPlayers) {
    Position pos(4);
    Game& g = pos.g;
    // Slot 3 holds a face-down 5.
    pos.SetSuns(1, 0, -5, 9, 12);
    g.UjoCount = 3;
    CalcSunIsWorthGround(g, 1, 9);
    // 0.666 / (6 / 9) - 1 comes to about -0.001, which the EXPECT_NEAR confirms.
    EXPECT_EQ(g.SunNeuron(27), static_cast<float>(0.666 / (6.0 / 9) - 1));
    EXPECT_NEAR(g.SunNeuron(27), -0.001f, 1e-6);
    EXPECT_EQ(g.SunNeuron(30), static_cast<float>(g.SunNeuron(10) / 6.0 - 1.333));
}

TEST(SunInputs, ThermometerOfHigherSuns) {
    const struct {
        int higher;
        float inputs[6];
    } cases[] = {{0, {0, 0, 0, 0, 0, 0}},
                 {1, {1, 0, 0, 0, 0, 0}},
                 {5, {2, 2, 1, 0, 0, 0}},
                 {8, {2, 2, 2, 2, 0, 0}},
                 {12, {2, 2, 2, 2, 2, 2}}};
    for (const auto& c : cases) {
        Position pos(5);
        // Player 1's sun 2 against `higher` face-up suns of the others; the rest face down.
        for (int p = 2; p <= 5; ++p) pos.SetSuns(p, 0, -20, -21, -22);
        int left = c.higher;
        // Turns exactly `higher` of the others' slots face up, player by player and slot by slot.
        for (int p = 2; p <= 5 && left > 0; ++p) {
            for (int k = 2; k <= 4 && left > 0; ++k, --left)
                pos.g.Suns(k, p) = static_cast<int16>(3 + 3 * p + k);
        }
        pos.SetSuns(1, 0, 0, 0, 2);
        CalcSunIsWorthGround(pos.g, 1, 2);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(pos.g.SunNeuron(14 + k), c.inputs[k]) << c.higher;
    }
}

TEST(SunInputs, UjoShareOfTheBag) {
    Position pos(3);
    // With 12 'A' tiles in a 60-tile bag the input is 1.2. A bag without any 'A' gives 0, and so
    // does an empty bag.
    pos.g.Bag = std::string(12, 'A') + std::string(48, 'B');
    CalcSunIsWorthGround(pos.g, 1, 11);
    EXPECT_EQ(pos.g.SunNeuron(26), 1.2f);
    pos.g.Bag = "BBB";
    CalcSunIsWorthGround(pos.g, 1, 11);
    EXPECT_EQ(pos.g.SunNeuron(26), 0.0f);
    pos.g.Bag.clear();
    CalcSunIsWorthGround(pos.g, 1, 11);
    EXPECT_EQ(pos.g.SunNeuron(26), 0.0f);
}

// The next epoch: face-down suns count by their values, only the others' slot 4 for input 3.
TEST(SunInputs, NextEpoch) {
    Position pos(4);
    Game& g = pos.g;
    pos.SetSuns(1, 0, -13, 5, 9);
    pos.SetSuns(2, 0, -14, -15, 3);
    pos.SetSuns(3, 0, 0, 6, 10);
    pos.SetSuns(4, 0, 0, -16, 4);
    CalcSunOnBlockGround(g, 1, 7);
    Check(g, {{1, -1}, {3, 1},  {4, 2},   {5, 1},  {6, -1},  {10, 12}, {11, 3},
              {14, 2}, {15, 2}, {16, 0},  {21, 1}, {22, -1}, {23, 3},  {25, -1},
              {26, 1}, {27, 0}, {29, -1}, {30, 0}, {31, -2}, {32, 3},  {33, 0}},
          "four players, sun 7");
    // A three-player position valued for player 2's sun 1.
    Position three(3);
    CalcSunOnBlockGround(three.g, 2, 1);
    Check(three.g, {{31, -1.75f}, {32, 4}, {5, 0}, {4, 4}}, "three players");
}

}  // namespace
}  // namespace ujo
