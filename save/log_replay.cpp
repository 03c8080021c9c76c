#include "save/log_replay.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/game_log.h"
#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/record_json.h"

namespace ujo::save {

namespace {

// The replay's clock: marks where the rules write the time of day or the date, so that the stored
// histories can be held against the replay's with their own times in those places.
constexpr char kTimeMark = '\x01';
constexpr char kDateMark = '\x02';

class MarkingPorts : public QuietPorts {
  public:
    explicit MarkingPorts(std::size_t timeLength) : time_(timeLength, kTimeMark) {}
    std::string TimeText() override { return time_; }
    std::string DateText() override { return std::string(1, kDateMark); }

  private:
    std::string time_;
};

// The length of the time texts of a stored game: the status history begins with the new game's
// line, "<time>: New ...".
std::optional<std::size_t> TimeLength(const Game& stored) {
    const std::string& history = stored.board.StatusHistory.caption;
    const std::size_t at = history.find(": New");
    if (at == std::string::npos || at == 0 || at > 32) return std::nullopt;
    if (history.find_first_of("\r\n") < at) return std::nullopt;
    return at;
}

bool IsLineChar(char c) {
    return static_cast<unsigned char>(c) >= 0x20;
}

// Whether `text` is `pattern` with a time of day at each time mark (one printable character per
// mark) and a date of one line at each date mark.
bool MatchesWithTimes(std::string_view pattern, std::string_view text) {
    std::size_t i = 0, j = 0;
    while (i < pattern.size()) {
        if (pattern[i] == kTimeMark) {
            if (j >= text.size() || !IsLineChar(text[j])) return false;
            ++i, ++j;
        } else if (pattern[i] == kDateMark) {
            // The date runs to where the pattern's next literal text begins.
            ++i;
            std::size_t end = pattern.find_first_of(std::string{kTimeMark, kDateMark}, i);
            if (end == std::string_view::npos) end = pattern.size();
            const std::size_t next = text.find(pattern.substr(i, end - i), j + 1);
            if (next == std::string_view::npos || j >= text.size()) return false;
            for (; j < next; ++j) {
                if (!IsLineChar(text[j])) return false;
            }
        } else {
            if (j >= text.size() || text[j] != pattern[i]) return false;
            ++i, ++j;
        }
    }
    return j == text.size();
}

// The status history: every line the replay wrote, in order, with its first and last line where
// the replay has them; lines between are choices the player made and withdrew, which the log does
// not keep.
bool StatusHistoryAgrees(std::string_view pattern, std::string_view text) {
    const std::vector<std::string_view> want = HistoryLines(pattern), have = HistoryLines(text);
    if (!MatchesWithTimes(want.front(), have.front()) ||
        !MatchesWithTimes(want.back(), have.back()))
        return false;
    std::size_t k = 1;
    for (std::size_t w = 1; w + 1 < want.size(); ++w) {
        while (k + 1 < have.size() && !MatchesWithTimes(want[w], have[k])) ++k;
        if (k + 1 >= have.size()) return false;
        ++k;
    }
    return true;
}

// The human's choice that the stored game waits to have confirmed, made again on the replay as
// his clicks made it.
void MakePendingChoice(Game& r, const Game& stored) {
    const Choice choice = stored.PendingChoice;
    switch (stored.GameState) {
        case state::ConfirmTurn:
            if (r.GameState != state::Turn) return;
            if (choice == Choice::Draw) button1_Click(r);
            if (choice == Choice::Call) button2_Click(r);
            return;
        case state::ConfirmBid:
            if (r.GameState != state::Auction) return;
            if (choice == Choice::Pass) button1_Click(r);
            if (choice == Choice::Bid) {
                const int slot = SunSlotOf(r, 1, stored.PendingSun);
                if (slot != 0) ClickSun(r, slot);
            }
            return;
        case state::GodPick:
        case state::ConfirmGod:
            if (r.GameState != state::Turn && r.GameState != state::AfterGod) return;
            GodStart(r);
            if (stored.GameState == state::ConfirmGod) GodChoose(r, BlockSlotOf(r, stored.GodPick));
            return;
        case state::AfterGod:
            if (r.GameState != state::AfterGod || r.PendingChoice == choice) return;
            if (choice == Choice::Pass) button1_Click(r);
            if (choice == Choice::Exchange) GodChoose(r, BlockSlotOf(r, stored.GodPick));
            return;
        case state::Discard:
            if (r.GameState != state::Discard || r.DiscardList(0) != 0) return;
            for (int i = 1; i <= stored.DiscardList(0) && i <= 8; ++i)
                DiscardPick(r, stored.DiscardList(i));
            return;
        default:
            return;
    }
}

bool IsWorkArray(std::string_view field) {
    for (std::string_view name :
         {"Neuron", "SunNeuron", "LotValue", "BlockSunValue", "SunNextValue", "SunBidValue"}) {
        if (field == name) return true;
    }
    return false;
}

// The record's game fields and the generator: all the replay's, but for the texts with clock times
// (History, LastStatusLine) and the valuation work arrays.
std::optional<std::string> RecordDisagreement(const Game& r, const Game& stored) {
    const Json mine = GameFieldsJson(r), theirs = GameFieldsJson(stored);
    for (const auto& [name, value] : mine.items()) {
        if (IsWorkArray(name) || name == "History" || name == "LastStatusLine") continue;
        if (value != theirs[name]) return name + " disagrees with the game's log";
    }
    if (!(r.Rnd == stored.Rnd)) return "the generator's state disagrees with the game's log";
    return std::nullopt;
}

// The replay's text with the clock marks filled in.
std::string WithClock(std::string_view text, std::string_view date, std::string_view time) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kDateMark) {
            out += date;
        } else if (text[i] != kTimeMark) {
            out += text[i];
        } else if (i == 0 || text[i - 1] != kTimeMark) {
            out += time;
        }
    }
    return out;
}

// The date and time of the game's start, from the stored history's header, where the rules wrote
// "Game started on <date> at <time>".
std::optional<std::pair<std::string, std::string>> StartClock(const Game& stored,
                                                              std::size_t timeLength) {
    const std::string& h = stored.History;
    const std::string lead = "Game started on ";
    const std::size_t on = h.find(lead);
    const std::size_t eol = on == std::string::npos ? on : h.find("\r\n", on);
    if (eol == std::string::npos || eol < on + lead.size() + 4 + timeLength) return std::nullopt;
    const std::size_t at = eol - timeLength - 4;
    if (h.compare(at, 4, " at ") != 0) return std::nullopt;
    return std::pair{h.substr(on + lead.size(), at - on - lead.size()),
                     h.substr(at + 4, timeLength)};
}

// The histories: the stored texts where they are the replay's with the player's own clock times
// (the status history may hold more lines, of choices made and withdrawn, which the log does not
// keep); else the replay's texts, timed at the game's start.
std::optional<std::string> TakeHistories(Game& r, const Game& stored, std::size_t timeLength) {
    const auto clock = StartClock(stored, timeLength);
    if (!clock) return "the history has no start";
    const auto& [date, time] = *clock;
    r.History = MatchesWithTimes(r.History, stored.History) ? stored.History
                                                            : WithClock(r.History, date, time);
    r.LastStatusLine = MatchesWithTimes(r.LastStatusLine, stored.LastStatusLine)
                           ? stored.LastStatusLine
                           : WithClock(r.LastStatusLine, date, time);
    std::string& status = r.board.StatusHistory.caption;
    status = StatusHistoryAgrees(status, stored.board.StatusHistory.caption)
                 ? stored.board.StatusHistory.caption
                 : WithClock(status, date, time);
    return std::nullopt;
}

// The options as the stored game has them. The display options stand from the start of the replay,
// as if they had stood so all game. The replay confirms and continues step by step, which is the
// same game whatever Skip Confirmation and Skip Continues said at each point, so their marks are
// set at the end; Easy Mode and Expert Opponents are set after the log too, since it keeps them as
// they were at each decision.
void TakeDisplayOptions(Game& r, const Game& stored) {
    Menu& m = r.board.menu;
    const Menu& s = stored.board.menu;
    m.ShowScores.checked = s.ShowScores.checked;
    m.ShowFDSuns.checked = s.ShowFDSuns.checked;
    m.ShowShadow.checked = s.ShowShadow.checked;
    m.SkipContinue.checked = false;
    m.SkipConfirm.checked = false;
}

void TakeLastOptions(Game& r, const Game& stored) {
    SetEasyMode(r, stored.EasyModeOn());
    r.board.menu.ExpertOpponents.checked = stored.board.menu.ExpertOpponents.checked;
    r.expertOpponents = r.board.menu.ExpertOpponents.checked;
    if (r.PlayerName(1) != stored.PlayerName(1)) {
        r.PlayerName(1) = stored.PlayerName(1);
        r.board.pName(1).caption = r.PlayerName(1);
    }
}

// From the last logged decision to where the stored game stands. Only steps that decide nothing
// are taken: the Continues, which must leave the log as it is, the pending choice and hints.
std::optional<std::string> CatchUp(Game& r, const Game& stored) {
    for (int clicks = 0;
         clicks < 8 && state::WaitsForContinue(r.GameState) && RecordDisagreement(r, stored);
         ++clicks) {
        const std::size_t logged = r.log.entries.size();
        continue_Click(r);
        if (r.log.entries.size() != logged || r.log.diverged)
            return "the saved game goes on past its log";
    }
    MakePendingChoice(r, stored);
    // Each hint in Easy Mode draws from the generator; without Easy Mode a hint draws nothing.
    for (int hints = 0; hints < 64 && !(r.Rnd == stored.Rnd) && state::HintAnswers(r.GameState);
         ++hints) {
        const Random before = r.Rnd;
        hint_Click(r);
        if (r.Rnd == before) break;
    }
    return std::nullopt;
}

}  // namespace

LogReplay ReplayStoredGame(const Game& startUp, const Game& stored) {
    const auto timeLength = TimeLength(stored);
    if (!timeLength) return {std::nullopt, "the status history is not of a game"};
    MarkingPorts ports(*timeLength);
    // The replay starts from the stored record, as a new game starts from whatever the last one
    // left: what the new game and its play write comes from the replay, and what they never touch
    // (the seats beyond the players, the last scoring's changes of an earlier game) stays as it
    // was. The board starts as the program's own, so that all of it is drawn by the rules.
    Game r = stored;
    r.board = startUp.board;
    TakeDisplayOptions(r, stored);
    r.ports = &ports;
    // A record made without computer players replays with the game's own.
    r.seats = startUp.seats ? startUp.seats : &BuiltInPlayers();
    if (auto problem = ReplayWholeLog(r, stored.log)) return {std::nullopt, *problem};
    if (r.NumPlayers != stored.NumPlayers) return {std::nullopt, "the log is of another game"};
    r.log.takenBack = stored.log.takenBack;
    TakeLastOptions(r, stored);
    // A computer player to move past the log's end is a disagreement, never a search.
    r.log.replaying = &stored.log;
    const bool expert = r.expertOpponents;
    r.expertOpponents = false;
    const auto lag = CatchUp(r, stored);
    r.log.replaying = nullptr;
    r.expertOpponents = expert;
    if (lag) return {std::nullopt, *lag};
    r.board.menu.SkipContinue.checked = stored.board.menu.SkipContinue.checked;
    r.board.menu.SkipConfirm.checked = stored.board.menu.SkipConfirm.checked;

    // The stored valuation work arrays stand; everything else must be the replay's.
    r.Neuron = stored.Neuron;
    r.SunNeuron = stored.SunNeuron;
    r.LotValue = stored.LotValue;
    r.BlockSunValue = stored.BlockSunValue;
    r.SunNextValue = stored.SunNextValue;
    r.SunBidValue = stored.SunBidValue;
    if (auto problem = RecordDisagreement(r, stored)) return {std::nullopt, *problem};
    if (!(r.log.entries == stored.log.entries) || !(r.log.start == stored.log.start))
        return {std::nullopt, "the log disagrees with its replay"};
    // The board is the replay's: where the stored one differs, it held what the rules did not draw
    // (a choice withdrawn leaves its caption on a hidden button) or what they would not.
    if (auto problem = TakeHistories(r, stored, *timeLength)) return {std::nullopt, *problem};
    r.ports = startUp.ports;
    return {std::move(r), {}};
}

}  // namespace ujo::save
