// libFuzzer target: any bytes as a saved game. A save the loader refuses leaves the record as it
// was; a save it takes holds every invariant and plays on for 60 actions (a hint asked, then the
// automatic player's step for the human) with the invariants holding after each.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/invariants.h"
#include "game/rules.h"
#include "save/game_save.h"
#include "tests/play_on.h"

namespace {

void Require(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) {
        std::fprintf(stderr, "saved game: %s %s\n", what, detail.c_str());
        std::abort();
    }
}

// A record as the window has it at start-up, before the saved game is restored into it.
const ujo::Game& StartedUp(ujo::QuietPorts& ports) {
    static const ujo::Game g = [&] {
        ujo::Game s;
        s.ports = &ports;
        ujo::StartUp(s, nullptr, 1);
        return s;
    }();
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ujo::QuietPorts ports;
    const ujo::Game& start = StartedUp(ports);
    ujo::Game g = start;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto problem = ujo::save::LoadSavedGame(g, text);
    if (problem) {
        Require(!problem->message.empty() && !problem->detail.empty(), "a refusal without words");
        Require(g.board == start.board && g.Rnd == start.Rnd && g.Bag == start.Bag &&
                    g.GameState == start.GameState,
                "a refused save changed the record");
        return 0;
    }
    const auto broken = ujo::CheckGame(g);
    Require(!broken, "a taken save breaks an invariant:", broken.value_or(""));
    const auto played = ujo::testing::PlayOn(g, 60);
    Require(played.problem.empty(), "playing on broke an invariant:", played.problem);
    return 0;
}
