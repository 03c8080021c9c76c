// A position for the valuation tests: a game record with weights loaded, Pharaoh row 1 for every
// player and every player's suns face up, positioned further by each test.
#pragma once

#include <string>

#include "ai/ai.h"
#include "game/tiles.h"

namespace ujo::testing {

struct Position {
    Game g;
    explicit Position(int players = 3, int epoch = 1) {
        g.NumPlayers = static_cast<int16>(players);
        g.Epoch = static_cast<int16>(epoch);
        g.UjoTrackLen = static_cast<int16>(players + 5);
        g.Difficulty = 1.0f;
        g.Bag = FullBag();
        const float row1[5] = {-1, -2, 3, 2, 1};
        for (int k = 1; k <= 5; ++k) g.PharParams(1, k) = row1[k - 1];
        for (int p = 1; p <= players; ++p) {
            g.PharProfile(p) = 1;
            for (int k = 1; k <= 4; ++k) {
                const int sun = players == 3 ? 1 + p + 3 * (k - 1) : 1 + p + players * (k - 2);
                g.Suns(k, p) = static_cast<int16>(players != 3 && k == 1 ? 0 : sun);
            }
        }
        LoadPlayerNet(g, players);
    }
    void SetSuns(int p, int a, int b, int c, int d) {
        g.Suns(1, p) = static_cast<int16>(a);
        g.Suns(2, p) = static_cast<int16>(b);
        g.Suns(3, p) = static_cast<int16>(c);
        g.Suns(4, p) = static_cast<int16>(d);
    }
    // Player p's last usable sun: only slot 4 face up.
    void LastSun(int p) { SetSuns(p, 0, 0, -1, g.Suns(4, p)); }
    void Hold(int p, int type, int count) { g.Tiles(type, p) = static_cast<int16>(count); }
    float Lot(int p, const std::string& block) {
        g.Block = block;
        CalcGround(g, p);
        calcneurons(g, p);
        return g.Neuron(68);
    }
};

}  // namespace ujo::testing
