// The turn state machine: entering each state, passing the turn, and the four buttons.
#include "game/display.h"
#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// Moves keyboard focus only when ports are attached; without them the call does nothing.
void Focus(Game& g, const char* control) {
    if (g.ports) g.ports->Focus(control);
}

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Sets up the human's turn (state 1). A block of eight tiles disables Draw; otherwise the block
// images past the last tile are hidden, e.g. with 3 tiles images 4 to 8 go. The status text then
// depends on whether a God is held and on the block size: eight tiles and no God leave only Call
// Ujo.
void EnterState1(Game& g) {
    Board& b = g.board;
    b.ButtonBox.fill = kLightYellow;
    const int blockLen = static_cast<int>(g.Block.size());
    if (blockLen > 7) {
        b.button1.enabled = false;
    } else {
        b.button1.enabled = true;
        for (int i = blockLen + 1; i <= 8; ++i) b.BlockImages(i).visible = false;
    }
    if (b.TurnMarker.top != TurnMarkerTop(1)) b.TurnMarker.top = TurnMarkerTop(1);
    b.button1.caption = "Draw";
    if (!g.quietTexts) b.button1.tooltip = "Tiles in Bag:" + Str(static_cast<long>(g.Bag.size()));
    b.button1.visible = true;
    b.button2.visible = true;
    b.button2.enabled = true;
    b.menu.hint.enabled = true;
    b.confirm.enabled = false;
    // No choice is pending until Draw or Call Ujo is pressed, so Confirm starts disabled.
    SetPendingChoice(g, Choice::None);
    b.confirm.visible = true;
    b.continue_.visible = false;

    const int gods = g.Tiles(kGod, 1);
    // The God option is offered only with 1 to 7 block tiles; an empty block falls through to the
    // plain draw-or-call text.
    if (gods >= 1 && blockLen >= 1 && blockLen <= 7) {
        SetStatus(
            g, "You may choose to draw a tile, call Ujo, or double-click your God tile to use it.");
    } else if (blockLen == 8 && gods < 1) {
        SetStatus(g, "You must call Ujo.");
    } else if (blockLen == 8) {
        SetStatus(g, "You may choose to call Ujo or double-click your God tile to use it.");
    } else {
        SetStatus(g, "You may choose to draw a tile or call Ujo.");
    }
}

// Sets up the human's bid (state 4): the red box, the current high bid on the first sun slot, and
// the high bidder's name, or "None" when HighBidder gives 0.
void EnterState4(Game& g) {
    Board& b = g.board;
    b.button1.visible = true;
    b.ButtonBox.fill = kLightRed;
    b.highbidinfo.caption = "High: None";
    b.highbidinfo.visible = true;
    b.menu.hint.enabled = true;
    b.SunNumbers(0).caption = NumText(HighBid(g));
    const int high = HighBidder(g);
    if (high != 0) b.highbidinfo.caption = "High: " + g.PlayerName(high);

    b.TileToGod.visible = false;
    b.SunNumbers(0).visible = true;
    b.SunTiles(0).visible = true;
    b.continue_.visible = false;

    const std::string& status = b.status.caption;
    // Re-entering the auction, as after Cancel from ConfirmBid, finds the hint already there; the
    // ending check keeps it from being appended twice, and captions of 8 characters or fewer are
    // left alone.
    if (status.size() > 8 && !EndsWith(status, "to bid.")) {
        SetStatus(g, status + "  Double-click Sun tile to bid.");
    }

    b.button2.visible = false;
    b.confirm.visible = false;
    b.button1.caption = "Pass";
    // Pass is withheld while HumanMustBid holds, so the human can only bid.
    b.button1.enabled = !HumanMustBid(g);
}

// Sets up picking the block tile a God takes (state 7); the exchange slot is emptied and the sun
// display is hidden in its place.
void EnterState7(Game& g) {
    Board& b = g.board;
    // A caption already reading Pass is kept; any other becomes Cancel, which button1_Click
    // answers in GodPick by returning to Turn.
    if (b.button1.caption != "Pass") b.button1.caption = "Cancel";
    b.button1.enabled = true;
    SetPendingChoice(g, Choice::None);
    b.confirm.enabled = false;
    b.TileToGod.picture = {};
    b.TileToGod.visible = true;
    b.SunNumbers(0).visible = false;
    b.SunTiles(0).visible = false;
    b.button2.visible = false;
    SetStatus(g, "Double-click tile to exchange for God tile.");
}

// Sets up state 12 after an exchange: Pass is offered, and Call Ujo stays visible but disabled.
void EnterState12(Game& g) {
    Board& b = g.board;
    SetStatus(g, "You may pass your turn or use another God.");
    b.button1.enabled = true;
    b.button1.caption = "Pass";
    b.confirm.enabled = false;
    SetPendingChoice(g, Choice::None);
    b.button2.enabled = false;
    b.button2.visible = true;
    b.button2.caption = "Call Ujo";
}

// Sets up the discard picks (state 10): only Confirm acts, with Discard pending, and the block
// slots are cleared.
void EnterState10(Game& g) {
    Board& b = g.board;
    b.button1.enabled = false;
    b.button2.enabled = false;
    b.confirm.enabled = true;
    SetPendingChoice(g, Choice::Discard);
    b.confirm.visible = true;
    Focus(g, "confirm");
    b.menu.hint.enabled = false;
    ClearBlockSlots(g);
}

// Ends an epoch (state 11). The Continue caption names the next epoch, e.g. after epoch 2 it reads
// "Epoch" with 3. After epoch 3 the state moves straight to GameOver, whose Continue opens the
// history instead.
void EnterState11(Game& g) {
    Board& b = g.board;
    b.menu.hint.enabled = false;
    b.continue_.visible = true;
    Focus(g, "continue");
    b.continue_.caption = "Epoch" + Str(g.Epoch + 1);
    if (g.Epoch < 3) SetStatus(g, "Epoch" + Str(g.Epoch) + " has ended.");
    if (g.Epoch == 3) {
        g.GameState = state::GameOver;
        b.continue_.visible = true;
        b.continue_.enabled = true;
        b.continue_.caption = "Show History";
        // No seat is current once the game is over.
        g.CurPlayer = 0;
        EnableShowHistory(g);
        EnableTakeBack(g);
        if (g.ports) g.ports->GameOver();
    }
}

}  // namespace

// Applies the entry actions of g.GameState, so callers set the state first and then call this.
// With Skip Confirm or Skip Continue checked, the confirm and continue states act at once instead
// of waiting. A single call may therefore run a whole confirmation or pass the turn.
void SetGameState(Game& g) {
    Board& b = g.board;
    // A choice left unconfirmed (a bid cancelled, a turn taken) waits on nothing any more; its
    // caption stays on the hidden button, as the player last saw it.
    if (!state::HoldsPendingChoice(g.GameState)) {
        g.PendingChoice = Choice::None;
        g.PendingSun = 0;
    }
    switch (g.GameState) {
        case state::Turn:
            EnterState1(g);
            break;
        case state::ConfirmTurn:
            if (b.menu.SkipConfirm.checked) {
                ConfirmStateTwo(g);
            } else {
                b.confirm.visible = true;
                b.confirm.enabled = true;
                Focus(g, "confirm");
            }
            break;
        case state::AfterDraw:
            b.ButtonBox.fill = kLightYellow;
            b.menu.hint.enabled = false;
            if (b.menu.SkipContinue.checked) {
                PassTurn(g);
            } else {
                b.continue_.visible = true;
                Focus(g, "continue");
            }
            break;
        case state::Auction:
            EnterState4(g);
            break;
        case state::ConfirmBid:
            b.button1.caption = "Cancel";
            b.button1.enabled = true;
            if (b.menu.SkipConfirm.checked) {
                RecordHumanBid(g);
                EndAuction(g);
            } else {
                b.confirm.visible = true;
                b.confirm.enabled = true;
                Focus(g, "confirm");
            }
            break;
        case state::AuctionOver:
            b.continue_.visible = true;
            Focus(g, "continue");
            b.menu.hint.enabled = false;
            break;
        case state::GodPick:
            EnterState7(g);
            break;
        case state::ConfirmGod:
            SetPendingChoice(g, Choice::Exchange);
            b.confirm.enabled = true;
            b.confirm.visible = true;
            Focus(g, "confirm");
            break;
        case state::ComputerGod:
            b.ButtonBox.fill = kLightYellow;
            b.continue_.visible = true;
            b.menu.hint.enabled = false;
            Focus(g, "continue");
            break;
        case state::Discard:
            EnterState10(g);
            break;
        case state::EpochOver:
            EnterState11(g);
            break;
        case state::AfterGod:
            EnterState12(g);
            break;
        default:
            break;
    }
}

// Advances CurPlayer round the seats 1..NumPlayers, skipping each seat whose Suns(4, p) is not
// positive. With four players, for example, seat 4 goes to 5 and wraps to 1. Seat 1 is the human
// and gets the Turn state; any other seat is handed to g.seats.
void PassTurn(Game& g) {
    // Callers end the epoch instead when nobody has a face-up sun; the bound only keeps a broken
    // position from spinning.
    if (!AnyFaceUpSun(g)) return;
    do {
        g.CurPlayer = static_cast<int16>(g.CurPlayer + 1);
        if (g.CurPlayer == g.NumPlayers + 1) g.CurPlayer = 1;
    } while (g.Suns(4, g.CurPlayer) <= 0);
    if (g.CurPlayer == 1) {
        g.GameState = state::Turn;
        SetGameState(g);
    } else {
        g.seats->TakeTurn(g);
    }
}

// Used after a lot or a computer's God is settled: the epoch ends when no face-up sun is left.
void PassTurnOrEndEpoch(Game& g) {
    if (AnyFaceUpSun(g)) {
        PassTurn(g);
    } else {
        EpochIsOver(g);
    }
}

// The first button's meaning depends on the state: Draw on the turn, Pass in the auction, Cancel
// while a bid or a God pick waits, and Pass after an exchange.
void button1_Click(Game& g) {
    Board& b = g.board;
    switch (g.GameState) {
        case state::Turn:
        case state::ConfirmTurn:
            // Pressing Draw again while a Call waits for Confirm replaces the pending choice.
            SetPendingChoice(g, Choice::Draw);
            g.GameState = state::ConfirmTurn;
            SetGameState(g);
            break;
        case state::Auction:
            SetPendingChoice(g, Choice::Pass);
            g.GameState = state::ConfirmBid;
            SetGameState(g);
            break;
        case state::ConfirmBid:
            // Cancels a bid: Auction holds no pending choice, so SetGameState drops the pending
            // pass or bid.
            g.GameState = state::Auction;
            SetGameState(g);
            break;
        case state::GodPick:
            g.GameState = state::Turn;
            SetGameState(g);
            break;
        case state::ConfirmGod:
            // Cancelling a chosen exchange forgets the picked tile before the turn restarts.
            g.GodPick = 0;
            g.GameState = state::Turn;
            SetGameState(g);
            break;
        case state::AfterGod:
            // The state stays AfterGod; confirm_Click reads the pending Pass to tell it apart from
            // another exchange.
            b.button2.visible = true;
            SetPendingChoice(g, Choice::Pass);
            b.confirm.enabled = true;
            b.confirm.visible = true;
            Focus(g, "confirm");
            SetStatus(g, "Press confirm to complete your turn.");
            break;
        default:
            break;
    }
}

void button2_Click(Game& g) {
    // Call Ujo acts only on the human's turn and goes through ConfirmTurn like Draw.
    if (g.GameState != state::Turn && g.GameState != state::ConfirmTurn) return;
    SetPendingChoice(g, Choice::Call);
    g.GameState = state::ConfirmTurn;
    SetGameState(g);
}

// Turns the pending choice into seat 1's bid (PendingSun for a bid, 0 for a pass) and logs the
// matching decision.
void RecordHumanBid(Game& g) {
    if (g.PendingChoice != Choice::Pass) {
        g.Bid(1) = g.PendingSun;
        MarkBidRed(g, 1);
    } else {
        g.Bid(1) = 0;
    }
    Decision d;
    d.kind = g.Bid(1) > 0 ? DecisionKind::Bid : DecisionKind::Pass;
    d.sun = g.Bid(1);
    LogHumanDecision(g, d, false);
}

void confirm_Click(Game& g) {
    switch (g.GameState) {
        case state::ConfirmTurn:
            ConfirmStateTwo(g);
            break;
        case state::ConfirmBid:
            RecordHumanBid(g);
            EndAuction(g);
            break;
        case state::ConfirmGod:
            GodExchange(g);
            break;
        case state::Discard:
            ConfirmDiscards(g);
            break;
        case state::AfterGod:
            if (g.PendingChoice == Choice::Pass) {
                LogHumanDecision(g, Decision{DecisionKind::Pass}, true);
                PassTurn(g);
            } else {
                GodExchange(g);
            }
            break;
        default:
            break;
    }
}

void continue_Click(Game& g) {
    switch (g.GameState) {
        case state::AfterDraw:
            PassTurn(g);
            break;
        case state::AuctionOver:
        case state::ComputerGod:
            AdjustAfterWinning(g);
            PassTurnOrEndEpoch(g);
            break;
        case state::EpochOver:
            // Restores the ordinary caption that state 11 replaced with the next epoch's name.
            g.board.continue_.caption = "Continue";
            NewEpoch(g);
            break;
        case state::GameOver:
            if (g.ports) g.ports->ShowHistoryWindow(g.History);
            break;
        default:
            break;
    }
}

}  // namespace ujo
