// A game for tests: ports that record every box and answer from a queue, and a clock that stands
// still unless a test moves it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/rules.h"
#include "tools/common/headless_game.h"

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
using TestGame = GameWithPorts<RecordingPorts>;

}  // namespace ujo::testing
