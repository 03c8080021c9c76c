// The game's own computer players, keeping each position where the opening bids of an auction
// stand in the game played (not in its rollouts): where a computer player searches its bid. For
// the checks that search bids from such positions.
#pragma once

#include <vector>

#include "ai/computer_players.h"
#include "game/record.h"

namespace ujo {

class OpeningBidWatch : public ComputerPlayers {
  public:
    void OpeningBids(Game& g) const override {
        ComputerPlayers::OpeningBids(g);
        if (!g.inRollout) positions.push_back(g);
    }
    mutable std::vector<Game> positions;
};

}  // namespace ujo
