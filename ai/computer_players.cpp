#include "ai/computer_players.h"

#include "ai/ai.h"
#include "ai/expert.h"
#include "ai/valuation.h"

namespace ujo {

void ComputerPlayers::LoadTables(Game& g, int players) const {
    LoadPlayerNet(g, players);
}

void ComputerPlayers::ValueAuction(Game& g) const {
    ValuationSnapshot(g, kAuctionPrecompute);
}

// Each seat's rule bid is a face-up sun that costs it less than the lot is worth to it (the last
// such in its slots), on its valuation tables, levelled towards the leader outside Easy Mode; the
// log or the search may then replace a computer player's bid.
void ComputerPlayers::OpeningBids(Game& g) const {
    const int n = g.NumPlayers;
    if (!g.EasyModeOn()) LevelLotValues(g);

    for (int p = 1; p <= n; ++p) {
        for (int s = 1; s <= 4; ++s) {
            const int v = g.Suns(s, p);
            if (v >= 1 && g.LotValue(p) != 0 && SunCost(g, p, v) < g.LotValue(p)) {
                g.Bid(p) = static_cast<int16>(v);
            }
        }
    }
    LoggedOrSearchedBids(g);
}

void ComputerPlayers::TakeTurn(Game& g) const {
    ComputerTakeTurn(g);
}

std::optional<std::vector<int>> ComputerPlayers::WinnerDiscards(Game& g, int winner, int civ,
                                                                int mon) const {
    return ExpertDiscards(g, winner, civ, mon);
}

void ComputerPlayers::Hint(Game& g) const {
    hint_Click(g);
}

const ComputerPlayers& BuiltInPlayers() {
    static const ComputerPlayers players;
    return players;
}

}  // namespace ujo
