// The inputs of the sun-value network: a face-up sun as bidding power for the rest of this epoch,
// or a sun as it will stand at the start of the next epoch.
#include "ai/sun_inputs.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/ai.h"
#include "game/net_shape.h"

namespace ujo {
namespace {

// The thermometer code of t higher suns of the other players, which both encoders share.
void HigherSunInputs(int higher, float* S) {
    for (int k = 0; k <= 5; ++k) {
        int v = higher - 2 * k;
        if (v < 0) v = 0;
        if (v > 2) v = 2;
        S[14 + k] = static_cast<float>(v);
    }
}

// Holdings both encoders share: the monument sets, the Pharaoh gap to the leader and the seven-
// and six-type monument counts.
void HoldingInputs(const Game& g, int P, float* S) {
    int types = 0, sets = 0;
    for (int t = kObelisk; t <= kStatues; ++t) {
        const int c = g.Tiles(t, P);
        sets += c >= 2 && c <= 4;
        types += c > 0;
    }
    S[20] = static_cast<float>(sets);
    S[28] = types == 6 ? 1.0f : (types == 7 ? 2.0f : 0.0f);
    int most = 0;
    for (int i = 1; i <= g.NumPlayers; ++i) {
        if (g.Tiles(kPharaoh, i) > most) most = g.Tiles(kPharaoh, i);
    }
    S[24] = static_cast<float>(most - g.Tiles(kPharaoh, P));
}

// The 1-based position of the last Ujo letter in the bag, 0 when there is none.
std::size_t LastUjoPosition(const std::string& bag) {
#ifdef __GLIBC__
    // The search runs for most of the bag on every sun valuation; the C library's is the fastest.
    const void* last = memrchr(bag.data(), 'A', bag.size());
    return last ? static_cast<std::size_t>(static_cast<const char*>(last) - bag.data()) + 1 : 0;
#else
    const std::size_t last = bag.rfind('A');
    return last == std::string::npos ? 0 : last + 1;
#endif
}

int CivTypes(const Game& g, int p) {
    // Counted without a branch per type: which types a player holds follows no pattern.
    int types = 0;
    for (int t = kAstronomy; t <= kReligion; ++t) types += g.Tiles(t, p) > 0;
    return types;
}

}  // namespace

void SunIsWorthPlayerInputs(const Game& g, int P, float* S) {
    const int n = g.NumPlayers;
    const int left = g.UjoTrackLen - g.UjoCount;  // Ujo tiles still to come this epoch
    for (int i = 1; i <= kSunInputs; ++i) S[i] = 0.0f;
    const bool twoSuns = g.Suns(3, P) > 0;

    S[1] = -1.0f;
    if (g.Tiles(kGod, P) > 0 && twoSuns) S[2] = g.Tiles(kGod, P);

    int faceUp = 0;
    int inPlay = 0, dryNiles = 0, withoutCivs = 0, twoUp = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= 4; ++j) faceUp += g.Suns(j, i) > 0;
        if (i == P) continue;
        const bool up = g.Suns(4, i) > 0;
        inPlay += up;
        dryNiles += up && g.Tiles(kFlood, i) == 0 ? g.Tiles(kNile, i) : 0;
        withoutCivs += up && CivTypes(g, i) == 0;
        twoUp += g.Suns(3, i) > 0;
    }
    S[11] = static_cast<float>(inPlay);
    S[12] = static_cast<float>(dryNiles);
    S[13] = static_cast<float>(withoutCivs);
    S[23] = static_cast<float>(twoUp);

    S[6] = g.UjoCount < (n == 3 ? 4 : 5) ? -1.0f : 1.0f;
    const int civTypes = CivTypes(g, P);
    S[7] = civTypes > 0 ? 1.0f : -1.0f;
    if (civTypes == 2 || civTypes == 3) S[8] = static_cast<float>(5 - civTypes);
    if (g.Tiles(kFlood, P) == 0) S[9] = g.Tiles(kNile, P);
    S[10] = static_cast<float>(faceUp);
    HoldingInputs(g, P, S);
    S[21] = S[10] > left ? 1.0f : -1.0f;
    S[22] = g.UjoCount == g.UjoTrackLen - 1 ? 1.0f : -1.0f;
    S[25] = (left == 1 && twoSuns) ? 1.0f : -1.0f;

    S[kSunBagInput] = BagUjoInput(g);

    double f;
    if (n == 3) {
        f = g.Suns(1, P) > 0 ? 1.0 : g.Suns(2, P) > 0 ? 0.75 : g.Suns(3, P) > 0 ? 0.5 : 0.25;
    } else {
        f = g.Suns(2, P) > 0 ? 1.0 : g.Suns(3, P) > 0 ? 0.666 : 0.333;
    }
    S[27] = static_cast<float>(f / (static_cast<double>(left) / g.UjoTrackLen) - 1.0);
    S[29] = g.UjoCount < g.UjoTrackLen - 1 ? -1.0f : 1.0f;
    S[30] = static_cast<float>(static_cast<double>(S[10]) / left - (n == 4 ? 1.333 : 1.5));
    const double mid = n == 3 ? 3.5 : (n == 4 ? 4.0 : 4.5);
    S[31] = static_cast<float>((g.UjoCount - mid) / 2.0);
}

float BagUjoInput(const Game& g) {
    // The bag keeps the Ujo letters first, so the last one's position is their count.
    const double ujos = static_cast<double>(LastUjoPosition(g.Bag));
    return g.Bag.empty() ? 0.0f
                         : static_cast<float>(6.0 * ujos / static_cast<double>(g.Bag.size()));
}

void SunIsWorthSunInputs(const Game& g, int P, int v, float* S) {
    const int n = g.NumPlayers;
    int othersHigher = 0;  // other players' face-up suns above v
    int ownHigher = 0, ownLower = 0, holdersHigher = 0;
    for (int i = 1; i <= n; ++i) {
        int higher = 0;
        for (int j = 1; j <= 4; ++j) {
            const int s = g.Suns(j, i);
            higher += s > v;
            if (i == P) ownLower += s > 0 && s < v;
        }
        if (i == P) {
            ownHigher = higher;
        } else {
            othersHigher += higher;
            holdersHigher += higher > 0;
        }
    }
    S[3] = static_cast<float>(holdersHigher);
    S[4] = static_cast<float>(ownHigher);
    S[5] = static_cast<float>(ownLower);
    HigherSunInputs(othersHigher, S);
    S[32] = S[4] + S[5] + 1.0f;
    S[33] = static_cast<float>(static_cast<double>(S[32]) / (static_cast<double>(S[10]) / n) - 1.0);
}

void CalcSunIsWorthGround(Game& g, int WhichPlayer, int WhichSun) {
    float* S = g.SunNeuron.data();
    SunIsWorthPlayerInputs(g, WhichPlayer, S);
    SunIsWorthSunInputs(g, WhichPlayer, WhichSun, S);
}

void CalcSunOnBlockGround(Game& g, int WhichPlayer, int WhichSun) {
    const int P = WhichPlayer;
    const int v = WhichSun;
    const int n = g.NumPlayers;
    float* S = g.SunNeuron.data();
    for (int i = 1; i <= kSunInputs; ++i) S[i] = 0.0f;

    S[1] = -1.0f;
    int othersHigher = 0;  // other players' suns above v, face-down ones by their value
    int ownHigher = 0, ownLower = 0, holdersHigher = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const int s = g.Suns(j, i);
            if (s == 0) continue;
            const int a = std::abs(s);
            if (i == P) {
                ownHigher += a > v;
                ownLower += a < v;
            } else {
                othersHigher += a > v;
            }
        }
        if (i != P) holdersHigher += g.Suns(4, i) > v;
    }
    S[3] = static_cast<float>(holdersHigher);
    S[4] = static_cast<float>(ownHigher);
    S[5] = static_cast<float>(ownLower);
    const float others = static_cast<float>(n - 1);
    S[6] = -1.0f;
    S[7] = -1.0f;
    S[9] = g.Tiles(kNile, P);
    S[10] = 12.0f;
    S[11] = others;
    S[12] = others;
    S[13] = others;
    HigherSunInputs(othersHigher, S);
    HoldingInputs(g, P, S);
    S[21] = 1.0f;
    S[22] = -1.0f;
    S[23] = others;
    S[25] = -1.0f;
    S[26] = 1.0f;
    S[29] = -1.0f;
    S[31] = n == 3 ? -1.75f : (n == 4 ? -2.0f : -2.25f);
    S[32] = n == 3 ? 4.0f : 3.0f;
}

}  // namespace ujo
