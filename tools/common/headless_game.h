// A game without a window, as the tests and the tools make one: boxes that answer OK and a clock
// that stands still, the game's own computer players, and the start-up of a program without a
// settings file, seeded.
#pragma once

#include <cstdint>

#include "ai/computer_players.h"
#include "game/ports.h"
#include "game/rules.h"

namespace ujo {

struct HeadlessGame {
    QuietPorts ports;
    Game g;

    explicit HeadlessGame(std::uint64_t seed = 1) {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};

}  // namespace ujo
