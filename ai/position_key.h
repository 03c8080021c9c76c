// The part of a position that every network input but the block's and the bag's is a function of:
// the player count, the track, the suns and the tiles. A memo of such inputs keeps one and forgets
// what it holds when the record it serves is no longer at that position.
#pragma once

#include "game/record.h"

namespace ujo {

struct PositionKey {
    int numPlayers = 0;
    int ujoCount = 0;
    int ujoTrackLen = 0;
    decltype(Game::Suns) suns{};
    decltype(Game::Tiles) tiles{};

    // Whether g stands at this position; if it does not, the key becomes g's.
    bool Follow(const Game& g) {
        if (numPlayers == g.NumPlayers && ujoCount == g.UjoCount && ujoTrackLen == g.UjoTrackLen &&
            suns == g.Suns && tiles == g.Tiles) {
            return true;
        }
        numPlayers = g.NumPlayers;
        ujoCount = g.UjoCount;
        ujoTrackLen = g.UjoTrackLen;
        suns = g.Suns;
        tiles = g.Tiles;
        return false;
    }
};

}  // namespace ujo
