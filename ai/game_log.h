// Replaying a logged game: the human's decisions are applied where the game waits for them, the
// computer players' are taken from the log in place of deciding, so that a game of Expert
// Opponents replays without a search and whatever the clock.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "ai/decision.h"
#include "game/game_log.h"
#include "game/record.h"

namespace ujo {

// While a log is replayed: the logged decision of `seat` at a computer player's point, or nullopt
// when the game is not replaying. A mismatch marks the replay diverged and yields nullopt, except
// that discards may be absent: a game logged before they were logged gave them up by the rules.
// The auction's opening bids are logged together, seats 1..N in order, so seat 1's standing bid
// is read at ComputerBid too. A logged decision is taken only where the seat could have made it
// (`legal`: a God it holds, a sun it holds, tiles it has), since a log from outside may name any;
// one it could not have made marks the replay diverged, as a mismatch does.
std::optional<Decision> LoggedComputerDecision(Game& g, DecisionPoint point, int seat,
                                               const std::function<bool(const Decision&)>& legal);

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
