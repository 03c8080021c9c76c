// Keeping the game log as the game goes, and replaying a logged game: the human's decisions are
// applied where the game waits for them, the computer players' are taken from the log in place of
// deciding, so that a game of Expert Opponents replays without a search and whatever the clock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ai/decision.h"
#include "game/record.h"

namespace ujo {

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

// A logged decision is taken only where the seat could have made it (a God it holds, a sun it
// holds, tiles it has): a log from outside may name any. One it could not have made marks the
// replay diverged, as a mismatch does.
//
// While a log is replayed: the logged turn of computer player `me`, or nullopt when the game is
// not replaying (a mismatch marks the replay diverged and yields nullopt).
std::optional<Decision> LoggedComputerTurn(Game& g, int me);
// While a log is replayed: the logged discards of computer player `seat`, who owes `civ`
// civilization tiles and `mon` monuments, when they come next. Their absence is no mismatch: a
// game logged before they were logged gave them up by the rules.
std::optional<Decision> LoggedComputerDiscards(Game& g, int seat, int civ, int mon);
// While a log is replayed, puts the logged bids of seats 1..N into g.Bid and returns true.
bool TakeLoggedBids(Game& g);

// The human's decisions of a log: their indices into log.entries.
std::vector<std::size_t> HumanDecisionIndices(const GameLog& log);

// Starts the logged game on g (a record after start-up with its ports set) and replays the first
// `count` logged decisions; then, if the next is the human's (or none is left), goes on through
// the Continue steps to where the game waits for him or has ended. Returns the problem, if any:
// an unavailable log, or a game that does not follow it.
std::optional<std::string> ReplayGame(Game& g, const GameLog& log, std::size_t count);

// Starts the logged game on g as ReplayGame does and replays every logged decision, stopping right
// after the last: where the game stood when its log was last written, a Continue it left open
// still open.
std::optional<std::string> ReplayWholeLog(Game& g, const GameLog& log);

// The text a review shows for a game without a log.
inline constexpr const char* kNoLogText =
    "This game was saved by an earlier version of Ujo and cannot be reviewed.";

}  // namespace ujo
