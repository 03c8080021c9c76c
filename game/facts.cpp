#include "game/facts.h"

#include <algorithm>
#include <cstdlib>

#include "game/states.h"

namespace ujo {

namespace {

int TopSun(const Game& g, int p) {
    int high = 0;
    for (int s = 1; s <= 4; ++s) high = std::max(high, std::abs(static_cast<int>(g.Suns(s, p))));
    return high;
}

// Whether player p's bid is marked on the board: the players after the caller whose bids stood
// when they were made, the human's confirmed bid, and once the auction is settled the players up
// to the caller who raised the bid in turn (the order the settlement marks them in).
bool BidMarked(const Game& g, int p) {
    if (!state::InAuction(g.GameState) || p < 1 || p > g.NumPlayers || g.Bid(p) <= 0) return false;
    if (p > g.CurPlayer) return true;
    if (g.GameState != state::AuctionOver) return false;
    if (p == 1) return true;  // a pass leaves Bid(1) at 0
    int e = HighBidder(g);
    if (g.Bid(1) > g.Bid(e)) e = 1;
    for (int q = 2; q <= g.CurPlayer; ++q) {
        if (g.Bid(q) > g.Bid(e)) {
            e = q;
            if (q == p) return true;
        }
    }
    return false;
}

}  // namespace

int HighBidder(const Game& g) {
    int high = 0;
    for (int p = g.CurPlayer + 1; p <= g.NumPlayers; ++p) {
        if (g.Bid(p) > 0 && (high == 0 || g.Bid(p) > g.Bid(high))) high = p;
    }
    return high;
}

int HighBid(const Game& g) {
    const int p = HighBidder(g);
    return p == 0 ? 0 : g.Bid(p);
}

bool HumanMustBid(const Game& g) {
    return g.CurPlayer == 1 && g.VoluntaryCall != kFalse && HighBidder(g) == 0;
}

int BlockSlotOf(const Game& g, int type) {
    const std::size_t at = g.Block.find(LetterOfType(type));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int SunSlotOf(const Game& g, int player, int sun) {
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, player) == sun) return s;
    }
    return 0;
}

int Leader(const Game& g) {
    int winner = 1;
    for (int p = 2; p <= g.NumPlayers; ++p) {
        if (g.Score(p) > g.Score(winner) ||
            (g.Score(p) == g.Score(winner) && TopSun(g, p) > TopSun(g, winner))) {
            winner = p;
        }
    }
    return winner;
}

int Winner(const Game& g) {
    return g.GameState == state::GameOver ? Leader(g) : 0;
}

int TurnHolder(const Game& g) {
    if (g.GameState == state::None || g.GameState == state::GameOver) return 0;
    return g.CurPlayer;
}

SunStanding SunStandingOf(const Game& g, int player, int slot) {
    const int v = g.Suns(slot, player);
    if (v == 0) return SunStanding::Empty;
    if (v < 0) return SunStanding::FaceDown;
    return BidMarked(g, player) && g.Bid(player) == v ? SunStanding::Bid : SunStanding::FaceUp;
}

}  // namespace ujo
