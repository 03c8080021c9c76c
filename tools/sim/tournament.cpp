/*
 * Schedules a tournament's games, plays them on a pool of threads and sums them up. GameCount
 * fixes how many games are played. PlaceGame maps each game index to a deal and the candidate's
 * seat. RunTournament hands out indices through an atomic counter, and each thread writes only the
 * row of its index. Summarize turns those rows into win rates and score margins. A game's seed
 * depends only on its deal, and each row is stored at its index, so the result does not depend on
 * the thread count or timing.
 */
#include "tools/sim/tournament.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace ujo::sim {

long GameCount(const TournamentConfig& c) {
    if (!c.duplicate) return c.games;
    // Rounds up to whole deals: 10 games with 4 players gives (10 + 3) / 4 * 4 = 12.
    return (c.games + c.players - 1) / c.players * c.players;
}

Placement PlaceGame(const TournamentConfig& c, const PlayerSpec& candidate, long index) {
    // Consecutive indices walk one deal through every seat: with 4 players, index 5 is deal 1,
    // seat 2.
    if (c.duplicate) return {index / c.players, static_cast<int>(index % c.players) + 1};
    if (candidate.prefersSeatOne) return {index, 1};
    // A weight set rotates through the computer seats.
    return {index, 2 + static_cast<int>(index % (c.players - 1))};
}

Summary Summarize(const std::vector<GameRow>& rows, int players) {
    Summary s;
    std::vector<double> win, margin;
    std::vector<long> deal;
    double own = 0, others = 0;
    long lastDeal = -1;
    for (const GameRow& r : rows) {
        if (!r.outcome.finished) {
            ++s.unfinished;
            continue;
        }
        const auto& score = r.outcome.score;
        double rest = 0;
        for (int p = 1; p <= players; ++p) {
            // Seats are numbered from 1 in the score array; `rest` becomes the mean score of every
            // seat but the candidate's.
            if (p != r.seat) rest += score[static_cast<std::size_t>(p)];
        }
        rest /= players - 1;
        const double mine = score[static_cast<std::size_t>(r.seat)];
        const bool won = r.outcome.winner == r.seat;
        s.wins += won ? 1 : 0;
        win.push_back(won ? 1.0 : 0.0);
        margin.push_back(mine - rest);
        deal.push_back(r.deal);
        own += mine;
        s.searches += r.outcome.searches;
        others += rest;
        // Deals are counted where the deal id changes between consecutive finished rows. This
        // relies on the rows of a deal being adjacent, as index order keeps them.
        if (r.deal != lastDeal) ++s.deals;
        lastDeal = r.deal;
    }
    s.games = static_cast<long>(win.size());
    if (s.games == 0) return s;
    s.winRate = static_cast<double>(s.wins) / static_cast<double>(s.games);
    s.winCi = Wilson(s.wins, s.games);
    s.winByDeal = MeanClustered(win, deal);
    s.margin = MeanClustered(margin, deal);
    // `searches` held a total until here; it now becomes a per-game figure.
    s.searches /= static_cast<double>(s.games);
    s.candidateScore = own / static_cast<double>(s.games);
    s.fieldScore = others / static_cast<double>(s.games);
    return s;
}

TournamentResult RunTournament(const TournamentConfig& c, const PlayerSpec& candidate,
                               const PlayerSpec& field,
                               const std::function<void(long done, long total)>& progress) {
    const long total = GameCount(c);
    TournamentResult result;
    result.rows.resize(static_cast<std::size_t>(total));
    int threads = c.threads > 0 ? c.threads : static_cast<int>(std::thread::hardware_concurrency());
    // A thread count of 0 falls back to the core count, which may itself be 0. The count is then
    // capped at the number of games and kept at least 1.
    threads = std::max(1, std::min<int>(threads, static_cast<int>(std::max<long>(total, 1))));
    result.threads = threads;

    std::atomic<long> next{0};
    std::atomic<long> done{0};
    std::mutex progressLock;
    const auto start = std::chrono::steady_clock::now();
    auto work = [&] {
        for (;;) {
            // fetch_add gives each index to exactly one thread, so no row is written twice.
            const long i = next.fetch_add(1);
            if (i >= total) return;
            const Placement where = PlaceGame(c, candidate, i);
            Seating s;
            // Every seat gets the field first, then the candidate takes its own; seat 0 stays
            // null.
            for (int p = 1; p <= c.players; ++p) s.seat[static_cast<std::size_t>(p)] = &field;
            s.seat[static_cast<std::size_t>(where.seat)] = &candidate;
            // The rows were sized before any thread started, so this reference stays valid while
            // other threads write their own rows.
            GameRow& row = result.rows[static_cast<std::size_t>(i)];
            row.deal = where.deal;
            row.seat = where.seat;
            row.outcome = PlayGame(
                c.players, MixSeed(c.seed, static_cast<std::uint64_t>(where.deal)), s, c.play);
            const long d = done.fetch_add(1) + 1;
            if (progress) {
                // Calls are serialised, but done counts taken outside the lock can reach the
                // callback out of order.
                std::lock_guard<std::mutex> lock(progressLock);
                progress(d, total);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    // The calling thread works too, so only threads - 1 extra threads are started.
    work();
    for (std::thread& t : pool) t.join();
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Summarized only after every worker has joined, when all rows are final.
    result.summary = Summarize(result.rows, c.players);
    return result;
}

}  // namespace ujo::sim
