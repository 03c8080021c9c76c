// Rollouts per second: a search's rollouts from mid-game positions of seeded five-player games,
// the way the search plays them (a copy of the position per rollout, played to the end).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/search.h"
#include "game/ports.h"
#include "game/rules.h"

namespace {

// Positions along seeded games: every 25th action of seat 1's automatic player.
std::vector<ujo::Game> MidGamePositions(int players, int games) {
    static ujo::QuietPorts ports;
    std::vector<ujo::Game> out;
    for (int i = 0; i < games; ++i) {
        ujo::Game g;
        g.ports = &ports;
        g.seats = &ujo::BuiltInPlayers();
        ujo::StartUp(g, nullptr, 500 + static_cast<std::uint64_t>(i));
        ujo::StartGame(g, players);
        for (long step = 0; ujo::AutoplayStep(g); ++step) {
            if (step % 25 == 0) out.push_back(g);
        }
    }
    return out;
}

void Rollout(benchmark::State& state) {
    const std::vector<ujo::Game> positions = MidGamePositions(static_cast<int>(state.range(0)), 4);
    const auto texts = state.range(1) != 0 ? ujo::RolloutTexts::Write : ujo::RolloutTexts::Skip;
    ujo::Game copy;
    std::uint64_t seed = 1;
    std::size_t k = 0;
    for (auto _ : state) {
        copy = positions[k];
        k = (k + 1) % positions.size();
        const double margin = ujo::PlayOut(
            copy, 2, seed++, [](ujo::Game&) {}, 200000, ujo::RolloutScore::Margin, texts);
        benchmark::DoNotOptimize(margin);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Rollout)
    ->ArgNames({"players", "texts"})
    ->ArgsProduct({{3, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
