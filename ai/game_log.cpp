#include "ai/game_log.h"

#include <algorithm>

#include "game/facts.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

static_assert(kHumanDecisionPoint == static_cast<std::uint8_t>(DecisionPoint::Human));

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
    GameLog& log = g.log;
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
    EnableTakeBack(g);
}

// A decision the human makes himself, not one a replay or Redo makes again, ends what Redo offers.
void DropRedo(Game& g) {
    if (!g.log.replaying) g.log.redo.clear();
}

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

bool WaitsForHuman(int state) {
    switch (state) {
        case state::Turn:
        case state::ConfirmTurn:
        case state::Auction:
        case state::ConfirmBid:
        case state::Discard:
        case state::AfterGod:
            return true;
        default:
            return false;
    }
}

bool WaitsForContinue(int state) {
    return state == state::AfterDraw || state == state::AuctionOver ||
           state == state::ComputerGod || state == state::EpochOver;
}

void SetEasyMode(Game& g, bool easy) {
    g.board.menu.EasyMode.checked = easy;
    g.Difficulty = DifficultyFor(easy);
}

// The human's logged decision, applied as his clicks would. His discards are applied pick by
// pick, as picked: a confirm with fewer picks than owed is his to make too.
bool ApplyLoggedHuman(Game& g, const LogEntry& e) {
    g.Rnd.SetState(e.random);
    const Decision d = DecisionOf(e);
    if (g.GameState != state::Discard) return ApplyHumanDecision(g, d);
    for (int i = 0; i < d.discardCount; ++i)
        DiscardPick(g, d.discards[static_cast<std::size_t>(i)]);
    ConfirmDiscards(g);
    return true;
}

// One step of a replay towards entry `next`: the human's decision, or a Continue.
std::optional<std::string> ReplayStep(Game& g, const LogEntry& next) {
    SetEasyMode(g, next.easy);
    if (WaitsForHuman(g.GameState)) {
        if (next.point != static_cast<std::uint8_t>(DecisionPoint::Human) ||
            !ApplyLoggedHuman(g, next))
            return "the game does not follow its log";
    } else if (WaitsForContinue(g.GameState)) {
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
    for (long steps = 0; humanNext && WaitsForContinue(g.GameState); ++steps) {
        if (steps > 1000) return "the game does not follow its log";
        continue_Click(g);
        if (g.log.diverged || g.log.entries.size() > count)
            return "the game does not follow its log";
    }
    return std::nullopt;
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
    if (g.inRollout) return;
    const GameLog* replaying = g.log.replaying;
    g.log = GameLog{};
    g.log.replaying = replaying;
    g.log.valid = true;
    GameLogStart& s = g.log.start;
    s.random = g.Rnd.State();
    s.players = g.NumPlayers;
    s.easy = g.EasyModeOn();
    s.expert = g.expertOpponents;
    for (int p = 1; p <= 5; ++p) s.names[static_cast<std::size_t>(p)] = g.PlayerName(p);
}

void LogHumanDecision(Game& g, const Decision& d, bool turnAction) {
    if (g.inRollout || !g.log.valid) return;
    const bool endsTurn = turnAction && d.kind != DecisionKind::GodExchange;
    DropRedo(g);
    Append(g, EntryOf(g, 1, DecisionPoint::Human, d), turnAction, endsTurn);
}

void LogHumanDiscards(Game& g) {
    if (g.inRollout || !g.log.valid) return;
    Decision d;
    d.kind = DecisionKind::Discard;
    d.discardCount = std::clamp<int>(g.DiscardList(0), 0, 8);
    for (int i = 0; i < d.discardCount; ++i)
        d.discards[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(g.DiscardList(i + 1));
    DropRedo(g);
    Append(g, EntryOf(g, 1, DecisionPoint::Human, d), false, false);
}

void LogComputerTurn(Game& g, int me, const Decision& d) {
    if (g.inRollout || !g.log.valid) return;
    Append(g, EntryOf(g, me, DecisionPoint::ComputerTurn, d), true, true);
}

void LogComputerDiscards(Game& g, int seat, const Decision& d) {
    if (g.inRollout || !g.log.valid) return;
    Append(g, EntryOf(g, seat, DecisionPoint::ComputerDiscard, d), false, false);
}

void LogComputerBids(Game& g) {
    if (g.inRollout || !g.log.valid) return;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        Decision d;
        d.kind = g.Bid(p) > 0 ? DecisionKind::Bid : DecisionKind::Pass;
        d.sun = g.Bid(p) > 0 ? g.Bid(p) : 0;
        Append(g, EntryOf(g, p, DecisionPoint::ComputerBid, d), false, false);
    }
}

std::optional<Decision> LoggedComputerTurn(Game& g, int me) {
    if (g.inRollout || !g.log.replaying) return std::nullopt;
    const LogEntry* e = NextLogged(g, 0, me, DecisionPoint::ComputerTurn);
    if (!e) return std::nullopt;
    return DecisionOf(*e);
}

std::optional<Decision> LoggedComputerDiscards(Game& g, int seat) {
    if (g.inRollout || !g.log.replaying) return std::nullopt;
    const GameLog& source = *g.log.replaying;
    const std::size_t at = g.log.entries.size();
    if (at >= source.entries.size() ||
        source.entries[at].point != static_cast<std::uint8_t>(DecisionPoint::ComputerDiscard))
        return std::nullopt;
    const LogEntry* e = NextLogged(g, 0, seat, DecisionPoint::ComputerDiscard);
    if (!e) return std::nullopt;
    return DecisionOf(*e);
}

bool TakeLoggedBids(Game& g) {
    if (g.inRollout || !g.log.replaying) return false;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        const LogEntry* e =
            NextLogged(g, static_cast<std::size_t>(p - 1), p, DecisionPoint::ComputerBid);
        if (!e) return true;
        g.Bid(p) = e->kind == static_cast<std::uint8_t>(DecisionKind::Bid) ? e->sun : 0;
    }
    return true;
}

std::vector<std::size_t> HumanDecisionIndices(const GameLog& log) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < log.entries.size(); ++i) {
        if (log.entries[i].point == static_cast<std::uint8_t>(DecisionPoint::Human))
            out.push_back(i);
    }
    return out;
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
