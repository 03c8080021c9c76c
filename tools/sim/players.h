// The players of a tournament: reference players and weight sets, how each sits in seat 1 (through
// the human's controls) or in a computer seat (as that seat's valuation source), and one game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/decision.h"
#include "ai/expert.h"
#include "ai/search.h"
#include "ai/seat_source.h"
#include "ai/weight_set.h"
#include "game/record.h"

namespace ujo::sim {

// How a player acts in seat 1.
enum class SeatOnePlay {
    Autoplay,  // the automatic player, valuing with the player's source
    Random,    // random legal choices
    Search,    // the automatic player, with rollouts at close decisions
};

struct PlayerSpec {
    std::string name;  // as given: builtin, A, R, C, H, M, expert, tables:DIR, expert:DIR
    SeatOnePlay seatOne = SeatOnePlay::Autoplay;
    bool computerSeats = true;   // can value in a computer seat (every player but M)
    bool prefersSeatOne = true;  // without duplicate deals: seat 1 (A, R, H, M) or a computer seat
    bool builtin = false;        // values with the game's loaded tables
    std::shared_ptr<const WeightSet> weights;  // tables:DIR, expert:DIR and C
    SeatSource source;
    std::string note;  // how the player was made (C's fitted constants)

    // The valuation source of this player's seat; null for the game's own tables.
    const SeatSource* Source() const {
        return builtin && !source.easy && !source.search ? nullptr : &source;
    }
};

// A player from its command-line name for a player count; nullopt with `error` set when the name
// is unknown or its tables cannot be read.
std::optional<PlayerSpec> ParsePlayer(const std::string& text, int players, std::string& error);

// A player valuing with a weight set held in memory, named `name` in results.
PlayerSpec TablesPlayer(const std::string& name, WeightSet weights);

// The constant networks C for a player count: every weight 0 except the two output biases, set so
// that the networks' outputs equal the mean outputs the built-in tables give in `games` games of
// the built-in field (lot worths of lots the empty-lot rule leaves alone; sun worths by epoch
// net), written to and read back from the table format.
PlayerSpec MakeConstantPlayer(int players, int games = 200, std::uint64_t seed = 20260101);

struct PlayOptions {
    int rollouts = 32;         // M: rollouts per option
    double closeMargin = 2.0;  // M: a decision is close when a worth and a cost differ by less
    bool searchTurns = true;   // M: searches close turns (draw or call)
    bool searchBids = true;    // M: searches close bids
    bool searchScore = false;  // M: scores options by its own final score, not its margin
    long maxSteps = 200000;    // seat-1 actions before a game counts as stuck
    int expertRollouts = kExpertRollouts;           // expert seats: rollouts per option
    double expertCloseMargin = kExpertCloseMargin;  // expert seats: the closeness threshold
};

// Who sits where: seat[p] for players 1..N.
struct Seating {
    std::array<const PlayerSpec*, 6> seat{};
};

struct GameOutcome {
    bool finished = false;
    int winner = 0;  // the game's winner
    std::array<int, 6> score{};
    int searches = 0;  // M: decisions scored by rollouts
};

// The options the search player M scores at the game's point, when seat 1 decides there and the
// decision is close by `closeMargin` (turns and bids as `o` says): the automatic player's own
// choice first, so that it wins ties. Fewer than two: the automatic player decides.
std::vector<Decision> SearchPlayerOptions(Game& g, const PlayOptions& o, double closeMargin);

// The search budget of a searching seat 1 (the expert's or M's), on the game's thread alone.
SearchBudget SeatOneBudget(const PlayOptions& o, bool expert);

// Plays one game: the deal of `seed` (seating, profiles, draw order), seat 1 played through the
// human's controls by its player, every other seat valued by its player's source.
GameOutcome PlayGame(int players, std::uint64_t seed, const Seating& seating,
                     const PlayOptions& options);

}  // namespace ujo::sim
