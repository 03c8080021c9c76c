/*
 * Writes game state into the board model for the parts that several rule areas share: held tile
 * counts, the eight block slots, the sun labels and the confirm button, plus a few counting
 * helpers. Visibility is always set, while captions, tool tips and colours are skipped under
 * g.quietTexts. The sun helpers treat slot 4 as each player's highest sun, which holds once
 * SortSuns has run.
 */
#include "game/display.h"

#include <algorithm>
#include <cstdlib>

namespace ujo {

// Player 2, type 5 gives slot 2*18+5-18 = 23. A holding of one shows only the picture; from two
// on, the count label shows as well.
void RefreshHolding(Game& g, int player, int type) {
    const int k = TNums(player, type);
    const int n = g.Tiles(type, player);
    Control& label = g.board.NumOfTile(k);
    SetCountCaption(label, n);
    label.visible = n >= 2;
    g.board.tile(k).visible = n >= 1;
}

// A visible picture means the type was held already, so only the count label is added, and it
// reads Tiles as it stands at the call.
void ShowReceivedTile(Game& g, int player, int type) {
    const int k = TNums(player, type);
    if (g.board.tile(k).visible) {
        if (!g.quietTexts) SetCountCaption(g.board.NumOfTile(k), g.Tiles(type, player));
        g.board.NumOfTile(k).visible = true;
    } else {
        g.board.tile(k).visible = true;
    }
}

void ShowBlockTile(Game& g, int slot, int type) {
    Control& c = g.board.BlockImages(slot);
    c.picture = {Pic::TileLarge, type + 1};
    if (!g.quietTexts) c.tooltip = g.TileTip(type + 1);
    c.visible = true;
}

void ClearBlockSlot(Game& g, int slot) {
    Control& c = g.board.BlockImages(slot);
    c.visible = false;
    c.tooltip.clear();
}

void RedrawBlock(Game& g) {
    const int n = static_cast<int>(g.Block.size());
    for (int i = 1; i <= 8; ++i) {
        if (i <= n) {
            ShowBlockTile(g, i, TypeOfLetter(g.Block[static_cast<std::size_t>(i - 1)]));
        } else {
            ClearBlockSlot(g, i);
        }
    }
}

void ClearBlockSlots(Game& g) {
    for (int i = 1; i <= 8; ++i) ClearBlockSlot(g, i);
}

void RedrawSunLabels(Game& g) {
    const bool showFaceDown = g.board.menu.ShowFDSuns.checked;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int s = FirstSunSlot(g); s <= 4; ++s) {
            Control& label = g.board.SunNumbers(SNums(p, s));
            const int v = g.Suns(s, p);
            // A click reads which labels show; what they say, and in which colour, is for the
            // eye alone.
            label.visible = v >= 0 || p == 1 || showFaceDown;
            if (g.quietTexts) continue;
            label.caption = NumText(v < 0 ? -v : v);
            label.fore = v < 0 ? kGrey : kBlack;
        }
    }
}

std::string ConfirmCaption(Choice choice, int sun) {
    switch (choice) {
        case Choice::Draw:
            return "Confirm Draw Tile";
        case Choice::Call:
            return "Confirm Call Ujo";
        case Choice::Pass:
            return "Confirm Pass";
        case Choice::Bid:
            return "Confirm Bid " + NumText(sun);
        case Choice::Exchange:
            return "Confirm Exchange";
        case Choice::Discard:
            return "Confirm discard";
        case Choice::None:
            break;
    }
    return "Confirm";
}

void SetPendingChoice(Game& g, Choice choice, int sun) {
    g.PendingChoice = choice;
    g.PendingSun = static_cast<int16>(choice == Choice::Bid ? sun : 0);
    g.board.confirm.caption = ConfirmCaption(choice, sun);
}

// Matches by parsing each caption back to a number, so it needs the captions that RedrawSunLabels
// wrote; only the first match turns red.
void MarkBidRed(Game& g, int player) {
    if (g.quietTexts) return;  // the numbers it looks for are not written either
    for (int s = FirstSunSlot(g); s <= 4; ++s) {
        Control& label = g.board.SunNumbers(SNums(player, s));
        if (std::atoi(label.caption.c_str()) == g.Bid(player)) {
            label.fore = kRed;
            return;
        }
    }
}

// Each pass leaves in slot s the largest nonzero value of slots 1..s. Example: {5, 0, -3, 2}
// becomes {2, 0, -3, 5}, then {-3, 0, 2, 5}, then {0, -3, 2, 5}.
void SortSuns(Game& g, int p) {
    for (int s = 4; s >= 1; --s) {
        for (int k = s - 1; k >= 1; --k) {
            if (g.Suns(k, p) != 0 && (g.Suns(s, p) == 0 || g.Suns(s, p) < g.Suns(k, p))) {
                std::swap(g.Suns(s, p), g.Suns(k, p));
            }
        }
    }
}

// Reads only slot 4, so it relies on sorted slots, where any positive sun ends up last.
bool AnyFaceUpSun(const Game& g) {
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.Suns(4, p) > 0) return true;
    }
    return false;
}

int CivilizationTilesHeld(const Game& g, int player) {
    int n = 0;
    for (int t = kAstronomy; t <= kReligion; ++t) n += g.Tiles(t, player);
    return n;
}

int MonumentTilesHeld(const Game& g, int player) {
    int n = 0;
    for (int t = kObelisk; t <= kStatues; ++t) n += g.Tiles(t, player);
    return n;
}

int CountLetters(const std::string& tiles, int type) {
    return static_cast<int>(std::count(tiles.begin(), tiles.end(), LetterOfType(type)));
}

}  // namespace ujo
