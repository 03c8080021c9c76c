/*
 * Tests of the lot encoder: each case builds a Position with tiles held, then has Check put a
 * block in the lot, run CalcGround for one player and compare chosen input cells exactly. Cases
 * cover Pharaoh standing, Floods, Niles and Droughts, civilizations, monuments and Earthquakes,
 * the suns track, player counts and epochs. Where one Position serves several Checks, holdings,
 * Bag, Epoch and UjoCount set earlier stay in force for the later ones, so their order matters.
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

// A sun slot beaten by `higher` suns: 5, less 0.3333 per higher sun in the single-precision cell.
float SlotInput(int higher) {
    // Each step subtracts in double and rounds back to float, as a single-precision cell would, so
    // repeated steps gather float rounding; comparing against plain 5 - 0.3333 * higher would miss
    // it.
    float cell = 5;
    for (int i = 0; i < higher; ++i) cell = static_cast<float>(cell - 0.3333);
    return cell;
}

// Only the listed inputs are compared, with exact float equality; every other cell CalcGround
// writes goes unchecked.
void Check(Position& pos, int p, const char* block, Expect expect, const char* name) {
    pos.g.Block = block;
    CalcGround(pos.g, p);
    for (const auto& [i, v] : expect) EXPECT_EQ(pos.g.Neuron(i), v) << name << ": input " << i;
}

TEST(LotInputs, PharaohStanding) {
    const struct {
        const char* name;
        int pharaohs[3];
        const char* block;
        Expect expect;
    } cases[] = {
        {"leader loses to the fewest", {4, 2, 2}, "T", {{2, -2}, {3, 2}, {17, -2}, {18, -2}}},
        {"gain past the best", {3, 4, 2}, "BB", {{2, 1}, {3, 1}, {17, 2}, {18, 3}}},
        {"gain to the best", {3, 4, 2}, "B", {{17, 1}, {18, 2}}},
        {"behind, loses and drops to the fewest", {2, 4, 1}, "T", {{17, -2}, {18, -2}}},
        {"behind, loses", {3, 4, 0}, "T", {{17, -2}, {18, -1}}},
        {"no Pharaohs, Funeral", {0, 2, 1}, "T", {{17, 0}, {18, -1}}},
        {"fewest gains past the fewest", {1, 3, 2}, "BB", {{3, -1}, {18, 1}}},
        {"no change", {1, 3, 2}, "K", {{17, 0}, {18, 0}}},
    };
    // A fresh Position per case keeps one case's holdings from reaching the next.
    for (const auto& c : cases) {
        Position pos(3);
        // pharaohs[p - 1] holds player p's count, so {4, 2, 2} makes player 1, the one valued, the
        // leader.
        for (int p = 1; p <= 3; ++p) pos.Hold(p, kPharaoh, c.pharaohs[p - 1]);
        Check(pos, 1, c.block, c.expect, c.name);
    }
}

TEST(LotInputs, FloodsNilesAndDroughts) {
    const struct {
        const char* name;
        bool lastSun;
        int niles, floods;
        const char* block;
        Expect expect;
    } cases[] = {
        {"two Droughts on one Flood", false, 2, 1, "UU", {{20, -1}, {19, -2}, {21, -2}}},
        {"Drought on two Floods", false, 2, 2, "U", {{20, -2}, {19, 0}, {21, 0}}},
        {"Drought beside a Flood", false, 2, 1, "DUC", {{20, -1}, {19, 1}, {21, 0}}},
        {"first Flood", false, 2, 0, "DC", {{20, 1}, {19, 1}, {21, 3}}},
        {"Flood on Floods", false, 2, 1, "D", {{20, 1}, {21, 0}}},
        {"last sun: Floods and Droughts not counted", true, 2, 1, "UUD", {{20, 0}, {21, 0}}},
        {"last sun: epoch-1 Nile counted", true, 0, 0, "C", {{19, 1}}},
    };
    for (const auto& c : cases) {
        Position pos(3);
        if (c.lastSun) pos.LastSun(1);
        pos.Hold(1, kNile, c.niles);
        pos.Hold(1, kFlood, c.floods);
        Check(pos, 1, c.block, c.expect, c.name);
    }
}

TEST(LotInputs, Civilizations) {
    const struct {
        const char* name;
        bool lastSun;
        int held[5];
        const char* block;
        Expect expect;
    } cases[] = {
        {"first type", false, {}, "F", {{27, 1}, {28, 0}, {29, 0}}},
        {"second and third types", false, {1}, "GH", {{27, 0}, {28, 1}, {29, 1}}},
        {"surplus", false, {2, 1}, "FG", {{6, 1}, {30, 2}}},
        {"Unrest on surplus", false, {3, 1}, "FV", {{6, 1}, {30, 0}}},
        {"Unrest takes the only type", false, {1}, "V", {{27, -1}, {6, 0}, {30, 0}}},
        {"Unrest takes two of three types", false, {1, 1, 1}, "V", {{27, 0}, {28, -1}, {29, -1}}},
        {"last sun: nothing counted", true, {3}, "FGVE", {{6, 2}, {16, 0}, {27, 0}, {30, 0}}},
    };
    for (const auto& c : cases) {
        Position pos(3);
        if (c.lastSun) pos.LastSun(1);
        // The five civilization types are taken as consecutive tile types from kAstronomy; an
        // empty initializer such as {} holds none of any.
        for (int t = 0; t < 5; ++t) pos.Hold(1, kAstronomy + t, c.held[t]);
        Check(pos, 1, c.block, c.expect, c.name);
    }
}

TEST(LotInputs, MonumentsAndEarthquakes) {
    Position pos(3);
    // The second Check adds an Obelisk and two Palaces to this same position, so its expectations
    // build on these holdings.
    Check(pos, 1, "LLMMM", {{22, 2}, {24, 1}, {26, 1}}, "new pair, new three");
    pos.Hold(1, kObelisk, 1);
    pos.Hold(1, kPalace, 2);
    Check(pos, 1, "LM", {{7, 2}, {8, 1}, {22, 0}, {24, 1}, {26, 1}}, "pair formed, third");
    // Setting the Bag changes input 25 between the two Checks that follow, "LL" giving 0 and "L"
    // giving 1.
    pos.g.Bag = "AAB";
    Check(pos, 1, "LL", {{24, 0}, {25, 0}, {26, 1}}, "pair held, two more");
    Check(pos, 1, "L", {{24, 0}, {25, 1}}, "pair formed, type out of the bag");
    Check(pos, 1, "W", {{24, -1}, {26, -3}}, "Earthquake breaks the pair held");
    // The last sun together with epoch 3 moves the Earthquake's weight into input 46 and changes
    // input 26 from -3 to -1.
    pos.LastSun(1);
    pos.g.Epoch = 3;
    Check(pos, 1, "WL", {{46, -1}, {26, -1}, {22, 0}}, "last sun, epoch 3: quake weight 1");
}

TEST(LotInputs, SunsTrackAndEpochs) {
    Position pos(3);
    // Player 1 holds 2, 5, 8, 11 of suns 2..13: 11 is beaten by 12 and 13.
    Check(pos, 1, "B",
          {{10, SlotInput(11)},
           {13, SlotInput(2)},
           {31, 8},
           {32, 2},
           {33, 1},
           {15, -2},
           {34, -1},
           {39, -1},
           {40, -1},
           {17, 1}},
          "three players, epoch 1");
    // Only UjoCount changes here, and inputs 15 and 34 turn from -2 and -1 to 1.
    pos.g.UjoCount = 6;
    Check(pos, 1, "B", {{15, 1}, {34, 1}, {33, 1}}, "three players, late");

    // Four players in epoch 2, the second argument being the epoch, as the lot network tests use
    // it.
    Position four(4, 2);
    four.g.UjoCount = 5;
    Check(four, 1, "BCLL",
          {{15, 1},
           {34, -1},
           {17, 0},
           {19, 0},
           {22, 0},
           {24, 0},
           {35, 1},
           {37, 1},
           {41, 1},
           {43, 1},
           {39, 1},
           {40, -1}},
          "four players, epoch 2");
    // Moving the same position to epoch 3 shifts the expected 1s from inputs 35, 37, 41, 43 to 36,
    // 38, 44, 46 and swaps the signs of inputs 39 and 40.
    four.g.Epoch = 3;
    Check(four, 1, "BCLL", {{36, 1}, {38, 1}, {44, 1}, {46, 1}, {39, -1}, {40, 1}}, "epoch 3");
    // Two face-up suns of six in play, 2 of 9 Ujo tiles drawn: 2 x 6 = 12 > 7.
    four.SetSuns(1, 0, -1, 6, 10);
    // The suns of players 2 to 4 are set as well, since the sun inputs compare player 1's suns
    // with everyone's.
    four.SetSuns(2, 0, -2, -3, 7);
    four.SetSuns(3, 0, 0, 8, 11);
    four.SetSuns(4, 0, 0, -4, 9);
    four.g.UjoCount = 2;
    Check(four, 1, "B", {{33, 1}, {15, -1}, {11, -1}, {12, SlotInput(5)}},
          "four players, suns in play");
    // Rewriting only player 1's suns flips input 33 from 1 to -1.
    four.SetSuns(1, 0, 0, -1, 10);
    Check(four, 1, "B", {{33, -1}}, "four players, one sun");
}

}  // namespace
}  // namespace ujo
