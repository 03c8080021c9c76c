// The lot-value network: the worth in points to one player of the tiles on the block, from the
// inputs CalcGround has just left in Neuron(1..46), with the fixed score corrections for Gold and
// for a lot that would take the player's last usable sun.
#include "ai/lot_net.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ai/activation.h"
#include "ai/ai.h"
#include "ai/net_kernels.h"
#include "ai/seat_source.h"
#include "game/net_shape.h"
#include "game/score_rules.h"

namespace ujo {
namespace {

// Exact score change of a lot that takes the player's last usable sun of the epoch, for the
// tiles the network then does not see: Gods, Floods and Niles, civilizations, and in the last
// epoch monuments with Earthquake losses.
float LastSunCorrection(const Game& g, int P, float out) {
    const float* N = g.Neuron.data();
    const bool lastEpoch = N[40] == 1.0f;
    int n = 0, f = 0, u = 0, q = 0;
    int cb[6] = {};
    int mb[9] = {};
    for (const char c : g.Block) {
        if (c == 'C') {
            if (g.Epoch == 3) ++n;
        } else if (c == 'D') {
            ++f;
        } else if (c == 'E') {
            out += 2;
        } else if (c == 'U') {
            f -= 2;
        } else if (c == 'V') {
            u += 2;
        } else if (c == 'W') {
            q += 2;
        } else if (c >= 'F' && c <= 'J') {
            ++cb[c - 69];
        } else if (c >= 'L' && c <= 'S') {
            if (lastEpoch) ++mb[c - 75];
        }
    }
    const int Fl = g.Tiles(kFlood, P);
    if (f > 0) {
        if (Fl != 0) {
            out += static_cast<float>(f);
        } else {
            out = out + N[4] + N[19] + static_cast<float>(f);
        }
    }
    if (f < 0 && Fl > 0 && Fl + f < 1) out = out - N[4] - N[5];
    if (Fl + f > 0) out += static_cast<float>(n);

    int b = 0;
    int c[6];
    for (int t = 1; t <= 5; ++t) {
        if (g.Tiles(4 + t, P) > 0) ++b;
        c[t] = cb[t] + g.Tiles(4 + t, P);
    }
    if (u > 0) {
        for (int t = 1; t <= 5; ++t) {
            if (c[t] > 1) {
                u = u - c[t] + 1;
                c[t] = 1;
            }
        }
    }
    int a = 0;
    for (int t = 1; t <= 5; ++t) {
        if (c[t] > 0) ++a;
    }
    if (u > 0) a -= u;
    out += static_cast<float>(CivScore(a) - CivScore(b));

    if (lastEpoch) {
        int held[9];
        int m[9];
        for (int t = 1; t <= 8; ++t) {
            held[t] = g.Tiles(10 + t, P);
            m[t] = mb[t] + held[t];
        }
        const int before = MonumentScore(held);
        LoseMonuments(m, q);
        out += static_cast<float>(MonumentScore(m) - before);
    }
    return out;
}

// Each player's last two lot network results (a God's choice values single tiles between the
// snapshots' whole blocks), by the version of the weights that gave them: a valuation with the
// same inputs and weights takes the kept result (at five players a third of them do, in whole
// games and in rollouts alike).
struct LotResult {
    std::uint64_t version = 0;  // 0: none kept
    std::uint64_t digest = 0;   // of the inputs
    float inputs[kLotInputs];
    float cells[kLotHidden];
    float out;  // the output's activation
};

struct LotResults {
    LotResult player[6][2];
    unsigned char older[6] = {};  // the one to replace next

    // A digest of the inputs N[1..], so that a lookup compares them in full only when they are
    // likely the same. The encoder has just written them one by one: they are read one by one
    // too (wide loads, as memcmp makes, would wait for those stores), into four independent sums
    // with no branch, since where two inputs differ follows no pattern.
    static std::uint64_t Digest(const float* N) {
        static_assert(kLotInputs == 46);
        const auto in = [N](int i) -> std::uint64_t { return std::bit_cast<std::uint32_t>(N[i]); };
        std::uint64_t a = 0, b = 0, c = 0, d = 0;
        for (int i = 1; i <= 41; i += 4) {
            a = std::rotl(a, 9) ^ in(i);
            b = std::rotl(b, 9) ^ in(i + 1);
            c = std::rotl(c, 9) ^ in(i + 2);
            d = std::rotl(d, 9) ^ in(i + 3);
        }
        a = std::rotl(a, 9) ^ in(45);
        b = std::rotl(b, 9) ^ in(46);
        return a ^ std::rotl(b, 16) ^ std::rotl(c, 32) ^ std::rotl(d, 48);
    }
    // The result of the inputs N[1..] (of that digest) with weights of `version`, if kept.
    const LotResult* Find(int P, std::uint64_t version, std::uint64_t digest,
                          const float* N) const {
        for (const LotResult& r : player[P]) {
            if (r.version == version && r.digest == digest &&
                std::memcmp(r.inputs, N + 1, sizeof r.inputs) == 0) {
                return &r;
            }
        }
        return nullptr;
    }
    void Keep(int P, std::uint64_t version, std::uint64_t digest, const float* N, float out) {
        LotResult& r = player[P][older[P]];
        older[P] ^= 1;
        r.version = version;
        r.digest = digest;
        std::memcpy(r.inputs, N + 1, sizeof r.inputs);
        std::memcpy(r.cells, N + kLotFirstHidden, sizeof r.cells);
        r.out = out;
    }
};

thread_local LotResults t_results;

}  // namespace

bool EmptyLotInputs(const Game& g) {
    // Inputs that a lot carrying nothing of worth leaves at exactly 0.
    constexpr int kEmptyLotInputs[] = {16, 17, 19, 20, 22, 23, 26, 27, 29,
                                       35, 36, 37, 38, 41, 42, 44, 45};
    // Their bits without the signs, gathered without a branch: which of them is not 0 follows no
    // pattern. A value is 0 (of either sign) exactly when those bits are.
    std::uint32_t bits = 0;
    for (const int i : kEmptyLotInputs) bits |= std::bit_cast<std::uint32_t>(g.Neuron(i));
    return (bits & 0x7fffffffu) == 0;
}

float ActiveFunction(float& inpu) {
    return HiddenActivation(inpu);
}

float FinActive(float& inpu) {
    const float q =
        static_cast<float>(1.0 / (1.0 + std::pow(kLotOutputBase, -static_cast<double>(inpu))));
    return q * static_cast<float>(kLotOutputScale) + static_cast<float>(kLotOutputShift);
}

void calcneurons(Game& g, int WhichP) {
    const int P = WhichP;
    float* N = g.Neuron.data();
    const LotNetWeights& W = SeatLotWeights(g, P);
    for (int i = kLotFirstHidden; i <= kLotOutputCell; ++i) N[i] = 0.0f;

    // An empty lot is worth 0 whatever the network says. Only the record keeps the network's cells
    // (a save shows them), and a search's copy is never saved, so there the network is not run: a
    // third of its runs in a rollout. Another source still gets its say below, as it may draw.
    const bool empty = EmptyLotInputs(g);
    const bool unseen = empty && g.inRollout;
    const bool keep = P >= 1 && P <= 5 && !unseen;
    const std::uint64_t digest = keep ? LotResults::Digest(N) : 0;
    const LotResult* kept = keep ? t_results.Find(P, W.version(), digest, N) : nullptr;
    float out;
    if (unseen) {
        out = 0.0f;
    } else if (kept) {
        std::memcpy(N + kLotFirstHidden, kept->cells, sizeof kept->cells);
        N[kLotBiasCell] = -1.0f;
        out = kept->out;
    } else {
        LotHiddenLayer(W.hidden(), N, N + kLotFirstHidden);
        N[kLotBiasCell] = -1.0f;

        const float* wo = W.output();
        out = 0.0f;
        for (int h = 1; h <= kLotHidden + 1; ++h) out += wo[h - 1] * N[kLotInputs + h];
        out = LotOutput(out);
        if (keep) t_results.Keep(P, W.version(), digest, N, out);
    }
    if (SourcesOf(g)) out = SeatLotOutput(g, P, out);

    if (empty) out = 0.0f;

    for (const char c : g.Block) {
        if (c == 'K') out += 3.0f;
    }

    if (N[12] == -1.0f) out = LastSunCorrection(g, P, out);

    if (ValuationNoise(g, P)) {
        const double r = g.Rnd.Next();
        const double d = NoiseDifficulty(g, P);
        out = static_cast<float>(d * out + 2.0 * (1.0 - d) * out * r);
    }
    N[kLotOutputCell] = out;
}

}  // namespace ujo
