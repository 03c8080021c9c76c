// How long the player waits for the analysis of his decision and for the review of a game: plays
// seeded games with the automatic player in seat 1, analyses every `every`-th of his decisions
// that has a choice (the window's settings, both cores) and prints the time to the first estimate
// and to settled figures as p50 / p95 / max; then reviews each game as the window does and times
// it, and times how soon a review stops when cancelled.
//
//   ujo-analysis-times [PLAYERS [GAMES [SEED [EVERY]]]]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ai/analysis.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/review.h"
#include "bench/quantile.h"
#include "game/ports.h"
#include "game/rules.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

using ujo::bench::Quantile;

void Print(const char* what, const std::vector<double>& seconds) {
    std::printf("  %-26s %5zu   p50 %8.3f s   p95 %8.3f s   max %8.3f s\n", what, seconds.size(),
                Quantile(seconds, 0.5), Quantile(seconds, 0.95), Quantile(seconds, 1.0));
}

struct Headless {
    ujo::QuietPorts ports;
    ujo::Game g;
    explicit Headless(unsigned long long seed) {
        g.ports = &ports;
        g.seats = &ujo::BuiltInPlayers();
        ujo::StartUp(g, nullptr, seed);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 5;
    const int games = argc > 2 ? std::atoi(argv[2]) : 2;
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const int every = argc > 4 ? std::atoi(argv[4]) : 5;
    if (players < 3 || players > 5 || games < 1 || every < 1) {
        std::fprintf(stderr, "usage: ujo-analysis-times [PLAYERS 3..5 [GAMES [SEED [EVERY]]]]\n");
        return 2;
    }
    const ujo::AnalysisSettings analysis;
    const ujo::ReviewSettings review;
    std::vector<double> first, settled, widest, rollouts, reviews, cancels;
    int byWidth = 0;
    for (int i = 0; i < games; ++i) {
        Headless h(seed + static_cast<unsigned long long>(i));
        ujo::StartGame(h.g, players);
        int decisions = 0;
        for (long step = 0; step < 100000; ++step) {
            if (ujo::HumanDecisions(h.g).size() > 1 && decisions++ % every == 0) {
                const auto start = Clock::now();
                double firstSeen = -1;
                const ujo::Analysis a = ujo::AnalysePosition(h.g, analysis, nullptr, [&](auto&) {
                    if (firstSeen < 0) firstSeen = Since(start);
                });
                first.push_back(firstSeen);
                settled.push_back(Since(start));
                double width = 0;
                for (const ujo::OptionEstimate& o : a.options)
                    width = std::max(width, o.high - o.low);
                widest.push_back(width);
                rollouts.push_back(a.rollouts);
                if (width < analysis.settleWidth) ++byWidth;
            }
            if (!ujo::AutoplayStep(h.g)) break;
        }
        Headless base(seed);
        auto start = Clock::now();
        ujo::ReviewGame(base.g, h.g.log, review);
        reviews.push_back(Since(start));
        // A review cancelled a second in: the time from the request to its return.
        std::atomic<bool> cancel{false};
        Clock::time_point asked;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            asked = Clock::now();
            cancel = true;
        });
        ujo::ReviewGame(base.g, h.g.log, review, &cancel);
        stopper.join();
        cancels.push_back(Since(asked));
    }
    std::printf(
        "ujo-analysis-times: %d players, %d games from seed %llu, every %d-th decision; analysis "
        "rounds of %d..%d and %d rollouts per option in all, settles under %.1f points, cap %.1f "
        "s; review %d rollouts; %d threads\n",
        players, games, seed, every, analysis.firstRollouts, analysis.largestRound,
        analysis.rollouts, analysis.settleWidth, analysis.timeCapSeconds, review.rollouts,
        analysis.threads);
    Print("analysis: first estimate", first);
    Print("analysis: settled", settled);
    std::printf(
        "  settled with every interval under %.1f points: %d of %zu; widest interval "
        "p50 %.2f, max %.2f points; rollouts per option p50 %.0f, min %.0f\n",
        analysis.settleWidth, byWidth, settled.size(), Quantile(widest, 0.5), Quantile(widest, 1.0),
        Quantile(rollouts, 0.5), Quantile(rollouts, 0.0));
    Print("review of a game", reviews);
    Print("review: stop after cancel", cancels);
    return 0;
}
