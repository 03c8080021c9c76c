// The invariants of a game: what every position the rules can reach keeps. The saved-game loader
// refuses a position that breaks one, the fuzz targets and the tests check them after every step
// of a game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/record.h"

namespace ujo {

// The problem of a record's game, or nullopt. Beyond every range and count the game keeps (tiles
// accounted for, suns a permutation of the dealt set, slots sorted, indices within the seats) it
// relates the turn state to the track, the epoch, the bag, the suns, the discards owed and the
// auction: a position that passes has a way forward to the end of the game. The board's texts
// that follow from the record (DerivedTexts, the Confirm caption among them) must agree with it,
// and the human's pending choice must be one he could have made.
std::optional<std::string> CheckGame(const Game& g);
// CheckGame without the board: what must hold before DerivedTexts can be asked.
std::optional<std::string> CheckRecord(const Game& g);

// A board text the record determines: the control, its index (-1 for a single control), the
// caption it shows and, for sun labels, the colour of the number.
struct DerivedText {
    std::string_view control;
    int index;
    std::string caption;
    std::optional<Color> fore;
};
// Every such text of a game within CheckGame's ranges (the player count, the state, the suns).
std::vector<DerivedText> DerivedTexts(const Game& g);

}  // namespace ujo
