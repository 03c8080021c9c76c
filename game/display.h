// Small board updates that several rule areas share: a player's holding of one tile type, the
// block slots, and the order of a player's sun slots.
#pragma once

#include "game/record.h"

namespace ujo {

// The first sun slot in use: 1 with three players (four suns each), 2 with four or five.
inline int FirstSunSlot(const Game& g) {
    return g.NumPlayers == 3 ? 1 : 2;
}

// Shows a player's picture of a held type when he holds one and its count label from two on.
void RefreshHolding(Game& g, int player, int type);

// Shows a tile a player has just received: its count when the picture is already up, else the
// picture.
void ShowReceivedTile(Game& g, int player, int type);

// Shows a tile type in block slot 1..8 (picture and tool tip), or clears the slot.
void ShowBlockTile(Game& g, int slot, int type);
void ClearBlockSlot(Game& g, int slot);
// Slots 1..Len(Block) show their tiles; the slots beyond are hidden with empty tool tips.
void RedrawBlock(Game& g);
void ClearBlockSlots(Game& g);  // hides slots 1..8 with empty tool tips

// Redraws every player's sun labels from the slots: the number without a sign, black for a
// face-up sun, grey for a face-down one, which other players show only with Display Face-Down
// Suns. This also clears the red bid marks.
void RedrawSunLabels(Game& g);

// The confirm button's caption for a pending choice (the sun is that of a bid).
std::string ConfirmCaption(Choice choice, int sun);
// The human's choice, waiting on Confirm, and the caption that shows it; None clears both.
void SetPendingChoice(Game& g, Choice choice, int sun = 0);

// Turns red the first of a player's sun labels that shows his bid.
void MarkBidRed(Game& g, int player);

// Sorts a player's four sun slots: empty slots first, then ascending by signed value.
void SortSuns(Game& g, int player);

// Whether any player 1..NumPlayers still has a face-up sun.
bool AnyFaceUpSun(const Game& g);

// Civilization and monument tiles a player holds, all types together.
int CivilizationTilesHeld(const Game& g, int player);
int MonumentTilesHeld(const Game& g, int player);

// Number of letters of a type in a tile string.
int CountLetters(const std::string& tiles, int type);

}  // namespace ujo
