// The game kept between runs of the program: where it lives, writing it without ever leaving half
// a file, and bringing it back at start-up, a damaged one set aside with a message.
#pragma once

#include <QString>

#include "game/record.h"

namespace ujoui {

// "ujo/saved-game.json" in the user's data folder (the XDG data home).
QString SavedGamePath();

// Writes g's game through a temporary file renamed over the old save. Returns why it failed, or
// an empty text.
QString WriteSavedGame(const ujo::Game& g);

void RemoveSavedGame();

// "ujo/statistics.json" in the user's data folder, beside the kept games.
QString StatisticsPath();

struct RestoreOutcome {
    bool restored = false;
    QString problem;  // a save that could not be used: the message that says so
};

// Renames the saved game with ".bad" appended (or removes it) and says where it went.
QString SetSavedGameAside();

// A file that stands beside the saved game from the start of its restoring until the first
// completed action: found at a start, it tells that the last restore never got that far.
QString RestoreMarkerPath();

// Puts the saved game, if there is one, into g (a record after start-up). A save that cannot be
// used is renamed with ".bad" appended, and g is left as it was.
RestoreOutcome RestoreSavedGame(ujo::Game& g);

}  // namespace ujoui
