// Valuations of the heuristic and random seat sources, in place of the networks' outputs.
#include "ai/seat_source.h"

#include <algorithm>
#include <vector>

#include "ai/lot_net.h"
#include "game/net_shape.h"
#include "game/score_rules.h"
#include "game/tiles.h"

namespace ujo {
namespace {

// The networks' output ranges: the random source draws over them.
constexpr float kLotLow = static_cast<float>(kLotOutputShift);
constexpr float kLotHigh = static_cast<float>(kLotOutputShift + kLotOutputScale);
constexpr float kSunLow = 1.0f;
constexpr float kSunHigh = static_cast<float>(kSunOutputScale);

// The heuristic's sun worth runs linearly from 1 for the lowest sun to this for the highest.
constexpr float kHeuristicTopSun = 4.0f;
// A Nile kept into a later epoch is counted at this much a future epoch (a Flood may come).
constexpr float kKeptNileWorth = 0.5f;

// Epoch-end Pharaoh points of holding x against the other players' most and fewest.
int PharaohScore(int x, int most, int fewest) {
    return (x >= most ? 5 : 0) + (x <= fewest ? -2 : 0);
}

// Epoch-end Nile and Flood points.
int NileScore(int niles, int floods) {
    return floods >= 1 ? niles + floods : 0;
}

// The face-up suns of P in ascending order.
std::vector<int> FaceUpSuns(const Game& g, int P) {
    std::vector<int> v;
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, P) > 0) v.push_back(g.Suns(s, P));
    }
    return v;
}

// The sun that the encoder has just described, recovered from its counts of P's suns above and
// below it: the current-epoch encoder describes one of P's face-up suns; the next-epoch one either
// one of P's suns or the sun on the block (then P's suns all lie above or below it).
int DescribedSun(const Game& g, int e, int P) {
    const int below = static_cast<int>(g.SunNeuron(5));
    const int above = static_cast<int>(g.SunNeuron(4));
    if (e == g.Epoch) {
        const std::vector<int> up = FaceUpSuns(g, P);
        if (below >= 0 && below < static_cast<int>(up.size())) {
            return up[static_cast<std::size_t>(below)];
        }
        return g.SunOnBlock;
    }
    std::vector<int> held;
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, P) != 0) held.push_back(g.Suns(s, P) < 0 ? -g.Suns(s, P) : g.Suns(s, P));
    }
    std::sort(held.begin(), held.end());
    if (above + below == static_cast<int>(held.size())) return g.SunOnBlock;
    if (below >= 0 && below < static_cast<int>(held.size())) {
        return held[static_cast<std::size_t>(below)];
    }
    return g.SunOnBlock;
}

float Uniform(const Game& g, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(SourcesOf(g)->Generator().Next());
}

}  // namespace

float HeuristicSunWorth(const Game& g, int sun) {
    const int top = g.NumPlayers == 5 ? 16 : 13;
    const float w = 1.0f + (kHeuristicTopSun - 1.0f) * static_cast<float>(sun - 1) /
                               static_cast<float>(top - 1);
    return std::clamp(w, kSunLow, kHeuristicTopSun);
}

float HeuristicLotWorth(const Game& g, int P, bool lastSun) {
    int count[kTileTypes] = {};
    for (const char c : g.Block) {
        const int t = TypeOfLetter(c);
        if (t >= 0 && t < kTileTypes) ++count[t];
    }
    const int epochsLeft = 4 - g.Epoch;  // epoch-end scorings still to come, this one included
    float worth = 0.0f;

    // Pharaohs: the standing now, assumed to hold at every scoring still to come.
    int most = 0;
    int fewest = 99;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        if (p == P) continue;
        most = std::max<int>(most, g.Tiles(kPharaoh, p));
        fewest = std::min<int>(fewest, g.Tiles(kPharaoh, p));
    }
    const int ph = g.Tiles(kPharaoh, P);
    const int phAfter = std::max(0, ph + count[kPharaoh] - 2 * count[kFuneral]);
    worth += static_cast<float>(
        (PharaohScore(phAfter, most, fewest) - PharaohScore(ph, most, fewest)) * epochsLeft);

    // Niles and Floods: a Drought takes a Flood first, then a Nile.
    int niles = g.Tiles(kNile, P) + count[kNile];
    int floods = g.Tiles(kFlood, P) + count[kFlood];
    for (int k = 0; k < 2 * count[kDrought]; ++k) {
        if (floods > 0) {
            --floods;
        } else if (niles > 0) {
            --niles;
        }
    }
    // With the player's last sun the lot network's own rules already count Floods, Gods and
    // civilizations (and the last epoch's monuments) exactly.
    if (!lastSun) {
        worth += static_cast<float>(NileScore(niles, floods) -
                                    NileScore(g.Tiles(kNile, P), g.Tiles(kFlood, P)));
        worth += 2.0f * static_cast<float>(count[kGod]);
    }
    worth += kKeptNileWorth * static_cast<float>((niles - g.Tiles(kNile, P)) * (epochsLeft - 1));

    if (!lastSun) {
        // Civilizations: surplus tiles absorb the Unrest losses first.
        int before = 0;
        int c[6];
        for (int t = 1; t <= 5; ++t) {
            if (g.Tiles(4 + t, P) > 0) ++before;
            c[t] = g.Tiles(4 + t, P) + count[4 + t];
        }
        int u = 2 * count[kUnrest];
        for (int t = 1; t <= 5 && u > 0; ++t) {
            while (c[t] > 1 && u > 0) {
                --c[t];
                --u;
            }
        }
        for (int t = 1; t <= 5 && u > 0; ++t) {
            if (c[t] == 1) {
                c[t] = 0;
                --u;
            }
        }
        int after = 0;
        for (int t = 1; t <= 5; ++t) after += c[t] > 0 ? 1 : 0;
        worth += static_cast<float>(CivScore(after) - CivScore(before));
    }

    // Monuments are kept to the end: their change of the final monument score.
    if (!(lastSun && g.Epoch == 3)) {
        int held[9];
        int m[9];
        for (int t = 1; t <= 8; ++t) {
            held[t] = g.Tiles(10 + t, P);
            m[t] = held[t] + count[10 + t];
        }
        LoseMonuments(m, 2 * count[kEarthquake]);
        worth += static_cast<float>(MonumentScore(m) - MonumentScore(held));
    }
    // Gold is added by the lot network's fixed rule.
    return std::clamp(worth, kLotLow, kLotHigh);
}

float SeatLotOutput(Game& g, int P, float out) {
    const SeatSource* s = SourcesOf(g)->For(P);
    if (!s) return out;
    if (s->tally && !EmptyLotInputs(g)) {
        s->tally->lotSum += out;
        ++s->tally->lotCount;
    }
    switch (s->kind) {
        case SourceKind::Heuristic:
            return HeuristicLotWorth(g, P, g.Neuron(12) == -1.0f);
        case SourceKind::Random:
            return Uniform(g, kLotLow, kLotHigh);
        case SourceKind::Tables:
            break;
    }
    return out;
}

float SeatSunOutput(Game& g, int e, int P, float out) {
    const SeatSource* s = SourcesOf(g)->For(P);
    if (!s) return out;
    if (s->tally) {
        s->tally->sunSum[e] += out < 1.0f ? 1.0f : out;  // the floor the network applies next
        ++s->tally->sunCount[e];
    }
    switch (s->kind) {
        case SourceKind::Heuristic:
            return HeuristicSunWorth(g, DescribedSun(g, e, P));
        case SourceKind::Random:
            return Uniform(g, kSunLow, kSunHigh);
        case SourceKind::Tables:
            break;
    }
    return out;
}

}  // namespace ujo
