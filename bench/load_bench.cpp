// How long a start takes to bring back a saved game: a five-player game saved at its last
// position (the longest log to replay), read from its text as the window reads it.
#include <benchmark/benchmark.h>

#include <string>

#include "ai/ai.h"
#include "ai/computer_turn.h"
#include "game/ports.h"
#include "game/rules.h"
#include "save/game_save.h"
#include "tools/common/headless_game.h"

namespace {

void LoadLastPosition(benchmark::State& state) {
    ujo::HeadlessGame startHeadless(1);
    ujo::Game& start = startHeadless.g;
    // The last save the game makes: the position before the action that ends it.
    ujo::Game g = start;
    g.Rnd.Seed(5);
    ujo::StartGame(g, 5);
    std::string text;
    while (ujo::save::GameInProgress(g)) {
        text = ujo::save::SaveGameText(g);
        if (!ujo::AutoplayStep(g)) break;
    }
    for (auto _ : state) {
        ujo::Game loaded = start;
        const auto problem = ujo::save::LoadSavedGame(loaded, text);
        if (problem) state.SkipWithError(problem->detail.c_str());
        benchmark::DoNotOptimize(loaded.Score);
    }
    state.counters["save_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(LoadLastPosition)->Unit(benchmark::kMillisecond);

}  // namespace
