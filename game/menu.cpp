// The menu items, the six options and their effects on the board, start-up, and the text of the
// settings file.
#include <algorithm>

#include "game/display.h"
#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

void ToggleScores(Game& g) {
    Board& b = g.board;
    b.menu.ShowScores.checked = !b.menu.ShowScores.checked;
    const bool on = b.menu.ShowScores.checked;
    for (int p = 2; p <= g.NumPlayers; ++p) {
        Control& score = b.pScore(p);
        if (g.GameState != state::EpochOver && g.GameState != state::GameOver) {
            score.visible = on;
            score.caption = NumText(g.Score(p));
        } else if (on || g.Epoch == 3) {
            score.visible = true;
            score.caption = NumText(g.Score(p));
        } else {
            score.caption = "[" + NumText(g.ScoreChange(p)) + "]";
        }
    }
    EnableShowHistory(g);
}

void ToggleFaceDownSuns(Game& g) {
    Board& b = g.board;
    b.menu.ShowFDSuns.checked = !b.menu.ShowFDSuns.checked;
    const bool on = b.menu.ShowFDSuns.checked;
    for (int p = 2; p <= g.NumPlayers; ++p) {
        for (int s = FirstSunSlot(g); s <= 4; ++s) {
            Control& label = b.SunNumbers(SNums(p, s));
            if (g.GameState == state::GameOver) {
                label.visible = true;
            } else if (g.Suns(s, p) < 0) {
                label.visible = on;
            }
        }
    }
}

// A name that the name rule leaves empty changes nothing, as an empty answer in the box.
void TakePlayerName(Game& g, std::string_view text) {
    std::string name = CleanPlayerName(text);
    if (name.empty()) return;
    g.PlayerName(1) = std::move(name);
    g.board.pName(1).caption = g.PlayerName(1);
}

void SetPlayerName(Game& g) {
    const auto answer = g.ports->InputBox("What is your name?", kTitle, g.PlayerName(1));
    if (answer) TakePlayerName(g, *answer);
}

void Exit(Game& g) {
    if (g.ports->MessageBox("Are you sure you wish to exit?", kTitle, true)) {
        g.ports->CloseMainWindow();
    }
}

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one UTF-8 character at i and moves i past it. On an ill-formed sequence it moves past
// the longest prefix that could have begun a character (at least one byte) and returns false, so
// that each broken piece becomes one replacement character.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned lead = byte(i++);
    if (lead < 0x80) {
        cp = lead;
        return true;
    }
    int more = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;  // no overlong forms
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return false;
    }
    for (int k = 0; k < more; ++k, lo = 0x80, hi = 0xBF) {
        if (i >= s.size() || byte(i) < lo || byte(i) > hi) return false;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Characters that would break a line of the settings file or of a label: the C0 and C1 controls,
// DEL, and the Unicode line and paragraph separators.
bool IsControlChar(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Val() of a short text: blanks ignored, an optional sign, then digits up to the first other char.
int LenientInt(const std::string& text) {
    std::string s;
    for (char ch : text) {
        if (ch != ' ' && ch != '\t') s += ch;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
    return negative ? -value : value;
}

void ApplySetting(Game& g, const std::string& item) {
    Menu& m = g.board.menu;
    if (item.compare(0, 5, "name=") == 0) TakePlayerName(g, std::string_view(item).substr(5));
    if (item == "ShowSuns") m.ShowFDSuns.checked = true;
    if (item == "HideSuns") m.ShowFDSuns.checked = false;
    if (item == "ShowScores") m.ShowScores.checked = true;
    if (item == "HideScores") m.ShowScores.checked = false;
    if (item == "ShowShadow") m.ShowShadow.checked = true;
    if (item == "HideShadow") m.ShowShadow.checked = false;
    if (item == "EasyMode") SetEasyMode(g, true);
    if (item == "NormalMode") SetEasyMode(g, false);
    if (item == "SkipConfirm") m.SkipConfirm.checked = true;
    if (item == "Confirm") m.SkipConfirm.checked = false;
    if (item == "SkipContinue") m.SkipContinue.checked = true;
    if (item == "Continue") m.SkipContinue.checked = false;
    if (item.compare(0, 8, "Players:") == 0) {
        const int n = LenientInt(item.substr(8, 2));
        if (n >= 3 && n <= 5) g.seats->LoadTables(g, n);
    }
}

}  // namespace

void SetExpertOpponents(Game& g, bool on) {
    Menu& m = g.board.menu;
    m.ExpertOpponents.checked = on;
    g.expertOpponents = on;
    // Searching players play to win: they never play the easy game at the same time.
    if (on && g.EasyMode) SetEasyMode(g, false);
}

bool MenuClick(Game& g, std::string_view item) {
    MenuItem* mi = FindMenuItem(g.board, item);
    if (!mi) return false;
    if (!mi->enabled) return true;
    Menu& m = g.board.menu;
    if (item == "new3PG") {
        Start3PGame(g);
    } else if (item == "new4PG") {
        Start4PGame(g);
    } else if (item == "new5PG") {
        Start5PGame(g);
    } else if (item == "ShowHistory") {
        g.ports->ShowHistoryWindow(g.History);
    } else if (item == "mnuExit") {
        Exit(g);
    } else if (item == "changeName") {
        SetPlayerName(g);
    } else if (item == "EasyMode") {
        SetEasyMode(g, !g.EasyMode);
        if (g.EasyMode) SetExpertOpponents(g, false);
    } else if (item == "ExpertOpponents") {
        SetExpertOpponents(g, !m.ExpertOpponents.checked);
    } else if (item == "ShowScores") {
        ToggleScores(g);
    } else if (item == "ShowFDSuns") {
        ToggleFaceDownSuns(g);
    } else if (item == "ShowShadow") {
        m.ShowShadow.checked = !m.ShowShadow.checked;
        if (g.board.Box1.visible) g.board.ShadowBack.visible = m.ShowShadow.checked;
    } else if (item == "SkipContinue") {
        m.SkipContinue.checked = !m.SkipContinue.checked;
    } else if (item == "SkipConfirm") {
        m.SkipConfirm.checked = !m.SkipConfirm.checked;
    } else if (item == "mnuHelp") {
        g.ports->OpenReadme();
    } else if (item == "ShowComposition") {
        g.ports->ShowComposition();
    } else if (item == "hint") {
        g.seats->Hint(g);
    } else if (item == "mnuAbout") {
        g.ports->ShowAbout();
    }
    // TakeBack and Redo replay the game's log, which the front end does (ai/take_back.h).
    return true;
}

void EnableShowHistory(Game& g) {
    g.board.menu.ShowHistory.enabled = g.CurPlayer != 0 && g.board.menu.ShowScores.checked;
}

void EnableTakeBack(Game& g) {
    Menu& m = g.board.menu;
    const bool running = g.CurPlayer != 0 && g.GameState != state::GameOver && g.log.valid;
    const auto& e = g.log.entries;
    m.TakeBack.enabled = running && std::any_of(e.begin(), e.end(), [](const LogEntry& d) {
                             return d.point == kHumanDecisionPoint;
                         });
    m.Redo.enabled = running && !g.log.redo.empty();
}

std::string CleanPlayerName(std::string_view text) {
    std::string name;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < kPlayerNameMaxChars) {
        const std::size_t start = i;
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) cp = kReplacementChar;
        if (IsControlChar(cp)) continue;
        if (cp == kReplacementChar) {
            AppendUtf8(name, cp);
        } else {
            name.append(text.substr(start, i - start));
        }
        ++chars;
    }
    return name;
}

void ReadSettings(Game& g, const std::string& whole) {
    std::string_view text(whole);
    if (text.size() > kSettingsMaxBytes) text = text.substr(0, kSettingsMaxBytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Lines end with CR LF as written, or with a bare LF or CR from other editors.
        std::size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string line(text.substr(pos, eol - pos));
        pos = eol + 1;
        if (eol + 1 < text.size() && text[eol] == '\r' && text[eol + 1] == '\n') ++pos;
        // Items are separated by commas and line ends; a name takes the rest of its line, so that
        // a name with a comma survives a save and a load.
        std::size_t i = 0;
        while (i <= line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            std::string item;
            if (line.compare(i, 5, "name=") == 0) {
                item = line.substr(i);
                i = line.size() + 1;
            } else {
                std::size_t comma = line.find(',', i);
                if (comma == std::string::npos) comma = line.size();
                item = line.substr(i, comma - i);
                i = comma + 1;
            }
            ApplySetting(g, item);
        }
    }
}

std::string SettingsText(const Game& g) {
    const Menu& m = g.board.menu;
    std::string s;
    s += "name=" + g.PlayerName(1) + "\r\n";
    s += std::string(m.ShowFDSuns.checked ? "ShowSuns" : "HideSuns") + "\r\n";
    s += std::string(m.ShowScores.checked ? "ShowScores" : "HideScores") + "\r\n";
    s += std::string(m.ShowShadow.checked ? "ShowShadow" : "HideShadow") + "\r\n";
    s += std::string(g.EasyMode ? "EasyMode" : "NormalMode") + "\r\n";
    s += std::string(m.SkipContinue.checked ? "SkipContinue" : "Continue") + "\r\n";
    s += std::string(m.SkipConfirm.checked ? "SkipConfirm" : "Confirm") + "\r\n";
    s += "Players: " + NumText(g.NetPlayers) + "\r\n";
    return s;
}

void StartUp(Game& g, const std::string* settingsText, std::uint64_t seed) {
    const float row1[5] = {-1, -2, 3, 2, 1};
    for (int k = 1; k <= 5; ++k) g.PharParams(1, k) = row1[k - 1];
    g.PharProfile(1) = 1;
    const char* names[] = {"Doris", "Anna", "Bob", "Cathy", "Don"};
    for (int p = 1; p <= 5; ++p) g.PlayerName(p) = names[p - 1];
    g.board.pName(1).caption = g.PlayerName(1);
    if (settingsText) ReadSettings(g, *settingsText);
    SetEasyMode(g, g.EasyMode);  // the Difficulty and the mark, with or without settings
    g.Rnd.Seed(seed);
    // The high-bid display is a sun like any other and explains itself the same way.
    g.board.SunTiles(0).tooltip = g.TileTip(24);
    g.board.SunNumbers(0).tooltip = g.TileTip(24);
    for (int p = 1; p <= 5; ++p) {
        for (int t = 1; t <= 18; ++t) {
            g.board.tile(TNums(p, t)).tooltip = g.TileTip(t + 1);
            g.board.NumOfTile(TNums(p, t)).tooltip = g.TileTip(t + 1);
        }
    }
}

}  // namespace ujo
