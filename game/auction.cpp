// The auction: the computer players' bids decided at once, the human's bid, and the settlement.
#include "game/display.h"
#include "game/facts.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// Lets the top bidder bid the lowest of its suns in slots 1..3 that still beats the runner-up.
void Shade(Game& g, int top, int runnerUp) {
    for (int s = 3; s >= 1; --s) {
        if (g.Suns(s, top) > g.Bid(runnerUp)) g.Bid(top) = g.Suns(s, top);
    }
}

// Keeps the two highest bidders: on equal bids the one seen first ranks higher.
void TopTwo(const Game& g, int p, int& first, int& second) {
    if (g.Bid(p) > g.Bid(first)) {
        second = first;
        first = p;
    } else if (g.Bid(p) > g.Bid(second)) {
        second = p;
    }
}

}  // namespace

int UjoAdd(Game&, int) {
    return 0;
}

void StartAuctionBefore(Game& g, int /*WhichTurn*/) {
    g.seats->OpeningBids(g);
    LogComputerBids(g);
    OpenAuction(g);
}

void OpenAuction(Game& g) {
    const int n = g.NumPlayers;
    int a = 0, b = 0;
    for (int p = 1; p <= n; ++p) TopTwo(g, p, a, b);
    if (a > g.CurPlayer) Shade(g, a, b);

    int high = 0;
    for (int p = g.CurPlayer + 1; p <= n; ++p) {
        if (g.Bid(p) > g.Bid(high)) {
            high = p;
            MarkBidRed(g, p);
        } else {
            g.Bid(p) = 0;
        }
    }

    if (g.Suns(4, 1) <= 0) {
        EndAuction(g);
        return;
    }
    if (g.CurPlayer < n && high == 0) {
        bool anyLeft = false;
        for (int p = g.CurPlayer + 1; p <= n; ++p) anyLeft = anyLeft || g.Suns(4, p) > 0;
        if (anyLeft) SetStatus(g, g.board.status.caption + "  So far, everyone has passed.");
    }
    g.GameState = state::Auction;
    SetGameState(g);
}

void ClickSun(Game& g, int Index) {
    if (Index < 1 || Index > 4) return;
    if (g.GameState != state::Auction && g.GameState != state::ConfirmBid) return;
    Board& b = g.board;
    const int sun = g.Suns(Index, 1);
    if (sun <= 0) {
        g.ports->MessageBox("You cannot bid that sun until the next epoch.", kTitle, false);
        return;
    }
    // Before a choice the label beside the block shows the bid to beat; after one, the human's own
    // choice, and the bid to beat is still the highest bid of the players before him.
    const int bar = HighBid(g);
    if (sun > bar) {
        b.SunNumbers(0).caption = NumText(sun);
        SetPendingChoice(g, Choice::Bid, sun);
        g.GameState = state::ConfirmBid;
        SetGameState(g);
    } else {
        g.ports->MessageBox("You must bid higher than " + NumText(bar) + " or pass.", kTitle,
                            false);
    }
}

void EndAuction(Game& g) {
    const int n = g.NumPlayers;
    int h1 = 0, h2 = 0;
    for (int p = g.CurPlayer + 1; p <= n; ++p) TopTwo(g, p, h1, h2);

    int e = 0, r = 0;
    if (g.Bid(h1) >= g.Bid(1)) {
        e = h1;
        r = g.Bid(h2) < g.Bid(1) ? 1 : h2;
    } else {
        e = 1;
        r = h1;
    }

    if (g.CurPlayer != 1) {
        int top = e;
        for (int p = 2; p <= g.CurPlayer; ++p) TopTwo(g, p, top, r);
        // A voluntary caller whom everybody passed must take the lot with a sun of its own.
        if (top == 0 && g.VoluntaryCall == kTrue) {
            top = g.CurPlayer;
            g.Bid(top) = g.Suns(4, top);
        }
        if (top != e) Shade(g, top, r);
        for (int p = 2; p <= g.CurPlayer; ++p) {
            if (g.Bid(p) > g.Bid(e)) {
                e = p;
                MarkBidRed(g, p);
            }
        }
    }

    g.Winner = static_cast<int16>(e);
    if (e != 0) {
        if (!HumanDiscardPath(g)) {
            g.GameState = state::AuctionOver;
            if (!g.quietTexts) {
                SetStatus(g, g.PlayerName(e) + " won the auction with the" + Str(g.Bid(e)) + ".");
            }
        }
    } else {
        g.GameState = state::AuctionOver;
        if (g.Suns(4, 1) <= 0) {
            SetStatus(g, g.board.status.caption + "  Everyone declined the set.");
        } else {
            SetStatus(g, "Everyone declined the set.");
        }
    }
    SetGameState(g);
}

}  // namespace ujo
