// A game in progress kept between runs of the program: the record's game fields, the generator
// and the board model as versioned JSON, read back only when every part of it holds together.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/record.h"

namespace ujo::save {

// Version 2 adds the game log; a game saved as version 1 loads without one, and cannot be reviewed
// (ReviewAvailable). Version 3 keeps Easy Mode and the human's choice waiting on Confirm in the
// record; older saves held them only on the board, where a load reads them.
inline constexpr int kSaveVersion = 3;
inline constexpr int kOldestSaveVersion = 1;
// Larger files are refused unread; a real save is a few hundred kilobytes at most.
inline constexpr std::size_t kMaxSaveSize = 8 * 1024 * 1024;

// Whether g holds a game that is still being played, the kind a close keeps.
bool GameInProgress(const Game& g);

// The saved-game text of g's game.
std::string SaveGameText(const Game& g);

// Why a saved game was refused: a message in the player's words, and the technical detail of the
// first problem found, for the log.
struct LoadProblem {
    std::string message;
    std::string detail;
};

// Puts the game of a saved-game text into g, a record after start-up, and loads the weights of
// its player count. Only a position the rules could have produced is taken (CheckGame); the board
// texts the record determines are drawn from the record, not read from the file. A save with its
// log is taken only as the game its log replays to (save/log_replay.h), board and all. Returns the
// problem, or nullopt; on a problem g is unchanged.
std::optional<LoadProblem> LoadSavedGame(Game& g, std::string_view text);

// Whether g's game has its log, so that it can be replayed and reviewed. When not, kNoLogText
// (ai/game_log.h) says why.
bool ReviewAvailable(const Game& g);

// The same with the problem's detail alone.
std::optional<std::string> LoadGameText(Game& g, std::string_view text);

}  // namespace ujo::save
