// A tournament: many games of one candidate against a field, on all cores, with the same results
// for a given seed whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/sim/players.h"
#include "tools/sim/stats.h"

namespace ujo::sim {

struct TournamentConfig {
    int players = 3;
    long games = 1000;
    std::uint64_t seed = 1;
    // Each deal is played once with the candidate in every seat (games rounds up to a multiple of
    // the player count): in seat 1 through the human's controls, in seat k >= 2 as that computer
    // seat's valuation source with the field playing seat 1. Otherwise every game is its own
    // deal, and the candidate sits in seat 1 when it prefers it (A, R, H, M), else a weight set
    // rotates through the computer seats with the field in seat 1.
    bool duplicate = false;
    int threads = 0;  // 0 = every core
    PlayOptions play;
};

// Where the candidate sits in game `index`, and the deal that game plays.
struct Placement {
    long deal = 0;
    int seat = 1;
};
Placement PlaceGame(const TournamentConfig& c, const PlayerSpec& candidate, long index);

// The number of games a configuration plays.
long GameCount(const TournamentConfig& c);

struct GameRow {
    long deal = 0;
    int seat = 1;  // the candidate's seat
    GameOutcome outcome;
};

struct Summary {
    long games = 0;
    long deals = 0;
    long unfinished = 0;
    long wins = 0;
    double winRate = 0;
    Interval winCi;             // Wilson 95 %
    ClusteredMean winByDeal;    // the same rate with its standard error clustered by deal
    ClusteredMean margin;       // own score minus the opponents' mean, clustered by deal
    double candidateScore = 0;  // mean final score of the candidate
    double fieldScore = 0;      // mean final score of the other seats
    double searches = 0;        // M: searched decisions per game
};

// Sums up the rows of finished games (unfinished ones are counted and left out).
Summary Summarize(const std::vector<GameRow>& rows, int players);

struct TournamentResult {
    std::vector<GameRow> rows;  // in game order
    Summary summary;
    double seconds = 0;
    int threads = 1;
};

// Plays the tournament; `progress` (may be empty) is called now and then with games done.
TournamentResult RunTournament(const TournamentConfig& c, const PlayerSpec& candidate,
                               const PlayerSpec& field,
                               const std::function<void(long done, long total)>& progress);

}  // namespace ujo::sim
