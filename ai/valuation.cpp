#include "ai/valuation.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "ai/ai.h"
#include "ai/net_kernels.h"
#include "ai/position_key.h"
#include "ai/seat_source.h"
#include "ai/sun_inputs.h"
#include "game/net_shape.h"
#include "game/rules.h"

namespace ujo {

float LotWorth(Game& g, int player) {
    // An empty block is worth 0 to every player: the encoder and the network can say nothing else.
    // A search's copy, whose cells nobody reads, leaves them unrun (a quarter of its lot
    // valuations), unless valuing draws a number, which must still be drawn.
    if (g.Block.empty() && g.inRollout && !LotValuationDraws(g, player)) return 0.0f;
    CalcGround(g, player);
    calcneurons(g, player);
    return g.Neuron(kLotOutputCell);
}

float SunBidWorth(Game& g, int player, int sun) {
    CalcSunIsWorthGround(g, player, sun);
    CalcSunIsWorthNeurons(g, g.Epoch, player);
    return g.SunNeuron(kSunOutputCell);
}

float SunCarriedWorth(Game& g, int player, int sun) {
    CalcSunOnBlockGround(g, player, sun);
    CalcSunIsWorthNeurons(g, g.Epoch + 1, player);
    return g.SunNeuron(kSunOutputCell);
}

float LinearSunWorth(const Game& g, int sun) {
    switch (g.NumPlayers) {
        case 3:
            return static_cast<float>((sun - 7) / 2.5);
        case 4:
            return static_cast<float>((sun - 7) / 3.15);
        default:
            return static_cast<float>((sun - 8.5) / 3.3);
    }
}

float SunCost(Game& g, int player, int sun) {
    return g.SunBidValue(sun) + g.SunNextValue(sun) + static_cast<float>(UjoAdd(g, player));
}

bool WouldBid(Game& g, int player, int sun) {
    return SunCost(g, player, sun) < g.LotValue(player);
}

bool HoldsBack(Game& g, int me) {
    int highest = 0;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.Suns(4, p) > highest) highest = g.Suns(4, p);
    }
    return g.Suns(4, me) == highest && g.LotValue(me) > SunCost(g, me, highest) &&
           g.UjoTrackLen - g.UjoCount > 1;
}

OpponentSuns ScanOpponentSuns(Game& g, int me) {
    OpponentSuns o;
    for (int i = 1; i <= g.NumPlayers; ++i) {
        if (i == me) continue;
        for (int k = 1; k <= 4; ++k) {
            const int v = g.Suns(k, i);
            if (v <= 0) continue;
            if (v > o.highest) o.highest = v;
            if (v > o.bestBid && WouldBid(g, i, v)) o.bestBid = v;
        }
    }
    return o;
}

bool OutbidAnyway(Game& g, int me) {
    const int mySun = g.Suns(4, me);
    if (!(g.LotValue(me) > SunCost(g, me, mySun))) return false;
    for (int i = 1; i <= g.NumPlayers; ++i) {
        if (i == me) continue;
        for (int k = 1; k <= 4; ++k) {
            if (g.Suns(k, i) > mySun && WouldBid(g, i, g.Suns(k, i))) return true;
        }
    }
    return false;
}

TileChoice BestTileForGod(Game& g, int player, bool (*candidate)(char)) {
    const std::string saved = g.Block;
    TileChoice best;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (!candidate(saved[i])) continue;
        g.Block.assign(1, saved[i]);
        const float worth = LotWorth(g, player);
        if (worth > best.worth) best = {static_cast<int>(i) + 1, worth};
    }
    g.Block = saved;
    return best;
}

bool GeneralGodCandidate(char tile) {
    return tile != LetterOfType(kGod) && tile != LetterOfType(kNile) &&
           tile != LetterOfType(kGold) && tile < LetterOfType(kFuneral);
}

bool ExchangeBeatsWaiting(const Game& g, int player, float tileWorth) {
    int top = 0;  // the lowest-numbered of the bidders who value the block most, above 0
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.Suns(4, p) > 0 && g.LotValue(p) > 0 &&
            (top == 0 || g.LotValue(p) > g.LotValue(top))) {
            top = p;
        }
    }
    const float topValue = top == 0 ? 0.0f : g.LotValue(top);
    const float mine = g.LotValue(player);
    return mine < topValue - 1 || mine - tileWorth < 1 || g.Suns(3, player) < 0;
}

void LevelLotValues(Game& g) {
    int leader = 0;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (g.LotValue(p) > 0 && (leader == 0 || g.LotValue(p) > g.LotValue(leader))) leader = p;
    }
    if (leader == 0) return;
    double total = 0;
    for (int p = 1; p <= g.NumPlayers; ++p) total += g.Score(p);
    if (g.Score(leader) <= total / g.NumPlayers) return;
    const float lead = g.LotValue(leader);
    for (int p = 1; p <= g.NumPlayers; ++p) {
        g.LotValue(p) =
            g.LotValue(p) + (lead - g.LotValue(p)) / static_cast<float>(g.NumPlayers - 1);
    }
}

namespace {

// Lowest and second lowest sun totals; a shared lowest total makes both equal.
struct SunTotals {
    Arr<int, 1, 5> sum{};
    int low = 50;
    int low2 = 49;
};

SunTotals ComputeSunTotals(const Game& g) {
    SunTotals t;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        int s = 0;
        for (int k = 1; k <= 4; ++k) s += g.Suns(k, p) < 0 ? -g.Suns(k, p) : g.Suns(k, p);
        t.sum(p) = s;
        if (s < t.low) {
            t.low2 = t.low;
            t.low = s;
        } else if (s < t.low2) {
            t.low2 = s;
        }
    }
    return t;
}

// The worths of suns carried into the next epoch, remembered between snapshots. Such a worth is a
// function of the weights, the player count and the players' suns and tiles alone, not of the
// bag, the track or the block, so a snapshot after a drawn tile finds most of them unchanged. The
// memo is the thread's own and holds everything the worths depend on, the weights by their
// version, so it serves any game and forgets what no longer fits.
//
// After an auction the suns and tiles have moved, but a sun's inputs count the suns above and
// below it and its holder's tiles, not their values, so many stand as they were (a quarter of the
// worths valued again in whole games): a worth whose inputs are those of the last valuation of
// that sun with those weights is that valuation's.
struct CarriedWorthMemo {
    int numPlayers = 0;
    decltype(Game::Suns) suns{};
    decltype(Game::Tiles) tiles{};
    std::uint64_t version[6] = {};  // of the weights of each player's entries
    bool known[6][17] = {};   // worth and cells are those of the position the memo holds
    bool valued[6][17] = {};  // worth and cells are those of some valuation with version[p]
    float worth[6][17] = {};
    // The work vector as the valuation left it, put back on a hit, so that the record after a
    // snapshot is the same as if every worth had been valued afresh.
    float cells[6][17][kSunOutputCell + 1] = {};
};

thread_local CarriedWorthMemo t_memo;

// Prepares the memo for a snapshot of g (a snapshot changes neither suns nor tiles).
void ValidateMemo(const Game& g) {
    CarriedWorthMemo& m = t_memo;
    if (m.numPlayers == g.NumPlayers && m.suns == g.Suns && m.tiles == g.Tiles) return;
    std::memset(m.known, 0, sizeof m.known);
    m.numPlayers = g.NumPlayers;
    m.suns = g.Suns;
    m.tiles = g.Tiles;
}

// Whether player p's carried worths are the network's alone: the game's tables or a seat's own,
// without another source's outputs or a tally of them.
bool PlainTables(const Game& g, int p) {
    const SeatSources* sources = SourcesOf(g);
    if (!sources) return true;
    const SeatSource* s = sources->For(p);
    return !s || (s->kind == SourceKind::Tables && !s->tally);
}

// The work vector a remembered carried worth left, when no valuation has written the sun
// network's cells since: the snapshot puts it back at its end, once, instead of at every worth it
// finds remembered (every later valuation writes all of the cells).
thread_local const float* t_pendingCells = nullptr;

// SunCarriedWorth through the memo (ValidateMemo has run for this snapshot).
float CarriedWorth(Game& g, int p, int v) {
    t_pendingCells = nullptr;
    if (v < 1 || v > 16 || !PlainTables(g, p)) return SunCarriedWorth(g, p, v);
    CarriedWorthMemo& m = t_memo;
    const std::uint64_t version = SeatSunWeights(g, p, g.Epoch + 1).version();
    if (m.version[p] != version) {
        m.version[p] = version;
        std::memset(m.known[p], 0, sizeof m.known[p]);
        std::memset(m.valued[p], 0, sizeof m.valued[p]);
    }
    if (!m.known[p][v]) {
        m.known[p][v] = true;
        CalcSunOnBlockGround(g, p, v);
        if (m.valued[p][v] && std::memcmp(m.cells[p][v] + 1, g.SunNeuron.data() + 1,
                                          kSunInputs * sizeof(float)) == 0) {
            t_pendingCells = m.cells[p][v];
            return m.worth[p][v];
        }
        CalcSunIsWorthNeurons(g, g.Epoch + 1, p);
        m.worth[p][v] = g.SunNeuron(kSunOutputCell);
        m.valued[p][v] = true;
        std::memcpy(m.cells[p][v], g.SunNeuron.data(), sizeof m.cells[p][v]);
    } else {
        t_pendingCells = m.cells[p][v];
    }
    return m.worth[p][v];
}

// The bidding worths' inputs and the hidden units' sums of the inputs before the bag's, remembered
// between snapshots. Between two turns only the bag moves (a drawn tile that starts no auction),
// and the bag moves one input alone: a snapshot then takes the rest of each sun's inputs as they
// were and resumes each unit's sum at the bag's input, in the same order, so every cell is the
// same as if summed from the start. Like the carried worths, the memo is the thread's own and holds
// everything the inputs depend on, and the sums' weights by their version.
struct BidInputsMemo {
    PositionKey position;
    struct Entry {
        bool known = false;
        int player = 0;
        std::uint64_t version = 0;  // of the weights whose sums `partial` holds
        float inputs[kSunInputs + 1];
        float partial[kSunHidden];  // each unit's sum of inputs 1..kSunBagInput - 1
        // The last result of these sums: its bag input, hidden cells and output activation (a
        // snapshot that finds the bag unmoved too, as after a hint, takes them whole).
        bool valued = false;
        float bagInput = 0;
        float cells[kSunHidden];
        float activated = 0;
    };
    Entry sun[17];  // by the sun's value: one holder in a game
};

thread_local BidInputsMemo t_bids;

// Prepares the bid memo for a snapshot of g.
void ValidateBidMemo(const Game& g) {
    BidInputsMemo& m = t_bids;
    if (m.position.Follow(g)) return;
    for (BidInputsMemo::Entry& e : m.sun) e.known = false;
}

// The inputs of one snapshot that do not depend on the sun valued.
struct BidContext {
    float bagInput = 0;
    int described = 0;  // the player whose inputs playerInputs holds, 0 for none
    float playerInputs[kSunInputs + 1];
};

// SunBidWorth through the memo (ValidateBidMemo has run for this snapshot).
float BidWorth(Game& g, int p, int v, BidContext& c) {
    t_pendingCells = nullptr;
    if (v < 1 || v > 16) return SunBidWorth(g, p, v);  // a sun no game deals: no place kept
    float* S = g.SunNeuron.data();
    const SunNetWeights& W = SeatSunWeights(g, p, g.Epoch);
    BidInputsMemo::Entry& e = t_bids.sun[v];
    if (e.known && e.player == p) {
        std::memcpy(S + 1, e.inputs + 1, kSunInputs * sizeof(float));
        S[kSunBagInput] = c.bagInput;
    } else {
        if (c.described != p) {
            SunIsWorthPlayerInputs(g, p, c.playerInputs);
            c.described = p;
        }
        std::memcpy(S + 1, c.playerInputs + 1, kSunInputs * sizeof(float));
        SunIsWorthSunInputs(g, p, v, S);
        std::memcpy(e.inputs + 1, S + 1, kSunInputs * sizeof(float));
        e.known = true;
        e.player = p;
        e.version = 0;
        e.valued = false;
    }
    // Every cell after the inputs is written below, as CalcSunIsWorthNeurons writes it.
    float* cells = S + kSunFirstHidden;
    float activated;
    if (e.version == W.version() && e.valued &&
        std::bit_cast<std::uint32_t>(e.bagInput) == std::bit_cast<std::uint32_t>(c.bagInput)) {
        std::memcpy(cells, e.cells, sizeof e.cells);
        S[kSunBiasCell] = -1.0f;
        activated = e.activated;
    } else {
        const bool resume = e.version == W.version();
        SunHiddenLayerFrom(W.hidden(), S, kSunBagInput, resume ? e.partial : nullptr, e.partial,
                           cells);
        e.version = W.version();
        activated = SunIsWorthActivation(g, g.Epoch, p);
        e.valued = true;
        e.bagInput = c.bagInput;
        std::memcpy(e.cells, cells, sizeof e.cells);
        e.activated = activated;
    }
    SunIsWorthFinish(g, g.Epoch, p, activated);
    return g.SunNeuron(kSunOutputCell);
}

float BlockSunWorth(Game& g, int player) {
    return g.Epoch < 3 ? CarriedWorth(g, player, g.SunOnBlock) : LinearSunWorth(g, g.SunOnBlock);
}

bool TwoFaceDown(const Game& g, int p) {
    return g.NumPlayers == 3 ? g.Suns(2, p) < 0 : g.Suns(3, p) < 0;
}

}  // namespace

void ValuationSnapshot(Game& g, const SnapshotOptions& o) {
    const int n = g.NumPlayers;
    if (o.clearLots) {
        for (int p = 1; p <= n; ++p) g.LotValue(p) = 0;
    }
    const SunTotals totals = ComputeSunTotals(g);
    if (g.Epoch < 3) ValidateMemo(g);
    t_pendingCells = nullptr;

    for (int p = 1; p <= n; ++p) {
        const bool faceUp = g.Suns(4, p) > 0;
        if (o.clearLots && !faceUp) continue;  // keeps LotValue 0 and its old BlockSunValue
        if (faceUp) g.LotValue(p) = LotWorth(g, p);
        if (g.Block.empty() && (faceUp || o.emptyBlockZeroesAll)) g.LotValue(p) = 0;
        if (o.recomputeBlockSun) g.BlockSunValue(p) = BlockSunWorth(g, p);
        g.LotValue(p) = g.LotValue(p) + g.BlockSunValue(p);
    }

    if (o.levelLots) LevelLotValues(g);

    if (o.clearSunBids) {
        for (int v = 1; v <= 16; ++v) g.SunBidValue(v) = 0;
    }
    ValidateBidMemo(g);
    BidContext bids;
    bids.bagInput = BagUjoInput(g);
    for (int p = 1; p <= n; ++p) {
        for (int k = 1; k <= 4; ++k) {
            const int v = g.Suns(k, p);
            if (v <= 0) continue;
            g.SunBidValue(v) = BidWorth(g, p, v, bids);
            // No floor for the lowest slot: there is no slot below it.
            if (o.floorAtLowerSun && k > 1 && g.Suns(k - 1, p) > 0 &&
                g.SunBidValue(v) < g.SunBidValue(g.Suns(k - 1, p))) {
                g.SunBidValue(v) = g.SunBidValue(g.Suns(k - 1, p));
            }
            if (g.Epoch == 3) {
                // A player with the lowest total who stays below the second lowest even after
                // trading v for the block sun loses nothing by the trade.
                if (o.lowestTotalRule && TwoFaceDown(g, p) && totals.sum(p) == totals.low &&
                    g.SunOnBlock + totals.sum(p) - v < totals.low2) {
                    g.SunNextValue(v) = g.BlockSunValue(p);
                } else {
                    g.SunNextValue(v) = LinearSunWorth(g, v);
                }
                continue;
            }
            g.SunNextValue(v) = CarriedWorth(g, p, v);
            if (v > g.SunOnBlock && g.SunNextValue(v) < g.BlockSunValue(p)) {
                g.SunNextValue(v) = g.BlockSunValue(p);
            }
            if (v < g.SunOnBlock && g.SunNextValue(v) > g.BlockSunValue(p)) {
                g.LotValue(p) = o.raiseLotByDifference
                                    ? g.LotValue(p) + (g.SunNextValue(v) - g.BlockSunValue(p))
                                    : g.LotValue(p) - g.BlockSunValue(p) + g.SunNextValue(v);
                g.BlockSunValue(p) = g.SunNextValue(v);
            }
        }
    }
    if (t_pendingCells) {
        std::memcpy(g.SunNeuron.data(), t_pendingCells, sizeof t_memo.cells[0][0]);
        t_pendingCells = nullptr;
    }
}

}  // namespace ujo
