// How long Expert Opponents keep the player waiting: plays seeded games with every computer seat
// searching as the game's option makes them (the game's settings, both cores), seat 1 played by
// the automatic player, and prints the time of each searched decision and the wait between two of
// seat 1's actions (every computer turn between them) as p50 / p95 / max.
//
//   ujo-expert-times [PLAYERS [GAMES [SEED [ROLLOUTS [CLOSE_MARGIN]]]]]
//
// ROLLOUTS and CLOSE_MARGIN try settings other than the game's (for choosing them).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/expert.h"
#include "bench/quantile.h"
#include "game/rules.h"
#include "game/states.h"

namespace {

using Clock = std::chrono::steady_clock;

using ujo::bench::Quantile;

void Print(const char* what, const std::vector<double>& seconds) {
    std::printf("  %-22s %6zu   p50 %7.1f ms   p95 %7.1f ms   max %7.1f ms\n", what, seconds.size(),
                1000 * Quantile(seconds, 0.5), 1000 * Quantile(seconds, 0.95),
                1000 * Quantile(seconds, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 5;
    const int games = argc > 2 ? std::atoi(argv[2]) : 10;
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    ujo::ExpertSettings settings;
    if (argc > 4) settings.rollouts = std::atoi(argv[4]);
    if (argc > 5) settings.closeMargin = std::strtod(argv[5], nullptr);
    if (players < 3 || players > 5 || games < 1 || settings.rollouts < 1) {
        std::fprintf(stderr,
                     "usage: ujo-expert-times [PLAYERS 3..5 [GAMES [SEED [ROLLOUTS "
                     "[CLOSE_MARGIN]]]]]\n");
        return 2;
    }
    std::vector<double> searches, waits;
    settings.searched = [&](double s) { searches.push_back(s); };
    ujo::ComputerPlayers seats;
    seats.expert = &settings;
    const auto start = Clock::now();
    for (int i = 0; i < games; ++i) {
        ujo::QuietPorts ports;
        ujo::Game g;
        g.ports = &ports;
        g.seats = &seats;
        ujo::StartUp(g, nullptr, seed + static_cast<unsigned long long>(i));
        g.expertOpponents = true;
        ujo::StartGame(g, players);
        for (long step = 0; step < 100000; ++step) {
            const auto before = Clock::now();
            if (!ujo::AutoplayStep(g)) break;
            waits.push_back(std::chrono::duration<double>(Clock::now() - before).count());
        }
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "ujo-expert-times: %d players, %d games from seed %llu, %d rollouts per option, "
        "close margin %.1f, %d threads; %.1f s\n",
        players, games, seed, settings.rollouts, settings.closeMargin, settings.threads, total);
    Print("searched decisions", searches);
    Print("waits between actions", waits);
    return 0;
}
