// The sun-value network: the worth in points of a sun to its holder, from the inputs one of the
// sun encoders has just left in SunNeuron(1..33), with the weights of the epoch it is judged in.
#include <cmath>
#include <limits>

#include "ai/ai.h"
#include "ai/net_kernels.h"
#include "ai/seat_source.h"
#include "game/net_shape.h"

namespace ujo {

double SunFinActive(float inpu) {
    double x = inpu;
    for (;;) {
        const double p = std::pow(kSunOutputBase, -x);
        if (p != std::numeric_limits<double>::infinity()) return 1.0 / (1.0 + p) * kSunOutputScale;
        // An infinite argument would never come back into range: its limit is 0.
        if (!std::isfinite(x)) return 0.0;
        x = static_cast<float>(0.95 * x);
    }
}

void CalcSunIsWorthNeurons(Game& g, int WhichEpoch, int WhichPlayer) {
    float* S = g.SunNeuron.data();
    const SunNetWeights& W = SeatSunWeights(g, WhichPlayer, WhichEpoch);
    for (int i = kSunFirstHidden; i <= kSunOutputCell; ++i) S[i] = 0.0f;
    SunHiddenLayer(W.hidden(), S, S + kSunFirstHidden);
    SunIsWorthFinish(g, WhichEpoch, WhichPlayer, SunIsWorthActivation(g, WhichEpoch, WhichPlayer));
}

float SunIsWorthActivation(Game& g, int WhichEpoch, int WhichPlayer) {
    float* S = g.SunNeuron.data();
    const SunNetWeights& W = SeatSunWeights(g, WhichPlayer, WhichEpoch);
    S[kSunBiasCell] = -1.0f;
    const float* wo = W.output();
    float out = 0.0f;
    for (int h = 1; h <= kSunHidden + 1; ++h) out += wo[h - 1] * S[kSunInputs + h];
    return SunOutput(out);
}

void SunIsWorthFinish(Game& g, int WhichEpoch, int WhichPlayer, float activated) {
    const int e = WhichEpoch;
    const int P = WhichPlayer;
    float* S = g.SunNeuron.data();
    float out = activated;
    if (SourcesOf(g)) out = SeatSunOutput(g, e, P, out);
    if (out < 1.0f) out = 1.0f;  // every sun is worth at least a point

    // Noise only for the current epoch's worths of computer players, after the floor.
    if (e == g.Epoch && ValuationNoise(g, P)) {
        const double r = g.Rnd.Next();
        const double d = NoiseDifficulty(g, P);
        out = static_cast<float>(d * out + 2.0 * (1.0 - d) * out * r);
    }
    S[kSunOutputCell] = out;
}

}  // namespace ujo
