// What the engine needs from outside, implemented by each front end: boxes that ask the player,
// the clock as text, focus, and the windows that live outside the board.
#pragma once

#include <optional>
#include <string>

namespace ujo {

class Ports {
  public:
    virtual ~Ports() = default;

    // A modal message box. Returns true for OK, false for Cancel (only with okCancel).
    virtual bool MessageBox(const std::string& text, const std::string& title, bool okCancel) = 0;
    // A modal input box; nullopt on Cancel.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& proposed) = 0;
    // Time of day and date in the system's short formats. The time text has the same length all
    // day, so that status-history entries line up and can be merged.
    virtual std::string TimeText() = 0;
    virtual std::string DateText() = 0;

    // Give the keyboard focus to a board control ("confirm", "continue").
    virtual void Focus(const std::string& /*control*/) {}
    virtual void ShowHistoryWindow(const std::string& /*text*/) {}
    virtual void OpenReadme() {}
    virtual void ShowComposition() {}
    virtual void ShowAbout() {}
    // Exit was confirmed: close the main window (which writes the settings).
    virtual void CloseMainWindow() {}
    // A new game has begun, or the game has ended with its final scoring: a game kept from an
    // earlier run is no longer the one being played.
    virtual void GameStarted() {}
    virtual void GameOver() {}
};

// Ports for headless play: every box answers OK, the clock stands still.
class QuietPorts : public Ports {
  public:
    bool MessageBox(const std::string&, const std::string&, bool) override { return true; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    std::string TimeText() override { return "12:00:00 PM"; }
    std::string DateText() override { return "1/1/2026"; }
};

}  // namespace ujo
