// Whole games per second: the automatic player in seat 1 and the computer players play seeded
// games to their end, with the built-in tables, on the path the machine takes and on the baseline
// path.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ai/ai.h"
#include "ai/net_kernels.h"
#include "game/ports.h"
#include "game/rules.h"
#include "tools/common/headless_game.h"

namespace {

void WholeGame(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const bool baseline = state.range(1) != 0;
    const ujo::NetPath saved = ujo::CurrentNetPath();
    if (baseline) ujo::SetNetPath(ujo::NetPath::Baseline);
    ujo::HeadlessGame startHeadless(1);
    ujo::Game& start = startHeadless.g;
    ujo::LoadPlayerNet(start, players);  // as in a program that plays game after game
    std::uint64_t seed = 1;
    long unfinished = 0;
    for (auto _ : state) {
        ujo::Game g = start;
        g.Rnd.Seed(seed++);
        ujo::StartGame(g, players);
        if (!ujo::Autoplay(g)) ++unfinished;
        benchmark::DoNotOptimize(g.Score);
    }
    ujo::SetNetPath(saved);
    state.counters["unfinished"] = static_cast<double>(unfinished);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(baseline ? "baseline path" : "default path");
}
BENCHMARK(WholeGame)
    ->ArgNames({"players", "baseline"})
    ->ArgsProduct({{3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
