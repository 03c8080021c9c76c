// Playing a game on from a position that came from outside (a saved game, a fuzzer's input): the
// human asks for a hint and the automatic player acts for him, and after every action the game's
// invariants must hold. Shared by the saved-game tests and the saved-game fuzz target.
#pragma once

#include <string>

#include "ai/computer_turn.h"
#include "game/invariants.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo::testing {

struct PlayOnResult {
    long actions = 0;
    bool finished = false;  // the game reached its end
    std::string problem;    // the first broken invariant, empty when none
};

// Up to maxActions actions, or to the game's end.
inline PlayOnResult PlayOn(Game& g, long maxActions) {
    PlayOnResult r;
    while (r.actions < maxActions && g.GameState != state::GameOver) {
        // The hint reads the position the way the valuation does, without changing it.
        MenuClick(g, "hint");
        const bool moved = AutoplayStep(g);
        ++r.actions;
        if (auto problem = CheckGame(g)) {
            r.problem = *problem;
            return r;
        }
        if (!moved) break;
    }
    r.finished = g.GameState == state::GameOver;
    return r;
}

}  // namespace ujo::testing
