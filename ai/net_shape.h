// The shapes of the two valuation networks and of their weight tables, in one place so that the
// loader, the build-time check, the generator and the trainer agree on them.
#pragma once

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

static_assert(kLotRecords == 941);
static_assert(kSunRecords == 545);
static_assert(kLotOutputCell == 68);
static_assert(kSunOutputCell == 51);

}  // namespace ujo
