// The human's God exchange: spending a God tile to take one tile of his choice off the block,
// without an auction, and the pass or further exchanges that may follow it.
#include <algorithm>

#include "game/display.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// The board of "choose a block tile": the state-7 display, entered for real from states 1 and 2,
// and shown while staying in state 12 after an exchange.
void ShowChooseDisplay(Game& g) {
    const int16 before = g.GameState;
    g.GameState = state::GodPick;
    SetGameState(g);
    if (before == state::AfterGod) g.GameState = state::AfterGod;
}

// A disaster taken with a God strikes the human at once; Unrest and Earthquake leave discards owed.
void ApplyTakenTile(Game& g, int type) {
    if (IsHeld(type)) {
        g.Tiles(type, 1) = static_cast<int16>(g.Tiles(type, 1) + 1);
        RefreshHolding(g, 1, type);
    } else if (type == kFuneral) {
        LosePharaohs(g, 1, 2);
    } else if (type == kDrought) {
        LoseToDrought(g, 1, 2);
    } else if (type == kUnrest) {
        g.DiscardsOwed(1) = 2;
    } else if (type == kEarthquake) {
        g.DiscardsOwed(2) = 2;
    }
    g.DiscardsOwed(1) =
        static_cast<int16>(std::min<int>(g.DiscardsOwed(1), CivilizationTilesHeld(g, 1)));
    g.DiscardsOwed(2) =
        static_cast<int16>(std::min<int>(g.DiscardsOwed(2), MonumentTilesHeld(g, 1)));
}

}  // namespace

void GodStart(Game& g) {
    if (g.Tiles(kGod, 1) <= 0 || g.Block.empty()) return;
    if (g.GameState == state::Turn || g.GameState == state::ConfirmTurn ||
        g.GameState == state::AfterGod)
        ShowChooseDisplay(g);
}

void GodChoose(Game& g, int Index) {
    if (g.GameState != state::GodPick && g.GameState != state::ConfirmGod &&
        g.GameState != state::AfterGod)
        return;
    if (Index < 1 || Index > static_cast<int>(g.Block.size())) return;
    g.GodPick = static_cast<int16>(TypeOfLetter(g.Block[static_cast<std::size_t>(Index - 1)]));
    if (g.GodPick == kGod) {
        if (g.ports)
            g.ports->MessageBox("You may not take a God tile with another God tile.", kTitle,
                                false);
        g.GodPick = 0;
        return;
    }
    Board& b = g.board;
    if (IsDisaster(g.GodPick)) {
        b.TileToGod.picture = {Pic::Disaster, g.GodPick - 18};
    } else {
        b.TileToGod.picture = b.tile(g.GodPick).picture;
    }
    if (g.GameState == state::AfterGod) {
        SetPendingChoice(g, Choice::Exchange);
        b.confirm.enabled = true;
    } else {
        g.GameState = state::ConfirmGod;
        SetGameState(g);
    }
}

void GodExchange(Game& g) {
    // Nothing chosen (a God on the block was refused after an earlier choice): the God is kept and
    // nothing is taken. The chosen type is always on the block otherwise; checking it keeps the
    // removal below safe all the same.
    const std::size_t at =
        g.GodPick == 0 ? std::string::npos : g.Block.find(LetterOfType(g.GodPick));
    if (at == std::string::npos) return;
    const int type = g.GodPick;
    LogHumanDecision(g, Decision{DecisionKind::GodExchange, type}, true);

    g.Tiles(kGod, 1) = static_cast<int16>(g.Tiles(kGod, 1) - 1);
    RefreshHolding(g, 1, kGod);
    g.Block.erase(at, 1);
    RedrawBlock(g);
    AppendStatusHistoryLine(g,
                            g.PlayerName(1) + " has exchanged a God for " + g.TileName(type) + ".");
    ApplyTakenTile(g, type);

    if (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0) {
        g.DiscardAfterGod = kTrue;
        ClearBlockSlots(g);
        g.GameState = state::Discard;
        if (type == kUnrest) {
            SetStatus(g,
                      "Double-click" + Str(g.DiscardsOwed(1)) + " civilization tiles to discard.");
        } else {
            SetStatus(g, "Double-click" + Str(g.DiscardsOwed(2)) + " monuments to discard.");
        }
        SetGameState(g);
    } else if (g.Tiles(kGod, 1) <= 0) {
        PassTurn(g);
    } else {
        g.GameState = state::AfterGod;
        SetGameState(g);
    }
}

}  // namespace ujo
