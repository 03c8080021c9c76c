// The shapes of the two valuation networks, the constants of their activations and the weights
// the game fixes, in one place so that the loader, the build-time check, the generator, the
// valuation code and the trainer agree on them.
#pragma once

#include <optional>

namespace ujo {

// Lot-value network: 46 inputs (input 1 the constant bias), 20 hidden units, one output.
inline constexpr int kLotInputs = 46;
inline constexpr int kLotHidden = 20;
inline constexpr int kLotOutputs = 1;
// Neuron(): inputs 1..46, hidden 47..66, output bias 67, output 68.
inline constexpr int kLotFirstHidden = kLotInputs + 1;
inline constexpr int kLotBiasCell = kLotInputs + kLotHidden + 1;
inline constexpr int kLotOutputCell = kLotBiasCell + 1;
inline constexpr int kLotRecords = kLotInputs * kLotHidden + kLotHidden + kLotOutputs;

// Sun-value network: 33 inputs (input 1 the constant bias), 16 hidden units, one output.
inline constexpr int kSunInputs = 33;
inline constexpr int kSunHidden = 16;
inline constexpr int kSunOutputs = 1;
// SunNeuron(): inputs 1..33, hidden 34..49, output bias 50, output 51.
inline constexpr int kSunFirstHidden = kSunInputs + 1;
inline constexpr int kSunBiasCell = kSunInputs + kSunHidden + 1;
inline constexpr int kSunOutputCell = kSunBiasCell + 1;
inline constexpr int kSunRecords = kSunInputs * kSunHidden + kSunHidden + kSunOutputs;

// The wider of the two networks, for buffers that hold either.
inline constexpr int kMaxInputs = kLotInputs > kSunInputs ? kLotInputs : kSunInputs;
inline constexpr int kMaxHidden = kLotHidden > kSunHidden ? kLotHidden : kSunHidden;

// Activations. Hidden units: 1 / (1 + kHiddenBase^-a). The lot output:
// kLotOutputScale / (1 + kLotOutputBase^-z) + kLotOutputShift; the sun output:
// kSunOutputScale / (1 + kSunOutputBase^-z). The output's bias input is -1.
inline constexpr double kHiddenBase = 2.7183;  // the trained networks use this base, not e
inline constexpr double kLotOutputBase = 2.0;
inline constexpr double kLotOutputScale = 40.0;
inline constexpr double kLotOutputShift = -17.0;
inline constexpr double kSunOutputBase = 3.0;
inline constexpr double kSunOutputScale = 16.0;
// Natural logarithms of the bases, correctly rounded, for powers taken as exp(-x ln base).
inline constexpr double kLnHiddenBase = 1.0000066849139877;
inline constexpr double kLnLotOutputBase = 0.6931471805599453;
inline constexpr double kLnSunOutputBase = 1.0986122886681098;

// Records the game fixes: every table a player count loads carries these weights unchanged
// (`table` 0 the lot network, 1..3 the sun network of that epoch; `record` 1-based).
struct FixedWeight {
    int players;
    int table;
    int record;
    double weight;
};
inline constexpr FixedWeight kFixedWeights[] = {
    {3, 0, 1, 0.548},  {3, 0, 2, -0.146}, {3, 0, 3, 0.441},   {3, 0, kLotRecords, 0.428},
    {4, 0, 1, -0.127}, {4, 0, 2, -0.388}, {4, 0, 3, -0.0545}, {5, 0, 1, 0.311},
    {5, 0, 2, 0.096},  {5, 0, 3, 0.353},  {3, 1, 1, -0.340},  {3, 1, 2, -0.305},
    {3, 1, 3, -0.323},
};

// The fixed weight of a record, if the game fixes it.
constexpr std::optional<double> FixedWeightOf(int players, int table, int record) {
    for (const FixedWeight& f : kFixedWeights) {
        if (f.players == players && f.table == table && f.record == record) return f.weight;
    }
    return std::nullopt;
}

static_assert(kLotRecords == 941);
static_assert(kSunRecords == 545);
static_assert(kLotOutputCell == 68);
static_assert(kSunOutputCell == 51);

}  // namespace ujo
