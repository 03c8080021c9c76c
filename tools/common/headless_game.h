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

}  // namespace ujo
