// The computer player's drawing-phase turn: value the position, then hold back, call, use a God
// or draw.
#include "ai/computer_turn.h"

#include <cmath>

#include "ai/ai.h"
#include "ai/expert.h"
#include "ai/game_log.h"
#include "ai/valuation.h"
#include "game/display.h"
#include "game/draw.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

struct TurnDecision {
    bool call = false;     // call Ujo (voluntary unless the block is full)
    int exchangeSlot = 0;  // block position (1-based) to take with a God; 0 = none
};

bool IsFloodCandidate(char c) {
    return c == LetterOfType(kFlood);
}

// One God pass: the block position worth taking with a God, or 0. Block is restored.
template <class Threshold>
int GodPass(Game& g, int me, bool (*candidate)(char), Threshold passes) {
    const TileChoice best = BestTileForGod(g, me, candidate);
    if (best.slot == 0 || !passes(best.worth)) return 0;
    return ExchangeBeatsWaiting(g, me, best.worth) ? best.slot : 0;
}

// Call rule 4: a sun of mine lies between the best opponent bid and the highest opponent sun.
bool SunInTheGap(Game& g, int me) {
    const OpponentSuns o = ScanOpponentSuns(g, me);
    const float margin = 2 - 2 * g.Difficulty;
    for (int k = 1; k <= 4; ++k) {
        const int v = g.Suns(k, me);
        if (v > 0 && o.bestBid < v && v < o.highest &&
            SunCost(g, me, v) < g.LotValue(me) + margin) {
            return true;
        }
    }
    return false;
}

// Call rule 2: take the lot before it grows out of my reach.
bool BeforeItGrows(Game& g, int me) {
    const bool lastSpace = g.UjoTrackLen - g.UjoCount == 1;
    if (g.EasyModeOn() && !lastSpace) return false;
    const int mySun = g.Suns(4, me);
    if (!(g.LotValue(me) > SunCost(g, me, mySun) + 0.4f)) return false;
    if (lastSpace) return true;
    for (int i = 1; i <= g.NumPlayers; ++i) {
        if (i == me || g.Suns(4, i) <= mySun) continue;
        if (g.LotValue(i) > SunCost(g, i, g.Suns(4, i)) - 2) return true;
    }
    return false;
}

// Call rule 3: somebody will outbid my best affordable bid.
bool OutbidAtMyBest(Game& g, int me) {
    int a = 0;
    for (int k = 4; k >= 1 && a == 0; --k) {
        if (g.Suns(k, me) > 0 && SunCost(g, me, g.Suns(k, me)) < g.LotValue(me)) a = k;
    }
    if (a == 0) return false;
    const int b = g.Suns(a, me);
    for (int i = 1; i <= g.NumPlayers; ++i) {
        if (i == me) continue;
        if (!(g.Suns(4, i) > g.Suns(4, me) || g.LotValue(i) > g.LotValue(me) + 1)) continue;
        for (int k = 1; k <= 4; ++k) {
            const int v = g.Suns(k, i);
            if (!(v > b && WouldBid(g, i, v))) continue;
            if (a < 4) {
                const int next = g.Suns(a + 1, me);
                if (SunCost(g, me, next) - 0.5f < g.LotValue(me) && next > v) break;
            }
            return true;
        }
    }
    return false;
}

// Takes the block tile at a position with a God and hands over to state 9.
void ComputerExchange(Game& g, int me, int slot) {
    Board& b = g.board;
    const int type = TypeOfLetter(g.Block[static_cast<std::size_t>(slot - 1)]);
    g.Tiles(kGod, me) = static_cast<int16>(g.Tiles(kGod, me) - 1);
    const int godIndex = TNums(me, kGod);
    SetCountCaption(b.NumOfTile(godIndex), g.Tiles(kGod, me));
    if (g.Tiles(kGod, me) == 0) b.tile(godIndex).visible = false;
    if (g.Tiles(kGod, me) <= 1) b.NumOfTile(godIndex).visible = false;
    g.Tiles(type, me) = static_cast<int16>(g.Tiles(type, me) + 1);
    ShowReceivedTile(g, me, type);
    if (!g.quietTexts) {
        SetStatus(g, g.PlayerName(me) + " has exchanged a God for " + g.TileName(type) + ".");
    }
    g.Block.erase(static_cast<std::size_t>(slot - 1), 1);
    for (int i = slot; i <= 8; ++i) {
        if (i <= static_cast<int>(g.Block.size())) {
            ShowBlockTile(g, i, TypeOfLetter(g.Block[static_cast<std::size_t>(i - 1)]));
        } else {
            ClearBlockSlot(g, i);
        }
    }
    g.Winner = 0;
    g.VoluntaryCall = kFalse;
    g.GameState = state::ComputerGod;
    SetGameState(g);
}

void ComputerDraw(Game& g) {
    if (g.Bag.empty()) return;  // cannot happen in a correct game: the track ends the epoch first
    if (!LayDrawnTile(g, BagPosition(static_cast<int>(g.Bag.size()), g.Rnd.NextSingle()))) return;
    ValuationSnapshot(g, kUjoRevaluation);
    StartAuctionBefore(g, g.CurPlayer);
}

// Values the position for CurPlayer (the turn-start snapshot) and applies the hold-back test, the
// call rules and the two God passes. Sets VoluntaryCall with a call; leaves Block unchanged.
TurnDecision DecideTurn(Game& g) {
    const int me = g.CurPlayer;
    TurnDecision d;
    g.VoluntaryCall = kFalse;
    ValuationSnapshot(g, kTurnSnapshot);
    if (!HoldsBack(g, me)) {
        d.call = SunInTheGap(g, me);
        if (d.call && g.EasyModeOn() && g.Rnd.NextSingle() > g.Difficulty) d.call = false;
        const bool hasGod = g.Tiles(kGod, me) >= 1;
        if (!d.call && !g.Block.empty() && hasGod) {
            d.exchangeSlot = GodPass(g, me, IsFloodCandidate, [](float w) { return w > 6; });
            if (d.exchangeSlot != 0) return d;
        }
        if (!d.call) d.call = OutbidAnyway(g, me);  // call rule 1
        if (!d.call) d.call = BeforeItGrows(g, me);
        if (!d.call) d.call = OutbidAtMyBest(g, me);
        if (!d.call && !g.Block.empty() && hasGod) {
            const bool easy = g.EasyModeOn();
            d.exchangeSlot = GodPass(g, me, GeneralGodCandidate, [easy](float w) {
                return w > 4 || (easy && std::nearbyint(w) > 3.5f);
            });
            if (d.exchangeSlot != 0) return d;
        }
        if (d.call) g.VoluntaryCall = kTrue;
    }
    if (g.Block.size() == 8) {
        d.call = true;
        g.VoluntaryCall = kFalse;
    }
    return d;
}

// The turn's decision in the search's terms: a God names the tile type it takes.
Decision AsDecision(const Game& g, const TurnDecision& d) {
    Decision out;
    if (d.exchangeSlot != 0) {
        out.kind = DecisionKind::GodExchange;
        out.type = TypeOfLetter(g.Block[static_cast<std::size_t>(d.exchangeSlot - 1)]);
    } else {
        out.kind = d.call ? DecisionKind::Call : DecisionKind::Draw;
    }
    return out;
}

void CarryOut(Game& g, int me, const TurnDecision& d) {
    if (d.exchangeSlot != 0) {
        ComputerExchange(g, me, d.exchangeSlot);
        return;
    }
    SetStatus(g, "");
    if (d.call) {
        if (!g.quietTexts) SetStatus(g, g.PlayerName(me) + " has called Ujo.");
        StartAuctionBefore(g, g.CurPlayer);
        return;
    }
    ComputerDraw(g);
}

}  // namespace

bool RulesCall(Game& g, int me) {
    if (HoldsBack(g, me)) return false;
    return SunInTheGap(g, me) || OutbidAnyway(g, me) || BeforeItGrows(g, me) ||
           OutbidAtMyBest(g, me);
}

int BagPosition(int length, float r) {
    // In single precision length * r + 1 can round up to length + 1 although r < 1.
    const int n = static_cast<int>(static_cast<float>(length) * r + 1);
    return n > length ? length : n;
}

void ComputerTakeTurn(Game& g) {
    const int me = g.CurPlayer;
    Board& b = g.board;
    const int markerTop = b.Box(me).top + 28;
    if (b.TurnMarker.top != markerTop) b.TurnMarker.top = markerTop;

    const TurnDecision d = DecideTurn(g);
    const Decision rules = AsDecision(g, d);
    const auto legal = [&](const Decision& logged) {
        return ComputerCouldMake(g, DecisionPoint::ComputerTurn, me, logged);
    };
    const Decision choice = LoggedOrSearched(g, DecisionPoint::ComputerTurn, me, legal, [&] {
                                return ExpertTurn(g, me, rules);
                            }).value_or(rules);
    LogComputerTurn(g, me, choice);
    if (choice == rules) {
        CarryOut(g, me, d);
    } else {
        PlayComputerTurn(g, me, choice);
    }
}

void PlayComputerTurn(Game& g, int me, const Decision& d) {
    TurnDecision t;
    if (d.kind == DecisionKind::GodExchange) {
        t.exchangeSlot = static_cast<int>(g.Block.find(LetterOfType(d.type))) + 1;
    } else {
        t.call = d.kind == DecisionKind::Call;
        // A call is voluntary unless the block is full; a draw leaves no call standing.
        g.VoluntaryCall = t.call && g.Block.size() < 8 ? kTrue : kFalse;
    }
    CarryOut(g, me, t);
}

}  // namespace ujo
