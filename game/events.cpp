// Board events as the window forwards them: clicks, double-clicks and keys, routed to the rules.
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

// SNums(1, s) is s, so indices up to 4 are the human's own sun slots; clicks on other players'
// suns do nothing.
void SunTiles_Click(Game& g, int Index) {
    if (Index <= 4) ClickSun(g, Index);
}

void SunNumbers_DblClick(Game& g, int Index) {
    if (Index <= 4) ClickSun(g, Index);
}

void tile_DblClick(Game& g, int Index) {
    ClickTile(g, Index);
}

void NumOfTile_DblClick(Game& g, int Index) {
    ClickTile(g, Index);
}

// In the Discard state any tile picks a discard. In a turn state only the God tile starts an
// exchange, found by comparing Index with kGod because TNums(1, t) is t in the human's row.
void ClickTile(Game& g, int Index) {
    if (g.GameState == state::Discard) {
        DiscardPick(g, Index);
    } else if ((g.GameState == state::Turn || g.GameState == state::ConfirmTurn ||
                g.GameState == state::AfterGod) &&
               Index == kGod) {
        GodStart(g);
    }
}

// Depending on the state, the same block double-click either takes a tile back from the discards
// or chooses the block tile that a God is spent on.
void BlockImages_DblClick(Game& g, int Index) {
    if (g.GameState == state::Discard) {
        DiscardTakeBack(g, Index);
    } else if (g.GameState == state::GodPick || g.GameState == state::ConfirmGod ||
               g.GameState == state::AfterGod) {
        GodChoose(g, Index);
    }
}

void status_DblClick(Game& g) {
    g.board.StatusHistory.visible = true;
}

void StatusHistory_DblClick(Game& g) {
    g.board.StatusHistory.visible = false;
}

// As in the window, a hidden or disabled control ignores clicks; an unknown name or an
// out-of-range index finds no control and also does nothing.
void ClickControl(Game& g, std::string_view name, int index) {
    Control* c = FindControl(g.board, name, index);
    if (!c || !c->visible || !c->enabled) return;
    if (name == "button1") {
        button1_Click(g);
    } else if (name == "button2") {
        button2_Click(g);
    } else if (name == "confirm") {
        confirm_Click(g);
    } else if (name == "continue") {
        continue_Click(g);
    } else if (name == "SunTiles") {
        SunTiles_Click(g, index);
    }
}

void DblClickControl(Game& g, std::string_view name, int index) {
    Control* c = FindControl(g.board, name, index);
    if (!c || !c->visible || !c->enabled) return;
    if (name == "SunNumbers") {
        SunNumbers_DblClick(g, index);
    } else if (name == "tile") {
        tile_DblClick(g, index);
    } else if (name == "NumOfTile") {
        NumOfTile_DblClick(g, index);
    } else if (name == "BlockImages") {
        BlockImages_DblClick(g, index);
    } else if (name == "status") {
        status_DblClick(g);
    } else if (name == "StatusHistory") {
        StatusHistory_DblClick(g);
    }
}

// Returns true for every mapped key, even when the click it makes is ignored; false leaves the key
// to the caller.
bool KeyPress(Game& g, std::string_view key) {
    if (key == "Escape") {
        // Escape presses Call Ujo, as long as that button could be pressed.
        ClickControl(g, "button2");
    } else if (key == "F1") {
        MenuClick(g, "mnuHelp");
    } else if (key == "F3") {
        MenuClick(g, "new3PG");
    } else if (key == "F4") {
        MenuClick(g, "new4PG");
    } else if (key == "F5") {
        MenuClick(g, "new5PG");
    } else if (key == "F9") {
        MenuClick(g, "hint");
    } else {
        return false;
    }
    return true;
}

}  // namespace ujo
