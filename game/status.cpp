// The status line and its time-stamped history: every text put on the status line is logged, and a
// text that repeats and extends the last one replaces that entry instead of adding another.
#include <string_view>

#include "game/rules.h"

namespace ujo {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void LogStatus(Game& g, const std::string& c) {
    const std::string t = g.ports ? g.ports->TimeText() : std::string();
    std::string& log = g.board.StatusHistory.caption;
    if (!c.empty()) {
        const std::string& last = g.LastStatusLine;
        bool merge = false;
        if (last.size() >= 15) {
            // From the 14th character to the second-to-last: with an 11-character time text, the
            // previous status text without its last character (usually its full stop).
            const std::string_view f = std::string_view(last).substr(13, last.size() - 14);
            merge = c.find(f) != std::string::npos;
        }
        // Only the last entry may be replaced; anything written after it (a God exchange line, or
        // a new game's first line) keeps the new text from merging into older lines.
        if (merge && EndsWith(log, last)) {
            log.erase(log.size() - last.size());
        } else {
            log += "\r\n";
        }
        log.append(t).append(": ").append(c);
    }
    g.LastStatusLine.assign(t).append(": ").append(c);
}

}  // namespace

void SetStatus(Game& g, const std::string& text) {
    if (g.quietTexts) return;
    Control& status = g.board.status;
    if (status.caption == text) return;  // the caption did not change: nothing to log
    status.caption = text;
    LogStatus(g, text);
}

void AppendStatusHistoryLine(Game& g, const std::string& text) {
    if (g.quietTexts) return;
    const std::string t = g.ports ? g.ports->TimeText() : std::string();
    g.board.StatusHistory.caption += "\r\n" + t + ": " + text;
}

std::vector<std::string_view> HistoryLines(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) return out;
        at = end + 2;
    }
}

}  // namespace ujo
