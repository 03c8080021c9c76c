// libFuzzer target: any bytes as "ujo.ini". Reading must leave a name that obeys the name rule,
// and writing the settings then reading them back must give the same settings and the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/computer_players.h"
#include "game/rules.h"

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "settings round trip: %s\n", what);
        std::abort();
    }
}

struct Settings {
    std::string name;
    bool marks[6];
    int netPlayers;
    float difficulty;
    std::string written;  // the text the close would write
};

Settings Read(ujo::QuietPorts& ports, const std::string& text) {
    ujo::Game g;
    g.ports = &ports;
    g.seats = &ujo::BuiltInPlayers();
    ujo::StartUp(g, &text, 1);
    const ujo::Menu& m = g.board.menu;
    Require(g.board.pName(1).caption == g.PlayerName(1), "the label shows another name");
    return {g.PlayerName(1),
            {m.ShowFDSuns.checked, m.ShowScores.checked, m.ShowShadow.checked, m.EasyMode.checked,
             m.SkipContinue.checked, m.SkipConfirm.checked},
            g.NetPlayers,
            g.Difficulty,
            ujo::SettingsText(g)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ujo::QuietPorts ports;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Settings first = Read(ports, text);
    Require(!first.name.empty(), "empty name");
    Require(ujo::CleanPlayerName(first.name) == first.name, "the name breaks the name rule");
    const Settings second = Read(ports, first.written);
    Require(second.name == first.name, "the name changed");
    for (int i = 0; i < 6; ++i) Require(second.marks[i] == first.marks[i], "an option changed");
    Require(second.netPlayers == first.netPlayers, "the player count changed");
    Require(second.difficulty == first.difficulty, "the difficulty changed");
    Require(second.written == first.written, "the written text changed");
    return 0;
}
