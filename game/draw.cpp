// The human's confirmed turn action: drawing a tile from the bag, or calling Ujo.
#include "ai/valuation.h"
#include "game/display.h"
#include "game/rules.h"

namespace ujo {

namespace {

void DrawTile(Game& g) {
    Board& b = g.board;
    // A correct game never asks for a draw from an empty bag; refuse rather than read outside it.
    if (g.Bag.empty()) return;
    const int k = g.Rnd.Draw(static_cast<int>(g.Bag.size()), 1);
    const char letter = g.Bag[static_cast<std::size_t>(k - 1)];
    g.Bag.erase(static_cast<std::size_t>(k - 1), 1);
    b.button1.tooltip = "Tiles in Bag:" + Str(static_cast<long>(g.Bag.size()));

    const int type = TypeOfLetter(letter);
    const int slot = static_cast<int>(g.Block.size()) + 1;
    if (slot <= 8) ShowBlockTile(g, slot, type);

    if (type != kUjo) {
        g.Block += letter;
        SetStatus(g, g.PlayerName(g.CurPlayer) + " has drawn " + g.TileName(type) + " tile.");
        g.GameState = 3;
        SetGameState(g);
        return;
    }
    SetStatus(g, g.PlayerName(g.CurPlayer) + " has drawn a Ujo tile.");
    g.UjoCount = static_cast<int16>(g.UjoCount + 1);
    b.UjoDot(g.UjoCount - 1).fill = kDarkRed;
    b.UjoTrackLabel.caption = NumText(g.UjoCount) + " /" + Str(g.UjoTrackLen);
    if (g.UjoCount == g.UjoTrackLen) {
        EpochIsOver(g);  // the last Ujo tile of an epoch opens no auction
        return;
    }
    g.VoluntaryCall = kFalse;
    ValuationSnapshot(g, kAuctionPrecompute);
    StartAuctionBefore(g, g.CurPlayer);
}

void CallUjo(Game& g) {
    g.VoluntaryCall = kFalse;
    ValuationSnapshot(g, kAuctionPrecompute);
    // A call on a full block carries no obligation to bid.
    if (g.Block.size() < 8) g.VoluntaryCall = kTrue;
    SetStatus(g, g.PlayerName(1) + " has called Ujo.");
    StartAuctionBefore(g, g.CurPlayer);
}

}  // namespace

void ConfirmStateTwo(Game& g) {
    const std::string& caption = g.board.confirm.caption;
    if (caption == "Confirm Draw Tile") {
        DrawTile(g);
    } else if (caption == "Confirm Call Ujo") {
        CallUjo(g);
    }
}

}  // namespace ujo
