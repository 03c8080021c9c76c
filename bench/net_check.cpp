// ujo-net-check: every network output of every supported path against the baseline path (the
// reference procedures), bit for bit, over many random inputs: whole lot and sun networks with
// the built-in tables of 3, 4 and 5 players, and the hidden activation alone on arguments of every
// kind, and the sun network's hidden layer resumed at the bag's input from the sums it kept
// there. Usage: ujo-net-check [INPUTS]  (default ten million of each). Exit status 1 on a mismatch.
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "ai/ai.h"
#include "ai/net_kernels.h"
#include "ai/seat_source.h"
#include "ai/sun_inputs.h"
#include "game/net_shape.h"

namespace {

using ujo::Game;
using ujo::NetPath;

// Inputs like the encoders' (small whole numbers, thirds and fractions) and wider ones.
float RandomInput(std::mt19937_64& rng) {
    switch (rng() % 4) {
        case 0:
            return static_cast<float>(static_cast<int>(rng() % 16) - 3);
        case 1:
            return std::uniform_real_distribution<float>(-6.0f, 6.0f)(rng);
        case 2:
            return std::uniform_real_distribution<float>(-60.0f, 60.0f)(rng);
        default:
            return 0.0f;
    }
}

// An argument of the activation: network-sized sums, wide ones, the edge of the power's range,
// and every bit pattern but NaN.
float RandomArgument(std::mt19937_64& rng) {
    switch (rng() % 4) {
        case 0:
            return std::uniform_real_distribution<float>(-20.0f, 20.0f)(rng);
        case 1:
            return std::uniform_real_distribution<float>(-900.0f, 900.0f)(rng);
        case 2:
            return std::uniform_real_distribution<float>(-720.0f, -700.0f)(rng);
        default: {
            const float x = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
            return std::isnan(x) ? 0.0f : x;
        }
    }
}

bool SameBits(const float* a, const float* b, int n) {
    return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(float)) == 0;
}

struct Tally {
    long checked = 0;
    long mismatches = 0;
};

// Whole networks: the same random inputs through both paths, every hidden cell and the output.
void CheckNetworks(NetPath path, long inputs, Tally& lot, Tally& sun, Tally& resumed) {
    Game a, b;
    std::mt19937_64 rng(20261213);
    for (int n = 3; n <= 5; ++n) {
        ujo::LoadPlayerNet(a, n);
        ujo::LoadPlayerNet(b, n);
        a.NumPlayers = b.NumPlayers = static_cast<ujo::int16>(n);
        a.Epoch = b.Epoch = 1;
        a.Difficulty = b.Difficulty = 1.0f;
        const long share = inputs / 3 + (n == 5 ? inputs % 3 : 0);
        for (long i = 0; i < share; ++i) {
            const int player = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
            for (int j = 2; j <= ujo::kLotInputs; ++j) a.Neuron(j) = b.Neuron(j) = RandomInput(rng);
            a.Neuron(1) = b.Neuron(1) = -1.0f;
            ujo::SetNetPath(NetPath::Baseline);
            ujo::calcneurons(a, player);
            ujo::SetNetPath(path);
            ujo::calcneurons(b, player);
            ++lot.checked;
            if (!SameBits(a.Neuron.data(), b.Neuron.data(), ujo::kLotOutputCell + 1)) {
                ++lot.mismatches;
            }

            const int e = 1 + static_cast<int>(rng() % 3);
            for (int j = 2; j <= ujo::kSunInputs; ++j) {
                a.SunNeuron(j) = b.SunNeuron(j) = RandomInput(rng);
            }
            a.SunNeuron(1) = b.SunNeuron(1) = -1.0f;
            ujo::SetNetPath(NetPath::Baseline);
            ujo::CalcSunIsWorthNeurons(a, e, player);
            ujo::SetNetPath(path);
            ujo::CalcSunIsWorthNeurons(b, e, player);
            ++sun.checked;
            if (!SameBits(a.SunNeuron.data(), b.SunNeuron.data(), ujo::kSunOutputCell + 1)) {
                ++sun.mismatches;
            }
            // The layer summed keeping the sums before the bag's input, then resumed from them.
            const float* w = ujo::SeatSunWeights(b, player, e).hidden();
            float kept[ujo::kSunHidden], first[ujo::kSunHidden], again[ujo::kSunHidden];
            ujo::SunHiddenLayerFrom(w, b.SunNeuron.data(), ujo::kSunBagInput, nullptr, kept, first);
            ujo::SunHiddenLayerFrom(w, b.SunNeuron.data(), ujo::kSunBagInput, kept, nullptr, again);
            resumed.checked += 2;
            const float* cells = a.SunNeuron.data() + ujo::kSunFirstHidden;
            resumed.mismatches += !SameBits(cells, first, ujo::kSunHidden);
            resumed.mismatches += !SameBits(cells, again, ujo::kSunHidden);
        }
    }
    ujo::SetNetPath(NetPath::Baseline);
}

void CheckActivations(NetPath path, long inputs, Tally& t) {
    std::mt19937_64 rng(7);
    constexpr int kCells = 20;
    float a[kCells], b[kCells];
    for (long i = 0; i < inputs; i += kCells) {
        for (int k = 0; k < kCells; ++k) a[k] = b[k] = RandomArgument(rng);
        ujo::HiddenActivations(NetPath::Baseline, a, kCells);
        ujo::HiddenActivations(path, b, kCells);
        for (int k = 0; k < kCells; ++k) {
            ++t.checked;
            if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) {
                ++t.mismatches;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long inputs = argc > 1 ? std::atol(argv[1]) : 10000000;
    if (inputs <= 0) {
        std::fprintf(stderr, "usage: ujo-net-check [INPUTS]\n");
        return 2;
    }
    const NetPath chosen = ujo::CurrentNetPath();
    bool ok = true;
    for (const NetPath path : {NetPath::Baseline, NetPath::Avx2}) {
        const char* name = path == NetPath::Avx2 ? "avx2" : "baseline";
        if (!ujo::NetPathSupported(path)) {
            std::printf("%-8s not supported on this machine\n", name);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        Tally lot, sun, resumed, act;
        CheckNetworks(path, inputs, lot, sun, resumed);
        CheckActivations(path, inputs, act);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "%-8s lot network %ld inputs, %ld differ; sun network %ld inputs, %ld differ; "
            "sun layer resumed %ld, %ld differ; activation %ld arguments, %ld differ (%.1f s)\n",
            name, lot.checked, lot.mismatches, sun.checked, sun.mismatches, resumed.checked,
            resumed.mismatches, act.checked, act.mismatches, s);
        ok = ok && lot.mismatches == 0 && sun.mismatches == 0 && resumed.mismatches == 0 &&
             act.mismatches == 0;
    }
    std::printf("default path on this machine: %s\n",
                chosen == NetPath::Avx2 ? "avx2" : "baseline");
    return ok ? 0 : 1;
}
