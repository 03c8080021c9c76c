// A game without a window, as the tests and the tools make one: the front end's ports of a given
// kind (QuietPorts: boxes that answer OK and a clock that stands still), the game's own computer
// players, and the start-up of a program without a settings file, seeded.
#pragma once

#include <cstdint>

#include "ai/computer_players.h"
#include "game/ports.h"
#include "game/rules.h"

namespace ujo {

template <class PortsKind>
struct GameWithPorts {
    PortsKind ports;
    Game g;

    explicit GameWithPorts(std::uint64_t seed = 1) {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
    }
    // A copy would answer through the other's ports.
    GameWithPorts(const GameWithPorts&) = delete;
    GameWithPorts& operator=(const GameWithPorts&) = delete;
};

using HeadlessGame = GameWithPorts<QuietPorts>;

// The thread's record for a tool that plays game after game, as a new HeadlessGame(seed) would
// start it: each call copies a record as the start-up left it over the last game's, so that the
// board's texts and the record's buffers are reused instead of built and freed for every game.
// The start-up takes nothing from its seed but the generator's. The record is the thread's until
// its next call: a game played on it must not start another game on the same thread.
inline HeadlessGame& NextHeadlessGame(std::uint64_t seed) {
    static thread_local const HeadlessGame started;
    static thread_local HeadlessGame game;
    game.g = started.g;
    game.g.ports = &game.ports;
    game.g.Rnd.Seed(seed);
    return game;
}

}  // namespace ujo
