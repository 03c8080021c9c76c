#include "ai/game_log.h"

#include <algorithm>

#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// The replayed log's entry the game reaches next, when it is of `seat` at `point`.
const LogEntry* NextLogged(Game& g, std::size_t ahead, int seat, DecisionPoint point) {
    const GameLog* source = g.log.replaying;
    if (!source) return nullptr;
    const std::size_t at = g.log.entries.size() + ahead;
    if (at >= source->entries.size() || source->entries[at].seat != seat ||
        source->entries[at].point != static_cast<std::uint8_t>(point) ||
        source->entries[at].random != g.Rnd.State()) {
        g.log.diverged = true;
        return nullptr;
    }
    return &source->entries[at];
}

// The human's logged decision, applied as his clicks would. His discards are applied pick by
// pick, as picked: a confirm with fewer picks than owed is his to make too.
bool ApplyLoggedHuman(Game& g, const LogEntry& e) {
    g.Rnd.SetState(e.random);
    const Decision d = DecisionOf(e);
    if (g.GameState != state::Discard) return ApplyHumanDecision(g, d);
    for (int i = 0; i < d.discardCount; ++i) {
        // A pick the rules pass over (a tile he does not have, one not owed) was never made.
        const int picked = g.DiscardList(0);
        DiscardPick(g, d.discards[static_cast<std::size_t>(i)]);
        if (g.DiscardList(0) == picked) return false;
    }
    ConfirmDiscards(g);
    return true;
}

// One step of a replay towards entry `next`: the human's decision, or a Continue.
std::optional<std::string> ReplayStep(Game& g, const LogEntry& next) {
    SetEasyMode(g, next.easy);
    if (state::WaitsForHuman(g.GameState)) {
        if (next.point != static_cast<std::uint8_t>(DecisionPoint::Human) ||
            !ApplyLoggedHuman(g, next))
            return "the game does not follow its log";
    } else if (state::WaitsForContinue(g.GameState)) {
        continue_Click(g);
    } else if (g.GameState == state::GodPick || g.GameState == state::ConfirmGod) {
        button1_Click(g);
    } else {
        return "the log goes on past the game's end";
    }
    if (g.log.diverged) return "the game does not follow its log";
    return std::nullopt;
}

std::optional<std::string> ReplayEntries(Game& g, const GameLog& log, std::size_t count,
                                         bool onToHuman) {
    for (long steps = 0; g.log.entries.size() < count; ++steps) {
        if (steps > 100000) return "the game does not follow its log";
        if (auto problem = ReplayStep(g, log.entries[g.log.entries.size()])) return problem;
    }
    const bool humanNext =
        onToHuman && (count >= log.entries.size() ||
                      log.entries[count].point == static_cast<std::uint8_t>(DecisionPoint::Human));
    for (long steps = 0; humanNext && state::WaitsForContinue(g.GameState); ++steps) {
        if (steps > 1000) return "the game does not follow its log";
        continue_Click(g);
        if (g.log.diverged || g.log.entries.size() > count)
            return "the game does not follow its log";
    }
    return std::nullopt;
}

}  // namespace

std::optional<Decision> LoggedComputerDecision(Game& g, DecisionPoint point, int seat,
                                               const std::function<bool(const Decision&)>& legal) {
    if (g.inRollout || !g.log.replaying) return std::nullopt;
    // The opening bids are logged together in seat order and read before any is appended.
    const std::size_t ahead =
        point == DecisionPoint::ComputerBid ? static_cast<std::size_t>(seat - 1) : 0;
    if (point == DecisionPoint::ComputerDiscard) {
        const GameLog& source = *g.log.replaying;
        const std::size_t at = g.log.entries.size();
        if (at >= source.entries.size() ||
            source.entries[at].point != static_cast<std::uint8_t>(DecisionPoint::ComputerDiscard))
            return std::nullopt;
    }
    const LogEntry* e = NextLogged(g, ahead, seat, point);
    if (!e) return std::nullopt;
    const Decision d = DecisionOf(*e);
    if (!legal(d)) {
        g.log.diverged = true;
        return std::nullopt;
    }
    return d;
}

namespace {

std::optional<std::string> Replay(Game& g, const GameLog& log, std::size_t count, bool onToHuman) {
    if (!log.valid) return kNoLogText;
    if (log.start.players < 3 || log.start.players > 5) return "the log's player count is wrong";
    count = std::min(count, log.entries.size());
    SetEasyMode(g, log.start.easy);
    g.expertOpponents = log.start.expert;
    for (int p = 1; p <= 5; ++p) g.PlayerName(p) = log.start.names[static_cast<std::size_t>(p)];
    g.board.pName(1).caption = g.PlayerName(1);
    g.Rnd.SetState(log.start.random);
    g.CurPlayer = 0;  // no game of its own to end
    g.log = GameLog{};
    g.log.replaying = &log;
    StartGame(g, log.start.players);
    auto problem = ReplayEntries(g, log, count, onToHuman);
    g.log.replaying = nullptr;
    return problem;
}

}  // namespace

std::optional<std::string> ReplayGame(Game& g, const GameLog& log, std::size_t count) {
    return Replay(g, log, count, true);
}

std::optional<std::string> ReplayWholeLog(Game& g, const GameLog& log) {
    return Replay(g, log, log.entries.size(), false);
}

}  // namespace ujo
