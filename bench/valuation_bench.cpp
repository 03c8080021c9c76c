// Valuations per second: a lot valuation is CalcGround + calcneurons, a sun valuation an encoder
// + CalcSunIsWorthNeurons, each on mid-game positions of three, four and five players.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ai/ai.h"
#include "game/tiles.h"

// Every heap allocation of the program is counted, so that each benchmark can report how many
// its loop made (the valuation paths must make none).
std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes the replaced new for the standard one and warns of a mismatch with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using ujo::Game;
using ujo::int16;

// A mid-game position: epoch 2, a few Ujo tiles drawn, holdings and a block of mixed tiles.
Game MidGame(int players) {
    Game g;
    g.NumPlayers = static_cast<int16>(players);
    g.Epoch = 2;
    g.UjoTrackLen = static_cast<int16>(players + 5);
    g.UjoCount = 3;
    g.Difficulty = 1.0f;
    g.Bag = ujo::FullBag().substr(40, 100);
    g.Block = "BCDLLFWK";
    const float row1[5] = {-1, -2, 3, 2, 1};
    for (int k = 1; k <= 5; ++k) g.PharParams(1, k) = row1[k - 1];
    for (int p = 1; p <= players; ++p) {
        g.PharProfile(p) = 1;
        g.Tiles(ujo::kPharaoh, p) = static_cast<int16>(p % 3 + 1);
        g.Tiles(ujo::kNile, p) = static_cast<int16>(p % 2 * 2);
        g.Tiles(ujo::kFlood, p) = static_cast<int16>(p % 2);
        g.Tiles(ujo::kAstronomy + p % 5, p) = 2;
        g.Tiles(ujo::kObelisk + p % 8, p) = 2;
        g.Tiles(ujo::kTemple, p) = 1;
        for (int k = 2; k <= 4; ++k) {
            g.Suns(k, p) = static_cast<int16>(1 + p + players * (k - 2));
        }
        if (p % 2 == 0) g.Suns(2, p) = static_cast<int16>(-g.Suns(2, p));
    }
    ujo::LoadPlayerNet(g, players);
    return g;
}

void LotValuation(benchmark::State& state) {
    Game g = MidGame(static_cast<int>(state.range(0)));
    int p = 1;
    const long before = g_allocations;
    for (auto _ : state) {
        ujo::CalcGround(g, p);
        ujo::calcneurons(g, p);
        benchmark::DoNotOptimize(g.Neuron(68));
        p = p == g.NumPlayers ? 1 : p + 1;
    }
    state.counters["allocations"] = static_cast<double>(g_allocations - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LotValuation)->Arg(3)->Arg(4)->Arg(5);

void SunValuation(benchmark::State& state) {
    Game g = MidGame(static_cast<int>(state.range(0)));
    int p = 1;
    int k = 3;
    const long before = g_allocations;
    for (auto _ : state) {
        const int sun = g.Suns(k, p);
        if (k == 4) {
            ujo::CalcSunIsWorthGround(g, p, sun);
            ujo::CalcSunIsWorthNeurons(g, g.Epoch, p);
        } else {
            ujo::CalcSunOnBlockGround(g, p, sun < 0 ? -sun : sun);
            ujo::CalcSunIsWorthNeurons(g, g.Epoch + 1, p);
        }
        benchmark::DoNotOptimize(g.SunNeuron(51));
        if (++k > 4) {
            k = 3;
            p = p == g.NumPlayers ? 1 : p + 1;
        }
    }
    state.counters["allocations"] = static_cast<double>(g_allocations - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SunValuation)->Arg(3)->Arg(4)->Arg(5);

}  // namespace
