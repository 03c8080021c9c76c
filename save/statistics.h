// The player's statistics: a line for every finished game (when, how many players, at which
// level, won or not, his score and margin, whether he took decisions back, and the points his
// decisions lost by the review), kept in ujo/statistics.json in the user's data folder. The kept
// games beside it are pruned to the newest few; this file keeps every game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/record.h"
#include "save/game_save.h"

namespace ujo::save {

inline constexpr int kStatisticsVersion = 1;
// A line is about 150 bytes: room for a lifetime of games.
inline constexpr std::size_t kMaxStatisticsGames = 100000;
inline constexpr std::size_t kMaxStatisticsSize = 32 * 1024 * 1024;

enum class Level : std::uint8_t { Easy, Normal, Expert };
const char* LevelName(Level level);

struct GameStat {
    std::int64_t finished = 0;  // seconds since 1970, UTC
    int players = 0;
    Level level = Level::Normal;
    bool won = false;
    int score = 0;
    int margin = 0;              // his score less the best of the others'
    int takenBack = 0;           // decisions he took back
    std::optional<double> lost;  // points his decisions lost, once the review has run
    std::string file;            // the kept game's file name: the review's result finds its line
    bool operator==(const GameStat&) const = default;
};

struct Statistics {
    std::vector<GameStat> games;  // oldest first
};

// The line of g's finished game.
GameStat StatOfGame(const Game& g, std::int64_t finished, std::string file);

std::string StatisticsText(const Statistics& s);
// A file that is not one, of another version or damaged is refused with a message.
std::variant<Statistics, LoadProblem> ReadStatistics(std::string_view text);

// Puts a game's line into the statistics, in place of the line of the same kept game if there is
// one (the review's points lost arrive after the game).
void PutGame(Statistics& s, const GameStat& game);

// The figures of a set of games.
struct Summary {
    int played = 0;
    int won = 0;
    double meanMargin = 0;
    int bestScore = 0;
    int streak = 0;      // wins in a row up to the latest game
    int bestStreak = 0;  // the longest run of wins
    int reviewed = 0;    // games whose points lost are known
    double meanLost = 0;
};

struct SummaryRow {
    int players = 0;
    Level level = Level::Normal;
    Summary summary;
};

// Games played without taking a decision back, by player count and level (only those with
// games, fewest players and easiest level first) and all together; the games with decisions
// taken back apart, so that they count in neither.
struct StatisticsTable {
    std::vector<SummaryRow> rows;
    Summary all;
    Summary takenBack;
};
StatisticsTable Summarize(const Statistics& s);

// The statistics file at `path` with `game` put in, as the text to write. A file that cannot be
// read as statistics is renamed with ".bad" appended first (`aside` says so), and the new text
// holds the new game alone: a damaged file never costs the game just played.
std::string StatisticsWithGame(const std::string& path, const GameStat& game, std::string* aside);

}  // namespace ujo::save
