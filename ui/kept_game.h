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

// Renames the saved game with ".bad" appended (or removes it) and says where it went. An earlier
// file set aside keeps its name: the new one is numbered ("saved-game.json.2.bad").
QString SetSavedGameAside();

// A file that stands beside the saved game from the start of its restoring until the restored
// board has been shown: found at a start, it tells that the last restore never got that far. It
// holds how many starts in a row ended so.
QString RestoreMarkerPath();
// How many starts in a row ended while restoring: 0 without a marker. Something other than a file
// in the marker's place (a folder, a link) tells nothing: it is removed if it can be, and ignored.
int StartsThatDiedRestoring();
// Puts down the marker for this start, holding `starts`; false when it cannot be written.
bool PutRestoreMarker(int starts);
// Starts that ended while restoring before the saved game is set aside: a kill or a lost desktop
// in the middle of one restore is no reason to give up a good game, a game that stops two starts
// in a row is.
inline constexpr int kRestoreTries = 2;

// Puts the saved game, if there is one, into g (a record after start-up). A save that cannot be
// used is renamed with ".bad" appended, and g is left as it was.
RestoreOutcome RestoreSavedGame(ujo::Game& g);

}  // namespace ujoui
