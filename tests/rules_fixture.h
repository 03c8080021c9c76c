// A game set up for the rules tests: a chosen player count, suns placed by hand, valuation tables
// filled by hand so that the bidding rules see exactly the worths a case needs.
#pragma once

#include <initializer_list>

#include "game/display.h"
#include "test_support.h"

namespace ujo::testing {

struct RulesGame : TestGame {
    explicit RulesGame(int players, std::uint64_t seed = 1) : TestGame(seed) {
        StartGame(g, players);
        // Undo whatever the computer players did before the human's first turn.
        g.Bag = FullBag();
        g.Block.clear();
        ClearBlockSlots(g);
        g.UjoCount = 0;
        g.Tiles.fill(0);
        g.Bid.fill(0);
        g.Winner = 0;
        g.VoluntaryCall = kFalse;
        g.GameState = 1;
        g.CurPlayer = 1;
        for (int v = 0; v <= 16; ++v) {
            g.SunBidValue(v) = static_cast<float>(v);  // bidding sun v costs v
            g.SunNextValue(v) = 0;
        }
    }
    // Gives a player his suns (ascending, face-down ones negative) and shows them on his labels.
    void SetSuns(int p, std::initializer_list<int> suns) {
        int s = 5 - static_cast<int>(suns.size());
        for (int k = 1; k < s; ++k) g.Suns(k, p) = 0;
        for (int v : suns) g.Suns(s++, p) = static_cast<int16>(v);
        for (int k = FirstSunSlot(g); k <= 4; ++k) {
            Control& label = g.board.SunNumbers(SNums(p, k));
            label.caption = NumText(std::abs(g.Suns(k, p)));
            label.fore = kBlack;
        }
    }
};

}  // namespace ujo::testing
