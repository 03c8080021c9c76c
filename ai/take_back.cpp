#include "ai/take_back.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/game_log.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// The index of the first human decision in `entries` at or after `from`, or entries.size().
std::size_t NextHuman(const std::vector<LogEntry>& entries, std::size_t from) {
    while (from < entries.size() && entries[from].point != kHumanDecisionPoint) ++from;
    return from;
}

// Boxes answered as they were when the decisions were first made; the clock is the player's.
class ReplayPorts : public QuietPorts {
  public:
    explicit ReplayPorts(Ports* real) : real_(real) {}
    std::string TimeText() override { return real_ ? real_->TimeText() : QuietPorts::TimeText(); }
    std::string DateText() override { return real_ ? real_->DateText() : QuietPorts::DateText(); }

  private:
    Ports* real_;
};

// The status history as replayed, each line that the game wrote before keeping the time it was
// written then (the time stands before the first ": ").
std::string KeepTimes(std::string_view replayed, std::string_view before) {
    const auto now = HistoryLines(replayed), then = HistoryLines(before);
    std::string out;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const std::size_t a = now[i].find(": "), b = i < then.size() ? then[i].find(": ") : 0;
        const bool same = i < then.size() && a != std::string_view::npos &&
                          b != std::string_view::npos && now[i].substr(a) == then[i].substr(b);
        if (i > 0) out += "\r\n";
        out += same ? then[i] : now[i];
    }
    return out;
}

// The game history with the header of the game as it began, which names its date and time.
void KeepHistoryHeader(std::string& replayed, const std::string& before) {
    const std::string rule = "--------------\r\n\r\n";
    const std::size_t a = replayed.find(rule), b = before.find(rule);
    if (a != std::string::npos && b != std::string::npos) replayed.replace(0, a, before, 0, b);
}

bool WaitsForContinue(int s) {
    return s == state::AfterDraw || s == state::AuctionOver || s == state::ComputerGod ||
           s == state::EpochOver;
}

// After the log's last decision: on through the Continues that need no decision the log does not
// hold, to where the game stood before the take-back (a Continue that leads to a computer
// player's turn not yet logged was still open then).
void ContinueWhileLogged(Game& r, const GameLog& source) {
    for (int clicks = 0; clicks < 8 && WaitsForContinue(r.GameState); ++clicks) {
        Game c = r;
        c.log.replaying = &source;
        c.expertOpponents = false;  // a turn past the log's end is a stop, never a search
        const std::size_t logged = c.log.entries.size();
        continue_Click(c);
        if (c.log.diverged || c.log.entries.size() != logged) return;
        c.log.replaying = nullptr;
        r = std::move(c);
    }
}

// Replays `source` on a copy of g up to its decision `count` (all of it, left where it was last
// written, when `whole`), and puts the copy in place of g with what the player set since the game
// began (options, name, ports, the clock times of the histories) and what the log keeps of the
// take-backs.
bool ReplayInPlace(Game& g, const GameLog& source, std::size_t count, bool whole,
                   std::vector<LogEntry> redo) {
    ReplayPorts quiet(g.ports);
    Game r = g;
    r.ports = &quiet;
    r.log.replaying = nullptr;
    const auto problem = whole ? ReplayWholeLog(r, source) : ReplayGame(r, source, count);
    if (problem || r.log.diverged) return false;
    if (whole) ContinueWhileLogged(r, source);
    // The human meets the decision with the generator as it stood when he first made it: hints
    // he asked before it drew from it.
    if (!whole) r.Rnd.SetState(source.entries[count].random);
    for (const MenuItemEntry& e : kMenuItems) {
        if (e.checkable) (r.board.menu.*e.item).checked = (g.board.menu.*e.item).checked;
    }
    r.EasyMode = g.EasyMode;
    r.Difficulty = g.Difficulty;
    r.expertOpponents = g.expertOpponents;
    r.PlayerName(1) = g.PlayerName(1);
    r.board.pName(1).caption = g.board.pName(1).caption;
    KeepHistoryHeader(r.History, g.History);
    r.board.StatusHistory.caption =
        KeepTimes(r.board.StatusHistory.caption, g.board.StatusHistory.caption);
    r.log.takenBack = g.log.takenBack;
    r.log.redo = std::move(redo);
    r.ports = g.ports;
    g = std::move(r);
    EnableTakeBack(g);
    return true;
}

}  // namespace

bool TakeBack(Game& g) {
    if (!g.board.menu.TakeBack.enabled) return false;
    const std::vector<std::size_t> human = HumanDecisionIndices(g.log);
    if (human.empty()) return false;
    // Redo keeps the longest line of play: each take-back shortens the same log.
    std::vector<LogEntry> redo = g.log.redo.empty() ? g.log.entries : g.log.redo;
    const GameLog source = g.log;
    const int takenBack = g.log.takenBack;
    if (!ReplayInPlace(g, source, human.back(), false, std::move(redo))) return false;
    g.log.takenBack = takenBack + 1;
    return true;
}

bool Redo(Game& g) {
    if (!g.board.menu.Redo.enabled || g.log.redo.empty()) return false;
    GameLog source = g.log;
    source.entries = g.log.redo;
    source.redo.clear();
    const std::size_t at = NextHuman(source.entries, g.log.entries.size());
    if (at >= source.entries.size()) return false;
    const std::size_t next = NextHuman(source.entries, at + 1);
    // The last decision taken back brings the game back as it stood before the first take-back.
    if (next >= source.entries.size()) return ReplayInPlace(g, source, 0, true, {});
    return ReplayInPlace(g, source, next, false, source.entries);
}

}  // namespace ujo
