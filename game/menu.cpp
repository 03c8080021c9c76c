// The menu items, the six options and their effects on the board, start-up, and the text of the
// settings file.
#include "ai/ai.h"
#include "game/display.h"
#include "game/rules.h"

namespace ujo {

namespace {

void ToggleScores(Game& g) {
    Board& b = g.board;
    b.menu.ShowScores.checked = !b.menu.ShowScores.checked;
    const bool on = b.menu.ShowScores.checked;
    for (int p = 2; p <= g.NumPlayers; ++p) {
        Control& score = b.pScore(p);
        if (g.GameState != 11 && g.GameState != 13) {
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
            if (g.GameState == 13) {
                label.visible = true;
            } else if (g.Suns(s, p) < 0) {
                label.visible = on;
            }
        }
    }
}

void SetPlayerName(Game& g) {
    const auto answer = g.ports->InputBox("What is your name?", kTitle, g.PlayerName(1));
    if (answer && !answer->empty()) {
        g.PlayerName(1) = *answer;
        g.board.pName(1).caption = *answer;
    }
}

void Exit(Game& g) {
    if (g.ports->MessageBox("Are you sure you wish to exit?", kTitle, true)) {
        g.ports->CloseMainWindow();
    }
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
    if (item.compare(0, 5, "name=") == 0) {
        g.PlayerName(1) = item.substr(5);
        g.board.pName(1).caption = g.PlayerName(1);
    }
    if (item == "ShowSuns") m.ShowFDSuns.checked = true;
    if (item == "HideSuns") m.ShowFDSuns.checked = false;
    if (item == "ShowScores") m.ShowScores.checked = true;
    if (item == "HideScores") m.ShowScores.checked = false;
    if (item == "ShowShadow") m.ShowShadow.checked = true;
    if (item == "HideShadow") m.ShowShadow.checked = false;
    if (item == "EasyMode") m.EasyMode.checked = true;
    if (item == "NormalMode") m.EasyMode.checked = false;
    if (item == "SkipConfirm") m.SkipConfirm.checked = true;
    if (item == "Confirm") m.SkipConfirm.checked = false;
    if (item == "SkipContinue") m.SkipContinue.checked = true;
    if (item == "Continue") m.SkipContinue.checked = false;
    if (item.compare(0, 8, "Players:") == 0) {
        const int n = LenientInt(item.substr(8, 2));
        if (n >= 3 && n <= 5) LoadPlayerNet(g, n);
    }
}

}  // namespace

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
        m.EasyMode.checked = !m.EasyMode.checked;
        g.Difficulty = m.EasyMode.checked ? 0.55f : 1.0f;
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
        hint_Click(g);
    } else if (item == "mnuAbout") {
        g.ports->ShowAbout();
    }
    return true;
}

void EnableShowHistory(Game& g) {
    g.board.menu.ShowHistory.enabled = g.CurPlayer != 0 && g.board.menu.ShowScores.checked;
}

void ReadSettings(Game& g, const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = eol + 1;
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
    s += std::string(m.EasyMode.checked ? "EasyMode" : "NormalMode") + "\r\n";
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
    g.Difficulty = g.board.menu.EasyMode.checked ? 0.55f : 1.0f;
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
