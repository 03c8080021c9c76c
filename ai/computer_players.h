// The game's computer players behind the rules' seat interface: the built-in tables and their
// rules, Expert Opponents' search where the game asks for it, and the game log's replay in place
// of deciding. A tool that values some seats another way or searches with other settings makes
// its own ComputerPlayers and puts it in the record in place of the built-in one.
#pragma once

#include <optional>
#include <vector>

#include "game/record.h"
#include "game/seats.h"

namespace ujo {

class SeatSources;
struct ExpertSettings;

class ComputerPlayers : public Seats {
  public:
    explicit ComputerPlayers(const SeatSources* sources = nullptr,
                             const ExpertSettings* expert = nullptr)
        : sources(sources), expert(expert) {}

    // Another valuation source per seat (tools only); null means the game's loaded tables.
    const SeatSources* sources = nullptr;
    // The settings of the searches (tools and the window); null means the game's own.
    const ExpertSettings* expert = nullptr;

    void LoadTables(Game& g, int players) const override;
    void ValueAuction(Game& g) const override;
    void OpeningBids(Game& g) const override;
    void TakeTurn(Game& g) const override;
    std::optional<std::vector<int>> WinnerDiscards(Game& g, int winner, int civ,
                                                   int mon) const override;
    void Hint(Game& g) const override;
};

// The game's own computer players: the loaded tables, the game's search settings.
const ComputerPlayers& BuiltInPlayers();

// The computer players of a record. Every seat interface that ai/ code runs under is a
// ComputerPlayers; a record with none yet counts as the built-in players.
inline const ComputerPlayers& PlayersOf(const Game& g) {
    return g.seats ? static_cast<const ComputerPlayers&>(*g.seats) : BuiltInPlayers();
}

// A tool's other valuation sources of a record, or null.
inline const SeatSources* SourcesOf(const Game& g) {
    return g.seats ? static_cast<const ComputerPlayers*>(g.seats)->sources : nullptr;
}

}  // namespace ujo
