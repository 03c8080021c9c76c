// The game log as JSON: inside a saved game, and as a games file that keeps a finished game for
// review (ujo/games/<date-time>.json in the user's data folder, the newest kGamesKept kept).
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/record.h"
#include "save/game_save.h"
#include "save/record_json.h"

namespace ujo::save {

inline constexpr int kGamesFileVersion = 1;
inline constexpr std::size_t kGamesKept = 50;
// A real games file is a few tens of kilobytes.
inline constexpr std::size_t kMaxGamesFileSize = 4 * 1024 * 1024;

Json GameLogJson(const GameLog& log);
// Reads a log back, each value checked for type and range. Returns the problem, or nullopt.
std::optional<std::string> ReadGameLog(const Json& j, GameLog& log);

// The games-file text of g's finished game: its log, final scores and the time it finished
// (seconds since the epoch), by which the kept games are pruned.
std::string GamesFileText(const Game& g, std::time_t finished);
// Reads a games file; a file that is not one, of another version, or damaged is refused with a
// message in the player's words.
std::variant<GameLog, LoadProblem> ReadGamesFile(std::string_view text);

// The window calls this as a game ends: writes g's game to <dataFolder>/ujo/games/<date-time>.json
// (the local time `when`) and removes the oldest games files beyond kGamesKept. Only the files
// this function wrote are counted and removed: a name of its pattern holding a games file; the
// newest by the time they hold, and never the one just written. Returns the path written, or the
// problem.
std::variant<std::string, std::string> WriteFinishedGame(const std::string& dataFolder,
                                                         const Game& g, std::time_t when);

}  // namespace ujo::save
