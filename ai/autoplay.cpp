// The automatic player of seat 1: while the game waits for the human it acts as a computer player
// would, but only through the human's own controls, so that it exercises what the human can do.
#include "ai/ai.h"
#include "ai/computer_turn.h"
#include "game/facts.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

void Click(Game& g, const char* name) {
    ClickControl(g, name);
}

// Confirms the pending choice unless Skip Confirmation has already carried it out.
void ConfirmIf(Game& g, int waiting) {
    if (g.GameState == waiting) Click(g, "confirm");
}

// The human's turn, as the hint advises it.
void PlayTurn(Game& g) {
    const TurnAdvice d = HintTurnAdvice(g);
    if (d.exchangeSlot != 0) {
        DblClickControl(g, "tile", kGod);
        DblClickControl(g, "BlockImages", d.exchangeSlot);
        ConfirmIf(g, state::ConfirmGod);
        if (g.GameState != state::GodPick && g.GameState != state::ConfirmGod) return;
        Click(g, "button1");  // the exchange was refused: cancel and draw or call instead
    }
    if (d.call || g.Block.size() >= 8) {
        Click(g, "button2");
    } else {
        Click(g, "button1");
    }
    ConfirmIf(g, state::ConfirmTurn);
}

// The human's bid: the sun the bidding rule chose when it beats the high bid, else pass; a
// voluntary caller whom everybody passed bids its lowest face-up sun.
void PlayBid(Game& g) {
    const int chosen = g.Bid(1);
    int slot = 0;
    if (chosen > HighBid(g)) {
        slot = SunSlotOf(g, 1, chosen);
    } else if (HumanMustBid(g)) {
        for (int s = 1; s <= 4 && slot == 0; ++s) {
            if (g.Suns(s, 1) > 0) slot = s;
        }
    }
    if (slot != 0) {
        DblClickControl(g, "SunNumbers", slot);
    } else {
        Click(g, "button1");
    }
    ConfirmIf(g, state::ConfirmBid);
}

// The human's discards, picked by the computer winners' rules.
void PlayDiscards(Game& g) {
    const auto civOrder = UnrestOrder(g);
    const auto monOrder = QuakeOrder(g);
    while (g.DiscardList(0) < 8 && (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0)) {
        const int t =
            g.DiscardsOwed(1) > 0 ? UnrestPick(g, 1, civOrder) : QuakePick(g, 1, monOrder);
        const int before = g.DiscardList(0);
        if (t != 0) DblClickControl(g, "tile", t);
        if (g.DiscardList(0) == before) break;
    }
    Click(g, "confirm");
}

}  // namespace

bool AutoplayStep(Game& g) {
    switch (g.GameState) {
        case state::Turn:
            PlayTurn(g);
            break;
        case state::ConfirmTurn:
        case state::ConfirmBid:
            Click(g, "confirm");
            break;
        case state::Auction:
            PlayBid(g);
            break;
        case state::AfterDraw:
        case state::AuctionOver:
        case state::ComputerGod:
        case state::EpochOver:
            Click(g, "continue");
            break;
        case state::GodPick:
        case state::ConfirmGod:
            Click(g, "button1");
            break;
        case state::Discard:
            PlayDiscards(g);
            break;
        case state::AfterGod:
            Click(g, "button1");
            Click(g, "confirm");
            break;
        default:
            return false;  // over (13) or no game running
    }
    return true;
}

bool AutoplayGame(Game& g, long maxSteps) {
    for (long step = 0; step < maxSteps; ++step) {
        if (!AutoplayStep(g)) return g.GameState == state::GameOver;
    }
    return false;
}

bool Autoplay(Game& g) {
    return AutoplayGame(g);
}

}  // namespace ujo
