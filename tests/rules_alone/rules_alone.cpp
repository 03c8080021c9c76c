// Plays whole games of the rules alone: seat 1 through the human's controls, the others by a seat
// that draws until the block is full and never bids. Every game must reach its end with the
// game's invariants holding after every step.
#include <cstdio>
#include <optional>
#include <vector>

#include "game/draw.h"
#include "game/invariants.h"
#include "game/record.h"
#include "game/rules.h"
#include "game/states.h"

namespace {

using namespace ujo;

class DrawingSeats : public Seats {
  public:
    void LoadTables(Game&, int) const override {}
    void ValueAuction(Game&) const override {}
    void OpeningBids(Game&) const override {}
    void TakeTurn(Game& g) const override {
        g.VoluntaryCall = kFalse;
        if (g.Block.size() >= 8 || LayDrawnTile(g, g.Rnd.Draw(static_cast<int>(g.Bag.size()), 1))) {
            StartAuctionBefore(g, g.CurPlayer);
        }
    }
    std::optional<std::vector<int>> WinnerDiscards(Game&, int, int, int) const override {
        return std::nullopt;
    }
    void Hint(Game&) const override {}
};

// One action of seat 1: draw (call on a full block), pass, give up the first tiles it holds.
void HumanStep(Game& g) {
    switch (g.GameState) {
        case state::Turn:
            ClickControl(g, g.Block.size() >= 8 ? "button2" : "button1");
            break;
        case state::Auction:
        case state::GodPick:
        case state::ConfirmGod:
        case state::AfterGod:
            ClickControl(g, "button1");
            break;
        case state::Discard:
            for (int t = 1; t <= 18 && (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0); ++t) {
                while (g.Tiles(t, 1) > 0 && (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0)) {
                    const int before = g.DiscardList(0);
                    DblClickControl(g, "tile", t);
                    if (g.DiscardList(0) == before) break;
                }
            }
            ClickControl(g, "confirm");
            break;
        case state::ConfirmTurn:
        case state::ConfirmBid:
            ClickControl(g, "confirm");
            break;
        default:
            ClickControl(g, "continue");
    }
}

bool PlayGame(int players, std::uint64_t seed) {
    QuietPorts ports;
    DrawingSeats seats;
    Game g;
    g.ports = &ports;
    g.seats = &seats;
    StartUp(g, nullptr, seed);
    StartGame(g, players);
    for (int step = 0; step < 20000; ++step) {
        if (g.GameState == state::GameOver) return true;
        HumanStep(g);
        if (const auto problem = CheckGame(g)) {
            std::printf("%d players, seed %llu, step %d: %s\n", players,
                        static_cast<unsigned long long>(seed), step, problem->c_str());
            return false;
        }
    }
    std::printf("%d players, seed %llu: no end\n", players, static_cast<unsigned long long>(seed));
    return false;
}

}  // namespace

int main() {
    int failed = 0;
    for (int players = 3; players <= 5; ++players) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) failed += PlayGame(players, seed) ? 0 : 1;
    }
    std::printf("rules alone: %d of 12 games failed\n", failed);
    return failed == 0 ? 0 : 1;
}
