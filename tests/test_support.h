// A game for tests: ports that record every box and answer from a queue, and a clock that stands
// still unless a test moves it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ai/computer_players.h"
#include "game/rules.h"

namespace ujo::testing {

class RecordingPorts : public Ports {
  public:
    struct Box {
        std::string text, title;
        bool okCancel;
    };
    std::vector<Box> boxes;
    std::deque<bool> answers;  // for OK/Cancel boxes; OK when empty
    std::vector<std::string> focus;
    std::string time = "12:00:00 PM";
    std::string date = "1/1/2026";
    int historyShown = 0;

    bool MessageBox(const std::string& text, const std::string& title, bool okCancel) override {
        boxes.push_back({text, title, okCancel});
        if (!okCancel || answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    std::string TimeText() override { return time; }
    std::string DateText() override { return date; }
    void Focus(const std::string& control) override { focus.push_back(control); }
    void ShowHistoryWindow(const std::string&) override { ++historyShown; }
};

// A record as the window has it after start-up without a settings file.
struct TestGame {
    RecordingPorts ports;
    Game g;
    explicit TestGame(std::uint64_t seed = 1) {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
    }
};

}  // namespace ujo::testing
