/*
 * Lists the legal choices at each decision point as Decision values in a fixed order, and plays a
 * human choice through the same click handlers the window uses. The human's choices depend on the
 * state the game waits in. A computer seat's choices are built from its own holdings, so
 * ComputerCouldMake can check a logged or searched choice before it is replayed. Discard sets are
 * kept in one order, civilization types first and each kind ascending, so sets built by
 * enumeration and by DiscardSet compare equal.
 */
#include "ai/decision.h"

#include <algorithm>

#include "ai/valuation.h"
#include "game/facts.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"
#include "game/tiles.h"

namespace ujo {

namespace {

Decision Make(DecisionKind kind, int type = 0, int sun = 0) {
    Decision d;
    d.kind = kind;
    d.type = type;
    d.sun = sun;
    return d;
}

// One decision per kind of tile on the block that `takes` accepts, in block order.
void AddGodExchanges(const Game& g, bool (*takes)(int), std::vector<Decision>& out) {
    // Records letters already offered, so a type lying on the block twice yields only one
    // exchange.
    std::string seen;
    for (char c : g.Block) {
        const int t = TypeOfLetter(c);
        if (seen.find(c) != std::string::npos || !takes(t)) continue;
        seen += c;
        out.push_back(Make(DecisionKind::GodExchange, t));
    }
}

bool HumanGodTakes(int type) {
    return type != kGod;
}

// A computer player's God rules only ever take a Flood or a tile the general rule allows.
bool ComputerGodTakes(int type) {
    return type == kFlood || GeneralGodCandidate(LetterOfType(type));
}

void AddTurnChoices(const Game& g, std::vector<Decision>& out) {
    // A full block of eight allows no draw, but calling is always open.
    if (g.Block.size() < 8) out.push_back(Make(DecisionKind::Draw));
    out.push_back(Make(DecisionKind::Call));
    if (g.Tiles(kGod, 1) > 0 && !g.Block.empty()) AddGodExchanges(g, HumanGodTakes, out);
}

void AddBids(const Game& g, std::vector<Decision>& out) {
    const int high = HighBid(g);
    // The human who called voluntarily must bid while no bid stands, so Pass is withheld.
    const bool mustBid = g.CurPlayer == 1 && g.VoluntaryCall != kFalse && high == 0;
    if (!mustBid) out.push_back(Make(DecisionKind::Pass));
    for (int s = 1; s <= 4; ++s) {
        const int v = g.Suns(s, 1);
        // Only suns above the standing high bid are offered. With a high bid of 7, suns 3 and 9
        // give just Bid 9.
        if (v > 0 && v > high) out.push_back(Make(DecisionKind::Bid, 0, v));
    }
}

// Every way to pick `civ` civilization tiles and then `mon` monuments from the player's holding,
// each set once (types in ascending order within a kind).
void AddDiscardSets(const Game& g, int player, int civ, int mon, std::vector<Decision>& out) {
    Decision d;
    d.kind = DecisionKind::Discard;
    std::array<int, kHeldTypes + 1> left{};
    for (int t = 1; t <= kHeldTypes; ++t) left[static_cast<std::size_t>(t)] = g.Tiles(t, player);
    // Depth-first over (kind, lowest type allowed next).
    auto pick = [&](auto&& self, int civLeft, int monLeft, int from) -> void {
        if (civLeft == 0 && monLeft == 0) {
            out.push_back(d);
            return;
        }
        const bool civNow = civLeft > 0;
        // Civilization types run 5..9 and monuments 11..18. `from` keeps types non-decreasing
        // within a kind, so each multiset appears once. For example, holding two 5s and one 7, two
        // civilization picks give {5,5} and {5,7} but never {7,5} or {7,7}.
        const int first = civNow ? std::max(from, 5) : std::max(from, 11);
        const int last = civNow ? 9 : 18;
        for (int t = first; t <= last; ++t) {
            // `left` stops a type being picked more often than it is held. If the holding cannot
            // cover the count, the branch ends without adding a set.
            if (left[static_cast<std::size_t>(t)] <= 0) continue;
            --left[static_cast<std::size_t>(t)];
            d.discards[static_cast<std::size_t>(d.discardCount++)] = static_cast<std::int8_t>(t);
            const bool switches = civNow && civLeft == 1;
            // After the last civilization pick, `from` resets to 0, so monuments start again from
            // their lowest type.
            self(self, civLeft - (civNow ? 1 : 0), monLeft - (civNow ? 0 : 1), switches ? 0 : t);
            --d.discardCount;
            ++left[static_cast<std::size_t>(t)];
        }
    };
    pick(pick, civ, mon, 0);
}

// Counts the tiles of one kind held by seat 1.
int Held(const Game& g, bool civilization) {
    int n = 0;
    for (int t = 1; t <= kHeldTypes; ++t) {
        if (civilization ? IsCivilization(t) : IsMonument(t)) n += g.Tiles(t, 1);
    }
    return n;
}

void AddDiscards(const Game& g, std::vector<Decision>& out) {
    // Each count is capped by what is owed, what is held and what remains of eight after
    // DiscardList(0), with civilization tiles served first. For example, owing 2 and 3, holding 5
    // civilization tiles and 1 monument, with room 8, gives civ 2 and mon 1.
    const int room = 8 - g.DiscardList(0);
    const int civ = std::min<int>({g.DiscardsOwed(1), Held(g, true), room});
    const int mon = std::min<int>({g.DiscardsOwed(2), Held(g, false), room - civ});
    // A negative room would make the counts negative, so they are clamped to 0.
    AddDiscardSets(g, 1, std::max(civ, 0), std::max(mon, 0), out);
}

// The human's God exchange from his turn or after an exchange: choose the tile, confirm.
void ApplyGod(Game& g, int type) {
    GodStart(g);
    GodChoose(g, BlockSlotOf(g, type));
    confirm_Click(g);
}

void ApplyTurn(Game& g, const Decision& d) {
    if (d.kind == DecisionKind::GodExchange) {
        ApplyGod(g, d.type);
        return;
    }
    if (d.kind == DecisionKind::Draw) {
        button1_Click(g);
    } else {
        button2_Click(g);
    }
    // Skip Confirmation carries the choice out at once.
    if (g.GameState == state::ConfirmTurn) confirm_Click(g);
}

void ApplyBid(Game& g, const Decision& d) {
    if (g.GameState == state::ConfirmBid) button1_Click(g);  // back to the open auction
    if (d.kind == DecisionKind::Pass) {
        button1_Click(g);
    } else {
        ClickSun(g, SunSlotOf(g, 1, d.sun));
    }
    if (g.GameState == state::ConfirmBid) confirm_Click(g);
}

}  // namespace

std::vector<Decision> HumanDecisions(const Game& g) {
    std::vector<Decision> out;
    switch (g.GameState) {
        case state::Turn:
        case state::ConfirmTurn:
            AddTurnChoices(g, out);
            break;
        case state::AfterGod:
            // After an exchange, the human may stop (Pass) or exchange another God.
            out.push_back(Make(DecisionKind::Pass));
            if (g.Tiles(kGod, 1) > 0 && !g.Block.empty()) AddGodExchanges(g, HumanGodTakes, out);
            break;
        case state::Auction:
        case state::ConfirmBid:
            AddBids(g, out);
            break;
        case state::Discard:
            AddDiscards(g, out);
            break;
        default:
            break;
    }
    return out;
}

bool ApplyHumanDecision(Game& g, const Decision& d) {
    const std::vector<Decision> legal = HumanDecisions(g);
    // A choice that is not legal in the current state is refused before any click, leaving the
    // game untouched.
    if (std::find(legal.begin(), legal.end(), d) == legal.end()) return false;
    switch (g.GameState) {
        case state::Turn:
        case state::ConfirmTurn:
            ApplyTurn(g, d);
            break;
        case state::AfterGod:
            if (d.kind == DecisionKind::Pass) {
                button1_Click(g);
                confirm_Click(g);
            } else {
                ApplyGod(g, d.type);
            }
            break;
        case state::Auction:
        case state::ConfirmBid:
            ApplyBid(g, d);
            break;
        case state::Discard:
            // Each type of the set is picked in turn, and then the whole discard is confirmed.
            for (int i = 0; i < d.discardCount; ++i)
                DiscardPick(g, d.discards[static_cast<std::size_t>(i)]);
            ConfirmDiscards(g);
            break;
        default:
            return false;
    }
    return true;
}

std::vector<Decision> ComputerTurnDecisions(const Game& g, int me) {
    std::vector<Decision> out;
    // Unlike the human's list, a computer's draw also needs tiles left in the bag.
    if (g.Block.size() < 8 && !g.Bag.empty()) out.push_back(Make(DecisionKind::Draw));
    out.push_back(Make(DecisionKind::Call));
    if (g.Tiles(kGod, me) >= 1 && !g.Block.empty()) AddGodExchanges(g, ComputerGodTakes, out);
    return out;
}

std::vector<Decision> ComputerBidDecisions(const Game& g, int player) {
    std::vector<Decision> out{Make(DecisionKind::Pass)};
    int bar = 0;
    // Only a seat after the current player has a bar, which is the highest bid among the seats
    // between them. For example, with current player 2 and seat 5, the bar is the best bid of
    // seats 3 and 4; otherwise every face-up sun is offered.
    if (player > g.CurPlayer) {
        for (int q = g.CurPlayer + 1; q < player; ++q) bar = std::max<int>(bar, g.Bid(q));
    }
    for (int s = 1; s <= 4; ++s) {
        const int v = g.Suns(s, player);
        if (v > 0 && v > bar) out.push_back(Make(DecisionKind::Bid, 0, v));
    }
    return out;
}

std::vector<Decision> ComputerDiscardDecisions(const Game& g, int player, int civ, int mon) {
    std::vector<Decision> out;
    // Impossible counts, below zero or above eight in all, give no options.
    if (civ < 0 || mon < 0 || civ + mon > 8) return out;
    AddDiscardSets(g, player, civ, mon, out);
    return out;
}

Decision DiscardSet(const std::vector<int>& types) {
    Decision d;
    d.kind = DecisionKind::Discard;
    for (int t : types) {
        // Types past the eighth are dropped.
        if (d.discardCount == 8) break;
        d.discards[static_cast<std::size_t>(d.discardCount++)] = static_cast<std::int8_t>(t);
    }
    // Sorts civilization types first and each kind ascending, the order AddDiscardSets builds, so
    // equal sets compare equal.
    std::sort(d.discards.begin(), d.discards.begin() + d.discardCount, [](int a, int b) {
        const bool civA = IsCivilization(a), civB = IsCivilization(b);
        return civA != civB ? civA : a < b;
    });
    return d;
}

bool Lists(const std::vector<Decision>& options, const Decision& d) {
    return std::find(options.begin(), options.end(), d) != options.end();
}

bool ComputerCouldMake(const Game& g, DecisionPoint point, int seat, const Decision& d, int civ,
                       int mon) {
    switch (point) {
        case DecisionPoint::ComputerTurn:
            return Lists(ComputerTurnDecisions(g, seat), d);
        case DecisionPoint::ComputerBid:
            return d.kind == DecisionKind::Pass ||
                   (d.kind == DecisionKind::Bid && d.sun > 0 && SunSlotOf(g, seat, d.sun) != 0);
        case DecisionPoint::ComputerDiscard: {
            if (d.kind != DecisionKind::Discard) return false;
            // The logged types are put in the common order first. They are accepted if they match
            // one of the enumerated sets or exactly the set the discard rule itself picks.
            const Decision set = DiscardSet({d.discards.begin(), d.discards.begin() + d.discardCount});
            return Lists(ComputerDiscardDecisions(g, seat, civ, mon), set) ||
                   set == DiscardSet(RuleDiscardPicks(g, seat, civ, mon));
        }
        case DecisionPoint::Human:
            // Human decisions are never checked as a computer's.
            return false;
    }
    return false;
}

std::string DescribeDecision(const Game& g, const Decision& d) {
    switch (d.kind) {
        case DecisionKind::Draw:
            return "Draw";
        case DecisionKind::Call:
            return "Call Ujo";
        case DecisionKind::GodExchange:
            return "God for " + g.TileName(d.type);
        case DecisionKind::Pass:
            return "Pass";
        case DecisionKind::Bid:
            return "Bid " + std::to_string(d.sun);
        case DecisionKind::Discard: {
            std::string text = "Discard";
            for (int i = 0; i < d.discardCount; ++i) {
                // The first name follows a space and later ones a comma, so two tiles give
                // "Discard X, Y".
                text += (i == 0 ? " " : ", ") + g.TileName(d.discards[static_cast<std::size_t>(i)]);
            }
            return text;
        }
    }
    return {};
}

}  // namespace ujo
