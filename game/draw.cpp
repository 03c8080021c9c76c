// The human's confirmed turn action: drawing a tile from the bag, or calling Ujo.
#include "game/draw.h"

#include "game/display.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

void DrawTile(Game& g) {
    // A correct game never asks for a draw from an empty bag; refuse rather than read outside it.
    if (g.Bag.empty()) return;
    if (!LayDrawnTile(g, g.Rnd.Draw(static_cast<int>(g.Bag.size()), 1))) return;
    g.VoluntaryCall = kFalse;
    g.seats->ValueAuction(g);
    StartAuctionBefore(g, g.CurPlayer);
}

void CallUjo(Game& g) {
    g.VoluntaryCall = kFalse;
    g.seats->ValueAuction(g);
    // A call on a full block carries no obligation to bid.
    if (g.Block.size() < 8) g.VoluntaryCall = kTrue;
    SetStatus(g, g.PlayerName(1) + " has called Ujo.");
    StartAuctionBefore(g, g.CurPlayer);
}

}  // namespace

bool LayDrawnTile(Game& g, int position) {
    Board& b = g.board;
    const char letter = g.Bag[static_cast<std::size_t>(position - 1)];
    g.Bag.erase(static_cast<std::size_t>(position - 1), 1);
    if (!g.quietTexts) b.button1.tooltip = "Tiles in Bag:" + Str(static_cast<long>(g.Bag.size()));

    // A drawn Ujo tile shows after the block tiles too, although it never joins the block.
    const int type = TypeOfLetter(letter);
    const int slot = static_cast<int>(g.Block.size()) + 1;
    if (slot <= 8) ShowBlockTile(g, slot, type);

    const std::string& name = g.PlayerName(g.CurPlayer);
    if (type != kUjo) {
        g.Block += letter;
        if (!g.quietTexts) SetStatus(g, name + " has drawn " + g.TileName(type) + " tile.");
        g.GameState = state::AfterDraw;
        SetGameState(g);
        return false;
    }
    if (!g.quietTexts) SetStatus(g, name + " has drawn a Ujo tile.");
    g.UjoCount = static_cast<int16>(g.UjoCount + 1);
    b.UjoDot(g.UjoCount - 1).fill = kDarkRed;
    b.UjoTrackLabel.caption = NumText(g.UjoCount) + " /" + Str(g.UjoTrackLen);
    if (g.UjoCount == g.UjoTrackLen) {
        EpochIsOver(g);  // the last Ujo tile of an epoch opens no auction
        return false;
    }
    return true;
}

void ConfirmStateTwo(Game& g) {
    if (g.PendingChoice == Choice::Draw) {
        LogHumanDecision(g, Decision{DecisionKind::Draw}, true);
        DrawTile(g);
    } else if (g.PendingChoice == Choice::Call) {
        LogHumanDecision(g, Decision{DecisionKind::Call}, true);
        CallUjo(g);
    }
}

}  // namespace ujo
