// ujo-console: a line-oriented driver of the engine for tests, bug reports and experiments.
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "game/record.h"

namespace ujo::console {

// The console's answers to the engine's boxes and clock: boxes are printed as they appear and
// answered from a queue of replies.
class ConsolePorts : public Ports {
  public:
    explicit ConsolePorts(std::ostream& out) : out_(out) {}
    bool MessageBox(const std::string& text, const std::string& title, bool okCancel) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& proposed) override;
    std::string TimeText() override { return time_; }
    std::string DateText() override { return date_; }
    void ShowHistoryWindow(const std::string& text) override;
    void OpenReadme() override;
    void ShowComposition() override;
    void ShowAbout() override;
    void CloseMainWindow() override;

    void SetClock(std::string time, std::string date) {
        time_ = std::move(time);
        date_ = std::move(date);
    }
    void QueueAnswer(std::string answer) { answers_.push_back(std::move(answer)); }

  private:
    std::ostream& out_;
    std::string time_ = "12:00:00 PM";
    std::string date_ = "1/1/2026";
    std::deque<std::string> answers_;  // "ok", "cancel", or a quoted text
};

class Console {
  public:
    explicit Console(std::ostream& out);
    // Runs every command of the stream; returns false if any command failed.
    bool Run(std::istream& in);
    // Runs one line; returns false if it failed (after printing "error: ...").
    bool Execute(const std::string& line);

    Game& game() { return game_; }

  private:
    // A command of the console's language, given the rest of its line.
    using Command = bool (Console::*)(const std::string& args);
    static const std::map<std::string, Command, std::less<>>& Commands();
    // Prints "error: " and why; returns false.
    bool Fail(const std::string& why);

    bool Seed(const std::string& args);
    bool Clock(const std::string& args);
    bool Answer(const std::string& args);
    bool New(const std::string& args);
    bool Menu(const std::string& args);
    bool Key(const std::string& args);
    bool Click(const std::string& args);
    bool DblClick(const std::string& args);
    bool ClickOrDoubleClick(const std::string& args, bool twice);
    bool Set(const std::string& args);
    bool Get(const std::string& args);
    bool Show(const std::string& args);
    bool Call(const std::string& rest);
    bool Dump(const std::string& args);
    bool Autoplay(const std::string& args);

    std::ostream& out_;
    ConsolePorts ports_;
    Game game_;
};

}  // namespace ujo::console
