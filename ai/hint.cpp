// The hint: the computer players' own judgement of the human's position, as advice on his turn
// (draw, call Ujo or exchange a God) or during an auction (what the lot and his suns are worth).
#include "ai/hint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/ai.h"
#include "ai/valuation.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

constexpr const char* kHintTitle = "Ujo Hint";
constexpr const char* kCrLf = "\r\n";

// The turn advice as the hint reaches it. Outcome 0 is a draw (or the exchange, when advised),
// 1 to 4 are the reasons to call.
struct TurnJudgement {
    int outcome = 0;
    bool exchange = false;
    int bestSlot = 0;
    float bestWorth = 0;
    bool fullBlock = false;  // the block is full and no exchange is advised: a call is forced
};

bool OpponentWouldBid(Game& g, int player, int sun) {
    return sun > 0 && WouldBid(g, player, sun);
}

TurnJudgement JudgeTurn(Game& g) {
    TurnJudgement j;
    const int n = g.NumPlayers;
    ValuationSnapshot(g, kHintSnapshot);
    const int mine = g.Suns(4, 1);
    const int spacesLeft = g.UjoTrackLen - g.UjoCount;

    if (!HoldsBack(g, 1)) {
        const OpponentSuns o = ScanOpponentSuns(g, 1);

        // A bargain: a sun of mine between the opponents' best bid and their highest sun.
        for (int k = 1; k <= 4 && j.outcome == 0; ++k) {
            const int v = g.Suns(k, 1);
            if (v > 0 && o.bestBid < v && v < o.highest && SunCost(g, 1, v) < g.LotValue(1)) {
                j.outcome = 4;
            }
        }

        if (j.outcome == 0 && !g.Block.empty() && g.Tiles(kGod, 1) >= 1) {
            const TileChoice best = BestTileForGod(g, 1, GeneralGodCandidate);
            j.bestSlot = best.slot;
            j.bestWorth = best.worth;
            if (j.bestSlot != 0) j.exchange = HintExchangeAdvised(g, j.bestWorth);
        }

        // Outbid anyway.
        if (j.outcome == 0 && OutbidAnyway(g, 1)) j.outcome = 1;

        // Call before the block grows for somebody with a higher sun.
        if (j.outcome == 0 && g.LotValue(1) > static_cast<double>(SunCost(g, 1, mine)) + 0.4) {
            bool higherOpponent = false;
            for (int i = 2; i <= n; ++i) higherOpponent = higherOpponent || g.Suns(4, i) > mine;
            if (spacesLeft == 1 || higherOpponent) j.outcome = 2;
        }

        // The set is worth more to another player who would outbid my best affordable sun.
        if (j.outcome == 0) {
            int b = 0;
            for (int k = 4; k >= 1 && b == 0; --k) {
                const int v = g.Suns(k, 1);
                if (v > 0 && SunCost(g, 1, v) < g.LotValue(1)) b = v;
            }
            for (int i = 2; i <= n && b != 0 && j.outcome == 0; ++i) {
                if (!(g.Suns(4, i) > mine || g.LotValue(i) > g.LotValue(1) + 1)) continue;
                for (int k = 1; k <= 4; ++k) {
                    if (g.Suns(k, i) > b && OpponentWouldBid(g, i, g.Suns(k, i))) {
                        j.outcome = 3;
                        break;
                    }
                }
            }
        }
        if (j.outcome != 0) j.exchange = false;  // a call replaces the exchange advice
    }
    j.fullBlock = g.Block.size() == 8 && !j.exchange;
    return j;
}

std::string TurnText(const Game& g, const TurnJudgement& j) {
    if (j.fullBlock) return "You must call Ujo because the slate is full.";
    switch (j.outcome) {
        case 1:
            return std::string(
                       "You should call Ujo.  Another player is going to outbid you no matter "
                       "what.") +
                   kCrLf + "Drawing tiles only gives them more points.";
        case 2:
            return "You should call Ujo.  Another player will outbid you if you draw more tiles.";
        case 3:
            return std::string(
                       "You should call Ujo.  The set is more valuable to another player than to "
                       "you,") +
                   kCrLf + "and you can force them to take it now rather than letting it grow.";
        case 4:
            return "You should call Ujo.  The set is a good bargain for you.";
        default:
            break;
    }
    if (j.exchange) {
        const int type = TypeOfLetter(g.Block[static_cast<std::size_t>(j.bestSlot - 1)]);
        return "You should exchange your God tile for " + g.TileName(type) +
               " tile.  You can expect the tile to be worth" + HintNumber(j.bestWorth) +
               " points to you.";
    }
    return "You should draw a tile.  You can lengthen the slate and possibly win it later.";
}

// During an auction nothing is recomputed: the tables hold the last snapshot as the auction start
// left them, and Bid(1) holds the sun it chose for the human.
std::string AuctionText(Game& g) {
    const float x = g.LotValue(1) - g.BlockSunValue(1);
    const int bid = g.Bid(1);
    // A negative number carries no leading blank, so the text brings its own.
    std::string text =
        x < 0 ? "The tiles are expected to be worth " : "The tiles are expected to be worth";
    text += HintNumber(x) + " points to you." + kCrLf + kCrLf;
    if (bid != 0) {
        if (x < 0) {
            text += "The sun on the block is worth" +
                    HintNumber(g.BlockSunValue(1) - g.SunNextValue(bid)) + " more than your" +
                    Str(bid) + "." + kCrLf + kCrLf;
        }
        text += "This makes the slate worth bidding your" + Str(bid) + ".";
        return text;
    }
    for (int k = 1; k <= 4; ++k) {
        const int s = g.Suns(k, 1);
        if (s <= 0) continue;
        text += "You can expect" +
                HintNumber(g.SunBidValue(s) - g.BlockSunValue(1) + g.SunNextValue(s)) +
                " points from your" + Str(s) + " sun." + kCrLf + kCrLf;
        break;
    }
    text += "This makes the slate not worth bidding on at this stage in the round.";
    if (!g.board.button1.enabled) {
        text += std::string(kCrLf) + kCrLf +
                "However, you must bid because you voluntarily called Ujo.";
    }
    return text;
}

}  // namespace

std::string HintNumber(float x) {
    float tenths = std::floor(10.0f * x) / 10.0f;
    if (tenths == 0) tenths = 0;  // no minus sign on a negative zero
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(tenths));
    std::string s = buf;
    if (s.compare(0, 2, "0.") == 0) s.erase(0, 1);
    if (s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
    return tenths < 0 ? s : " " + s;
}

bool HintExchangeAdvised(const Game& g, float bestWorth) {
    return bestWorth > 4 && ExchangeBeatsWaiting(g, 1, bestWorth);
}

TurnAdvice HintTurnAdvice(Game& g) {
    const TurnJudgement j = JudgeTurn(g);
    TurnAdvice a;
    a.call = j.fullBlock || j.outcome != 0;
    if (!a.call && j.exchange) a.exchangeSlot = j.bestSlot;
    return a;
}

void hint_Click(Game& g) {
    std::string text;
    switch (g.GameState) {
        case state::Turn:
        case state::ConfirmTurn:
        case state::GodPick:
        case state::ConfirmGod:
            text = TurnText(g, JudgeTurn(g));
            break;
        case state::Auction:
        case state::ConfirmBid:
            text = AuctionText(g);
            break;
        default:
            return;
    }
    if (g.ports) g.ports->MessageBox(text, kHintTitle, false);
}

}  // namespace ujo
