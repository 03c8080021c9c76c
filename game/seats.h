// What the rules ask of the computer players, as Ports is what they ask of the front end: their
// tables, their valuations and bids, their turns and discards, and the hint. The rules call these
// at the points where the game hands over to a computer player and never see how it decides; ai/
// answers them (ComputerPlayers), and a game of the rules alone can answer them with a seat of
// its own.
#pragma once

#include <optional>
#include <vector>

namespace ujo {

struct Game;

class Seats {
  public:
    virtual ~Seats() = default;

    // Puts the valuation tables of a player count (3..5) into the record.
    virtual void LoadTables(Game& g, int players) const = 0;
    // The valuations an auction opened by the human (his drawn tile or his call) is bid on.
    virtual void ValueAuction(Game& g) const = 0;
    // The auction's opening bids, seats 1..N into g.Bid: each computer player's bid, and for seat
    // 1 the standing bid the rules keep for the human (it takes part in the shading).
    virtual void OpeningBids(Game& g) const = 0;
    // The turn of computer player g.CurPlayer, carried on to the engine's next step.
    virtual void TakeTurn(Game& g) const = 0;
    // In the taking of a lot that computer player `winner` won, with `civ` civilization tiles and
    // then `mon` monuments owed: the tiles it gives up, in order, when it chooses them itself;
    // nullopt leaves the choice to the rules.
    virtual std::optional<std::vector<int>> WinnerDiscards(Game& g, int winner, int civ,
                                                           int mon) const = 0;
    // The hint for the human on his turn or in an auction.
    virtual void Hint(Game& g) const = 0;
};

}  // namespace ujo
