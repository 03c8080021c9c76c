// The inputs of the lot-value network: what one player holds, where it stands against the
// others, what the tiles on the block would add or destroy, and how far the epoch has run.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "ai/ai.h"
#include "ai/position_key.h"
#include "game/net_shape.h"

namespace ujo {
namespace {

// Counts down by one step of the sun rank, in the record's single-precision cell.
float Lower(float cell, double by) {
    return static_cast<float>(cell - by);
}

// The sun-slot input of a face-up sun with `higher` higher suns in the game: 5, lowered by
// 0.3333 for each of them in turn. The steps are always the same, so they are taken once.
float SunRank(int higher) {
    static const std::array<float, 21> ranks = [] {
        std::array<float, 21> r{};
        float cell = 5.0f;
        for (float& x : r) {
            x = cell;
            cell = Lower(cell, 0.3333);
        }
        return r;
    }();
    return ranks[static_cast<std::size_t>(higher)];
}

// Every player's four sun slots, player by player, with empty slots after the last player, in
// vectors of eight: counting the suns above a value is then three comparisons and one sum.
class SunSlots {
  public:
    explicit SunSlots(const Game& g) {
        // Loaded straight from the record and masked: a copy through a buffer of another width
        // would wait for its stores at every valuation.
        const std::int16_t* s = g.Suns.column(1);
        static_assert(sizeof g.Suns == 40);
        std::memcpy(&v_[0], s, 16);
        std::memcpy(&v_[1], s + 8, 16);
        std::int64_t last;
        std::memcpy(&last, s + 16, 8);
        typedef std::int64_t Halves __attribute__((vector_size(16)));
        const Halves lastHalves = {last, 0};
        std::memcpy(&v_[2], &lastHalves, 16);
        const V slots = V{} + static_cast<std::int16_t>(4 * g.NumPlayers);
        v_[0] &= V{0, 1, 2, 3, 4, 5, 6, 7} < slots;
        v_[1] &= V{8, 9, 10, 11, 12, 13, 14, 15} < slots;
        v_[2] &= V{16, 17, 18, 19, 20, 21, 22, 23} < slots;
    }
    // How many slots hold a value above x (x >= 0, so that the empty slots never count).
    int Above(int x) const {
        const V xs = V{} + static_cast<std::int16_t>(x);
        const V c = (v_[0] > xs) + (v_[1] > xs) + (v_[2] > xs);  // -1 per slot above, per lane
        int sum = 0;
        for (int k = 0; k < 8; ++k) sum -= c[k];
        return sum;
    }

  private:
    typedef std::int16_t V __attribute__((vector_size(16)));
    V v_[3];
};

// The inputs that do not depend on the block, the bag or the epoch: the player's holdings and
// standing, the suns and the track. N[1..46] is cleared first.
void PositionInputs(const Game& g, int P, float* N) {
    const int n = g.NumPlayers;
    for (int i = 2; i <= kLotInputs; ++i) N[i] = 0.0f;
    N[1] = -1.0f;

    // Pharaoh standing against the others.
    int best = -1, fewest = 1 << 20;
    for (int i = 1; i <= n; ++i) {
        if (i == P) continue;
        const int ph = g.Tiles(kPharaoh, i);
        if (ph > best) best = ph;
        if (ph < fewest) fewest = ph;
    }
    const int own = g.Tiles(kPharaoh, P);
    N[2] = static_cast<float>(best - own);
    N[3] = static_cast<float>(own - fewest);

    N[4] = g.Tiles(kNile, P);
    N[5] = g.Tiles(kFlood, P);
    int monumentTypes = 0, pairs = 0, threesAndFours = 0;
    for (int t = kObelisk; t <= kStatues; ++t) {
        const int c = g.Tiles(t, P);
        monumentTypes += c > 0;
        pairs += c == 2;
        threesAndFours += c == 3 || c == 4;
    }
    N[7] = static_cast<float>(monumentTypes);
    N[8] = static_cast<float>(pairs);
    N[9] = static_cast<float>(threesAndFours);
    N[14] = g.Tiles(kGod, P);

    // Sun slots: -1 without a face-up sun, else 5 less a third for every higher sun in the game.
    const SunSlots slots(g);
    const int faceUp = slots.Above(0);
    int ownFaceUp = 0;
    for (int k = 1; k <= 4; ++k) {
        const int sun = g.Suns(k, P);
        if (sun <= 0) {
            N[9 + k] = -1.0f;
            continue;
        }
        ++ownFaceUp;
        N[9 + k] = SunRank(slots.Above(sun));
    }
    // With four or five players every face-up sun of the player counts all of them once more.
    const int inPlay = n == 3 ? faceUp : ownFaceUp * faceUp;
    N[33] = static_cast<float>(inPlay) > g.UjoTrackLen - g.UjoCount ? 1.0f : -1.0f;

    for (int t = kAstronomy; t <= kReligion; ++t) {
        if (g.Tiles(t, P) > 1) N[6] += static_cast<float>(g.Tiles(t, P) - 1);
    }

    int othersInPlay = 0;
    for (int i = 1; i <= n; ++i) {
        if (i != P) othersInPlay += g.Suns(4, i) > 0;
    }
    N[31] = static_cast<float>(faceUp - ownFaceUp);
    N[32] = static_cast<float>(othersInPlay);

    if (n == 3) {
        N[15] = static_cast<float>((g.UjoCount - 4) / 2.0);
    } else {
        N[15] = g.UjoCount > 4 ? 1.0f : -1.0f;
    }
    N[34] = (g.UjoCount > 6 || (g.UjoCount > 5 && n == 3)) ? 1.0f : -1.0f;
}

// Each player's position inputs, remembered while the position stands: between two turns only
// the block and the bag move. The memo is the thread's own and holds what they depend on.
struct PositionInputsMemo {
    PositionKey position;
    bool known[6] = {};
    float inputs[6][kLotInputs + 1];
};

thread_local PositionInputsMemo t_positions;

}  // namespace

void CalcGround(Game& g, int player) {
    const int P = player;
    float* N = g.Neuron.data();
    PositionInputsMemo& m = t_positions;
    if (!m.position.Follow(g)) std::fill(std::begin(m.known), std::end(m.known), false);
    if (P >= 1 && P <= 5 && m.known[P]) {
        std::memcpy(N + 1, m.inputs[P] + 1, kLotInputs * sizeof(float));
    } else {
        PositionInputs(g, P, N);
        if (P >= 1 && P <= 5) {
            std::memcpy(m.inputs[P] + 1, N + 1, kLotInputs * sizeof(float));
            m.known[P] = true;
        }
    }
    const bool twoSuns = g.Suns(3, P) >= 1;
    const int own = g.Tiles(kPharaoh, P);

    // The block, letter by letter.
    int droughts = 0, unrests = 0, quakeWeight = 0;
    int cb[6] = {};
    int mb[9] = {};
    for (const char c : g.Block) {
        switch (c) {
            case 'B':
                N[17] += 1.0f;
                break;
            case 'C':
                if (twoSuns || g.Epoch != 3) N[19] += 1.0f;
                break;
            case 'D':
                if (twoSuns) N[20] += 1.0f;
                break;
            case 'E':
                if (twoSuns) N[16] += 1.0f;
                break;
            case 'T':
                N[17] -= 2.0f;
                break;
            case 'U':
                ++droughts;
                break;
            case 'V':
                if (twoSuns) ++unrests;
                break;
            case 'W':
                ++quakeWeight;
                if (g.Epoch < 3 || twoSuns) ++quakeWeight;
                break;
            default:
                if (c >= 'F' && c <= 'J') {
                    if (twoSuns) ++cb[c - 'E'];
                } else if (c >= 'L' && c <= 'S') {
                    if (g.Epoch < 3 || twoSuns) ++mb[c - 'K'];
                }
                break;
        }
    }

    // Pharaoh change; a later rule replaces an earlier one.
    {
        float d = N[17];
        const float G = N[2];
        const float M = N[3];
        const int row = g.PharProfile(P);
        if (d < 0) {
            if (d + static_cast<float>(own) < 0) N[17] = d = static_cast<float>(-own);
            if (d < G) N[18] = g.PharParams(row, 1);
            if (d + M <= 0 && M > 0) N[18] = g.PharParams(row, 2);
        } else if (d > 0) {
            if (d > G && G > 0) N[18] = g.PharParams(row, 3);
            if (d == G && G > 0) N[18] = g.PharParams(row, 4);
            if (M < 1 && d + M > 0) N[18] = g.PharParams(row, 5);
        }
    }

    // Floods and Niles.
    const int floods = g.Tiles(kFlood, P);
    const int niles = g.Tiles(kNile, P);
    if (twoSuns) N[20] -= static_cast<float>(2 * droughts);
    if (N[20] + static_cast<float>(floods) < 0) {
        const float x = N[20] + static_cast<float>(floods);
        N[20] = static_cast<float>(-floods);
        N[19] += x;
        if (twoSuns) {
            if (N[19] + static_cast<float>(niles) < 0) N[19] = static_cast<float>(-niles);
            if (N[5] > 0 && N[20] < 0 && N[5] + N[20] <= 0) N[21] = -N[4];
        }
    }
    if (twoSuns && N[20] >= 1 && N[5] == 0) N[21] = N[4] + N[19];

    // Civilizations, only when the block counts in full.
    if (twoSuns) {
        int missing = 0, fresh = 0;
        for (int t = 1; t <= 5; ++t) {
            if (g.Tiles(4 + t, P) < 1) {
                ++missing;
                if (cb[t] > 0) ++fresh;
            } else if (cb[t] > 0) {
                N[30] += static_cast<float>(cb[t]);
            }
        }
        for (int k = 0; k < 2 * unrests; ++k) {
            if (N[30] > 1) {
                N[30] -= 1.0f;
            } else if (N[6] > 1) {
                N[6] -= 1.0f;
            } else if (fresh > 0 || missing <= 4) {
                --fresh;
            }
        }
        while (fresh > 0) {
            if (missing <= 3) {
                N[29] += 1.0f;
            } else if (missing == 4) {
                N[28] = 1.0f;
            } else if (missing == 5) {
                N[27] = 1.0f;
            } else {
                break;
            }
            --missing;
            --fresh;
        }
        while (fresh < 0) {
            if (N[6] + N[30] >= 1) {
                N[30] -= 1.0f;
                ++fresh;
                continue;
            }
            if (missing == 4) {
                N[27] = -1.0f;
                ++missing;
                ++fresh;
            }
            if (missing == 3) {
                N[28] = -1.0f;
                ++missing;
                ++fresh;
            }
            if (missing <= 2) {
                N[29] -= 1.0f;
                ++missing;
                ++fresh;
            }
            if (missing == 5) fresh = 0;
        }
    }

    // Monuments from the block.
    for (int t = 1; t <= 8; ++t) {
        const int m = mb[t];
        if (m <= 0) continue;
        const int held = g.Tiles(10 + t, P);
        const bool inBag = g.Bag.find(LetterOfType(10 + t)) != std::string::npos;
        float& pairs = inBag ? N[24] : N[25];
        if (held == 0) {
            N[22] += 1.0f;
            if (m == 2) pairs += 1.0f;
            if (m > 2) N[26] += static_cast<float>(m - 2);
        } else if (held == 1) {
            if (m == 1) pairs += 1.0f;
            if (m > 1) N[26] += static_cast<float>(m - 1);
        } else {
            N[26] += static_cast<float>(m);
        }
    }
    N[24] -= static_cast<float>(2 * quakeWeight);
    if (N[24] + N[8] < 0) {
        N[26] += N[24] + N[8];
        N[24] = -N[8];
    }

    // The epoch-dependent inputs move to the epoch's own places.
    N[39] = -1.0f;
    N[40] = -1.0f;
    if (g.Epoch == 2 || g.Epoch == 3) {
        const int base = g.Epoch == 2 ? 0 : 1;
        N[35 + base] = N[17];
        N[37 + base] = N[19];
        N[41 + 3 * base] = N[22];
        N[42 + 3 * base] = N[23];
        N[43 + 3 * base] = N[24];
        N[17] = N[19] = N[22] = N[23] = N[24] = 0.0f;
        N[39 + base] = 1.0f;
    }
}

}  // namespace ujo
