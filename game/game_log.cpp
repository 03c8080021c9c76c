// Keeping the game log as the game goes: each decision with the generator's state it was taken
// in, numbered by the turn of the epoch it belongs to.
#include "game/game_log.h"

#include <algorithm>

#include "game/record.h"
#include "game/rules.h"

namespace ujo {

namespace {

LogEntry EntryOf(const Game& g, int seat, DecisionPoint point, const Decision& d) {
    LogEntry e;
    e.random = g.Rnd.State();
    e.seat = static_cast<std::int8_t>(seat);
    e.point = static_cast<std::uint8_t>(point);
    e.kind = static_cast<std::uint8_t>(d.kind);
    e.type = static_cast<std::int8_t>(d.type);
    e.sun = static_cast<std::int16_t>(d.sun);
    e.discardCount = static_cast<std::int8_t>(d.discardCount);
    e.discards = d.discards;
    e.epoch = g.Epoch;
    e.easy = g.EasyModeOn();
    return e;
}

// Numbers the turns of an epoch: a turn action of another seat, or after a turn that ended,
// begins the next turn.
void Append(Game& g, LogEntry e, bool turnAction, bool endsTurn) {
    // A new epoch resets the numbering and marks the turn ended, so its first turn action gets
    // turn 1. Example: the human draws (turn 1, ended), seat 2 takes its turn (turn 2), and the
    // bids that follow are not turn actions, so they stay in turn 2.
    GameLog& log = g.log;
    // EntryOf leaves e.turn unset; it is filled in here, from the log's running numbering.
    if (e.epoch != log.epoch) {
        log.epoch = e.epoch;
        log.turn = 0;
        log.turnEnded = true;
    }
    if (turnAction && (log.turnEnded || log.turnSeat != e.seat)) {
        ++log.turn;
        log.turnSeat = e.seat;
        log.turnEnded = false;
    }
    if (endsTurn) log.turnEnded = true;
    e.turn = log.turn;
    log.entries.push_back(e);
    // Each appended decision offers a take-back, even one that is not the human's.
    EnableTakeBack(g);
}

// A decision the human makes himself, not one a replay or Redo makes again, ends what Redo offers.
void DropRedo(Game& g) {
    if (!g.log.replaying) g.log.redo.clear();
}

}  // namespace

Decision DecisionOf(const LogEntry& e) {
    Decision d;
    d.kind = static_cast<DecisionKind>(e.kind);
    d.type = e.type;
    d.sun = e.sun;
    d.discardCount = e.discardCount;
    d.discards = e.discards;
    return d;
}

void LogGameStart(Game& g) {
    // While g.inRollout is set, nothing touches the log, so searches never disturb it.
    if (g.inRollout) return;
    // The replay pointer survives the reset, because a replay starts its game through here and
    // keeps feeding decisions from that log.
    const GameLog* replaying = g.log.replaying;
    g.log = GameLog{};
    g.log.replaying = replaying;
    g.log.valid = true;
    GameLogStart& s = g.log.start;
    s.random = g.Rnd.State();
    s.players = g.NumPlayers;
    s.easy = g.EasyModeOn();
    s.expert = g.expertOpponents;
    // All five names are kept, whatever the player count.
    for (int p = 1; p <= 5; ++p) s.names[static_cast<std::size_t>(p)] = g.PlayerName(p);
}

void LogHumanDecision(Game& g, const Decision& d, bool turnAction) {
    if (g.inRollout || g.quietLog || !g.log.valid) return;
    // A God exchange is a turn action that leaves the turn open, so the pass or further exchange
    // that follows is numbered in the same turn.
    const bool endsTurn = turnAction && d.kind != DecisionKind::GodExchange;
    DropRedo(g);
    Append(g, EntryOf(g, 1, DecisionPoint::Human, d), turnAction, endsTurn);
}

void LogHumanDiscards(Game& g) {
    if (g.inRollout || g.quietLog || !g.log.valid) return;
    Decision d;
    d.kind = DecisionKind::Discard;
    // DiscardList(0) holds the number of picks, clamped to the eight slots of discards; the picks
    // themselves sit from index 1.
    d.discardCount = std::clamp<int>(g.DiscardList(0), 0, 8);
    for (int i = 0; i < d.discardCount; ++i)
        d.discards[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(g.DiscardList(i + 1));
    DropRedo(g);
    Append(g, EntryOf(g, 1, DecisionPoint::Human, d), false, false);
}

void LogComputerTurn(Game& g, int me, const Decision& d) {
    if (g.inRollout || g.quietLog || !g.log.valid) return;
    // A computer turn always both begins and ends a turn.
    Append(g, EntryOf(g, me, DecisionPoint::ComputerTurn, d), true, true);
}

void LogComputerDiscards(Game& g, int seat, const Decision& d) {
    if (g.inRollout || g.quietLog || !g.log.valid) return;
    Append(g, EntryOf(g, seat, DecisionPoint::ComputerDiscard, d), false, false);
}

void LogComputerBids(Game& g) {
    if (g.inRollout || g.quietLog || !g.log.valid) return;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        Decision d;
        // A seat with no bid is logged as a Pass with sun 0, so every seat gets one entry.
        d.kind = g.Bid(p) > 0 ? DecisionKind::Bid : DecisionKind::Pass;
        d.sun = g.Bid(p) > 0 ? g.Bid(p) : 0;
        Append(g, EntryOf(g, p, DecisionPoint::ComputerBid, d), false, false);
    }
}

// Indices are kept rather than copies, so a reviewer can step to each human decision and to the
// entries around it.
std::vector<std::size_t> HumanDecisionIndices(const GameLog& log) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < log.entries.size(); ++i) {
        if (log.entries[i].point == static_cast<std::uint8_t>(DecisionPoint::Human))
            out.push_back(i);
    }
    return out;
}

}  // namespace ujo
