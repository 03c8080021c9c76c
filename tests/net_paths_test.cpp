// The networks' paths give the same bits: every supported path against the baseline path (the
// reference procedures), on random hidden layers, on activations of every kind of argument and
// on the output activations. ujo-net-check runs the same comparison over ten million inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "ai/ai.h"
#include "ai/net_kernels.h"
#include "game/net_shape.h"

namespace ujo {
namespace {

std::uint32_t Bits(float x) {
    return std::bit_cast<std::uint32_t>(x);
}

// A random argument of the activations: network-sized sums, wide ones, values at the edges of the
// power's range, and every bit pattern.
float RandomArgument(std::mt19937_64& rng) {
    std::uniform_real_distribution<float> narrow(-20.0f, 20.0f), wide(-900.0f, 900.0f);
    std::uniform_int_distribution<std::uint32_t> bits;
    switch (rng() % 4) {
        case 0:
            return narrow(rng);
        case 1:
            return wide(rng);
        case 2:
            return std::uniform_real_distribution<float>(-720.0f, -700.0f)(rng);
        default: {
            const float x = std::bit_cast<float>(bits(rng));
            return std::isnan(x) ? 0.0f : x;
        }
    }
}

class NetPaths : public ::testing::TestWithParam<NetPath> {
  protected:
    void SetUp() override {
        if (!NetPathSupported(GetParam())) GTEST_SKIP() << "path not supported here";
        saved_ = CurrentNetPath();
    }
    void TearDown() override { SetNetPath(saved_); }
    NetPath saved_ = NetPath::Baseline;
};

TEST_P(NetPaths, ActivationsMatchTheBaselineBitForBit) {
    std::mt19937_64 rng(7);
    constexpr int kCells = 20;
    for (int round = 0; round < 5000; ++round) {
        float a[kCells], b[kCells];
        for (int k = 0; k < kCells; ++k) a[k] = b[k] = RandomArgument(rng);
        HiddenActivations(NetPath::Baseline, a, kCells);
        HiddenActivations(GetParam(), b, kCells);
        for (int k = 0; k < kCells; ++k) ASSERT_EQ(Bits(a[k]), Bits(b[k])) << round << " " << k;
    }
    // The floats of a busy stretch one by one, so that results at rounding boundaries come up.
    float x = -2.0f;
    while (x < 2.0f) {
        float a[4], b[4];
        for (int k = 0; k < 4; ++k) {
            a[k] = b[k] = x;
            x = std::nextafter(x, 3.0f);
        }
        HiddenActivations(NetPath::Baseline, a, 4);
        HiddenActivations(GetParam(), b, 4);
        for (int k = 0; k < 4; ++k) ASSERT_EQ(Bits(a[k]), Bits(b[k])) << a[k];
        x += 1e-4f;
    }
}

// Whole hidden layers of both networks with random weights and inputs like the encoders' (small
// whole numbers and fractions) and plain random ones.
TEST_P(NetPaths, HiddenLayersMatchTheBaselineBitForBit) {
    std::mt19937_64 rng(11);
    std::normal_distribution<float> weight(0.0f, 1.5f);
    std::uniform_int_distribution<int> small(-3, 12);
    std::uniform_real_distribution<float> fraction(-6.0f, 6.0f);
    std::vector<float> w(kLotInputs * kLotHidden);
    float x[kLotInputs + 1], a[kLotHidden], b[kLotHidden];
    for (int round = 0; round < 5000; ++round) {
        for (float& v : w) v = weight(rng);
        for (int j = 1; j <= kLotInputs; ++j) {
            x[j] = rng() % 2 ? static_cast<float>(small(rng)) : fraction(rng);
        }
        x[1] = -1.0f;
        SetNetPath(NetPath::Baseline);
        LotHiddenLayer(w.data(), x, a);
        SetNetPath(GetParam());
        LotHiddenLayer(w.data(), x, b);
        for (int k = 0; k < kLotHidden; ++k) ASSERT_EQ(Bits(a[k]), Bits(b[k])) << round;
        SetNetPath(NetPath::Baseline);
        SunHiddenLayer(w.data(), x, a);
        SetNetPath(GetParam());
        SunHiddenLayer(w.data(), x, b);
        for (int k = 0; k < kSunHidden; ++k) ASSERT_EQ(Bits(a[k]), Bits(b[k])) << round;
    }
}

// Whole networks with the built-in tables: every hidden cell and the output.
TEST_P(NetPaths, WholeNetworksMatchTheBaselineBitForBit) {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int> small(-3, 12);
    std::uniform_real_distribution<float> fraction(-6.0f, 6.0f), wide(-60.0f, 60.0f);
    auto input = [&] {
        switch (rng() % 4) {
            case 0:
                return static_cast<float>(small(rng));
            case 1:
                return fraction(rng);
            case 2:
                return wide(rng);
            default:
                return 0.0f;
        }
    };
    Game a, b;
    for (int n = 3; n <= 5; ++n) {
        LoadPlayerNet(a, n);
        LoadPlayerNet(b, n);
        a.NumPlayers = b.NumPlayers = static_cast<int16>(n);
        a.Epoch = b.Epoch = 1;
        a.Difficulty = b.Difficulty = 1.0f;
        for (int i = 0; i < 10000; ++i) {
            for (int j = 2; j <= kLotInputs; ++j) a.Neuron(j) = b.Neuron(j) = input();
            a.Neuron(1) = b.Neuron(1) = -1.0f;
            SetNetPath(NetPath::Baseline);
            calcneurons(a, 2);
            SetNetPath(GetParam());
            calcneurons(b, 2);
            for (int c = kLotFirstHidden; c <= kLotOutputCell; ++c) {
                ASSERT_EQ(Bits(a.Neuron(c)), Bits(b.Neuron(c))) << n << " " << i << " " << c;
            }
            for (int j = 2; j <= kSunInputs; ++j) a.SunNeuron(j) = b.SunNeuron(j) = input();
            a.SunNeuron(1) = b.SunNeuron(1) = -1.0f;
            const int e = 1 + i % 3;
            SetNetPath(NetPath::Baseline);
            CalcSunIsWorthNeurons(a, e, 2);
            SetNetPath(GetParam());
            CalcSunIsWorthNeurons(b, e, 2);
            for (int c = kSunFirstHidden; c <= kSunOutputCell; ++c) {
                ASSERT_EQ(Bits(a.SunNeuron(c)), Bits(b.SunNeuron(c))) << n << " " << i << " " << c;
            }
        }
    }
}

// The sun layer resumed at any input from the sums it kept there gives the whole layer's cells on
// every path, and so does the call that keeps them.
TEST_P(NetPaths, SunLayerResumedAtAnyInputMatchesTheWholeLayer) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<float> weight(-3.0f, 3.0f), input(-8.0f, 8.0f);
    SetNetPath(GetParam());
    std::vector<float> w(kSunInputs * kSunHidden);
    float x[kSunInputs + 1] = {};
    for (int round = 0; round < 200; ++round) {
        for (float& v : w) v = weight(rng);
        for (int j = 1; j <= kSunInputs; ++j) x[j] = rng() % 3 == 0 ? 0.0f : input(rng);
        const int split = 1 + static_cast<int>(rng() % kSunInputs);
        float whole[kSunHidden], kept[kSunHidden], cells[kSunHidden];
        SunHiddenLayer(w.data(), x, whole);
        SunHiddenLayerFrom(w.data(), x, split, nullptr, kept, cells);
        for (int k = 0; k < kSunHidden; ++k) {
            ASSERT_EQ(Bits(whole[k]), Bits(cells[k])) << round << " split " << split << " " << k;
        }
        for (int j = split; j <= kSunInputs; ++j) x[j] = input(rng);  // the inputs after it move
        SunHiddenLayer(w.data(), x, whole);
        SunHiddenLayerFrom(w.data(), x, split, kept, nullptr, cells);
        for (int k = 0; k < kSunHidden; ++k) {
            ASSERT_EQ(Bits(whole[k]), Bits(cells[k])) << round << " split " << split << " " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, NetPaths, ::testing::Values(NetPath::Baseline, NetPath::Avx2),
                         [](const auto& info) {
                             return info.param == NetPath::Avx2 ? std::string("Avx2")
                                                                : std::string("Baseline");
                         });

TEST(NetOutputActivations, MatchTheReferenceBitForBit) {
    std::mt19937_64 rng(3);
    long checked = 0;
    auto check = [&](float x) {
        float copy = x;
        ASSERT_EQ(Bits(LotOutputActivation(x)), Bits(FinActive(copy))) << x;
        ASSERT_EQ(Bits(SunOutputActivation(x)), Bits(static_cast<float>(SunFinActive(x)))) << x;
        ++checked;
    };
    for (int i = 0; i < 100000; ++i) check(RandomArgument(rng));
    for (float x = -1.0f; x < 1.0f; x = std::nextafter(x, 2.0f)) {
        check(x);
        x += 1e-5f;
    }
    for (float x : {0.0f, -0.0f, -1000.0f, -650.0f, 1000.0f, std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        check(x);
    }
    EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace ujo
