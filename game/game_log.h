// The game log: how a game began and every decision of every seat in order, kept as the game goes,
// so that a finished or saved game can be replayed exactly (a computer player's search depends on
// the clock) and reviewed decision by decision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/decision.h"

namespace ujo {

// The decision point of the human's own decisions, as the log keeps it.
inline constexpr std::uint8_t kHumanDecisionPoint = static_cast<std::uint8_t>(DecisionPoint::Human);

// One decision as the log keeps it: the fields of a Decision in small numbers.
struct LogEntry {
    // The generator's state as the decision was taken: the human may ask for hints, whose
    // valuations draw from it, between one decision and the next.
    std::uint64_t random = 0;
    std::int8_t seat = 0;
    std::uint8_t point = 0;  // DecisionPoint
    std::uint8_t kind = 0;   // DecisionKind
    std::int8_t type = 0;
    std::int16_t sun = 0;
    std::int8_t discardCount = 0;
    std::array<std::int8_t, 8> discards{};
    std::int16_t epoch = 0;
    std::int16_t turn = 0;  // the turn of the epoch, from 1, that the decision belongs to
    bool easy = false;      // Easy Mode as it stood (it can be switched during a game)

    bool operator==(const LogEntry&) const = default;
};

struct GameLogStart {
    std::uint64_t random = 0;  // the generator's state as the game started
    int players = 0;
    bool easy = false;
    bool expert = false;
    std::array<std::string, 6> names{};  // names[1..5]

    bool operator==(const GameLogStart&) const = default;
};

struct GameLog {
    bool valid = false;  // false for a game whose start was not seen (an old save)
    GameLogStart start;
    std::vector<LogEntry> entries;
    // The turn numbering: the epoch of the last entry, its turn, and whether that turn has ended.
    std::int16_t epoch = 0;
    std::int16_t turn = 0;
    bool turnEnded = true;
    std::int8_t turnSeat = 0;
    bool diverged = false;  // a replay met a decision the log does not hold
    // How often the human took a decision back in this game: a game won that way is not won
    // alone, and its kept file and the statistics say so.
    int takenBack = 0;
    // After a take-back: the decisions as they stood before it, which Redo makes again; emptied
    // by a decision of the human's own.
    std::vector<LogEntry> redo;
    // Set while a game is replayed: the log being replayed, whose computer decisions are taken in
    // place of deciding. Not owned.
    const GameLog* replaying = nullptr;

    bool operator==(const GameLog&) const = default;
};

struct Game;

Decision DecisionOf(const LogEntry& e);

// A new game starts: the log restarts with the options that change play.
void LogGameStart(Game& g);

// The human's decision where the rules carry it out; `turnAction` for a draw, a call, a God
// exchange or the pass after one (not a bid or the discards).
void LogHumanDecision(Game& g, const Decision& d, bool turnAction);
// The human's discards as he confirms them, with the picks made so far.
void LogHumanDiscards(Game& g);
// A computer player's turn as it is carried out.
void LogComputerTurn(Game& g, int me, const Decision& d);
// The tiles a searching computer player gives up in the taking of a lot it won.
void LogComputerDiscards(Game& g, int seat, const Decision& d);
// The auction's bids as the rules and the searches leave them, before the top bidder shades, seats
// 1..N in order. Seat 1's is the rules' own standing bid for the human, not his decision: it takes
// part in the shading, and rests on his valuation tables, which a hint he asked for has redone.
void LogComputerBids(Game& g);

// The human's decisions of a log: their indices into log.entries.
std::vector<std::size_t> HumanDecisionIndices(const GameLog& log);

}  // namespace ujo
