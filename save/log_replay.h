// A saved game with its log is not taken as the file states it: the log is replayed from the game's
// start, and the file is trusted only where the replay reproduces it. The board the player gets
// back is the replay's, so every text, caption, picture and visibility on it is one the rules drew.
#pragma once

#include <optional>
#include <string>

#include "game/record.h"

namespace ujo::save {

// Replays the log of `stored` (a game read from a file, with a valid log) and brings it to where
// `stored` stands: through the Continues left open after the last logged decision, the human's
// choice made and not yet confirmed (a draw, a call, a bid, a pass, a God's tile, the discards
// picked so far) and the hints he asked since, which draw from the generator in Easy Mode. Returns
// the replayed game when the stored game's record (its game fields and the generator) agrees with
// it, else the first disagreement; `startUp` gives the front end's ports back.
//
// The board and its texts are the replay's. Of the stored game stand, once checked, only what the
// rules never write from the log: the clock times in the histories (where the rest of their text
// is the replay's), the option marks, the player's name if he changed it since the start, the
// valuation work arrays (a hint asked before the last decision may have redone them), and what the
// game never touches and an earlier game of the run may have left (the seats beyond the players).
struct LogReplay {
    std::optional<Game> game;
    std::string problem;
};
LogReplay ReplayStoredGame(const Game& startUp, const Game& stored);

}  // namespace ujo::save
