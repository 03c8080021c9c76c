/*
 * Turns a player count's four table texts into a weight set, checking each table's record count,
 * and keeps the built-in sets of three to five players, built once through the game's own loader.
 * MixSeed derives a seed for each index of a series.
 */
#include "ai/weight_set.h"

#include <array>

#include "ai/ai.h"
#include "ai/table_format.h"
#include "ai/weights.h"
#include "game/net_shape.h"

namespace ujo {

bool ParseWeightSet(const std::string (&texts)[4], WeightSet& out, std::string& error) {
    // A table passes only when both the parsed count and the count implied by its text length
    // match. The first failure returns at once, which can leave out partly filled.
    if (ParseNetTable(texts[0], out.LotWeights) != kLotRecords ||
        RecordCount(texts[0].size()) != kLotRecords) {
        error = "nnet does not hold 941 records";
        return false;
    }
    for (int e = 1; e <= 3; ++e) {
        const std::string& t = texts[e];
        // texts[e] fills SunWeights.epoch[e], so texts 1 to 3 become epochs 1 to 3, matching
        // kWeightTableNames.
        if (ParseNetTable(t, out.SunWeights.epoch[static_cast<std::size_t>(e)]) != kSunRecords ||
            RecordCount(t.size()) != kSunRecords) {
            error = std::string(kWeightTableNames[e]) + " does not hold 545 records";
            return false;
        }
    }
    return true;
}

const WeightSet& BuiltinWeights(int players) {
    // Built on the first call through a scratch Game. A function-local static is initialised once,
    // even when several threads make that first call.
    static const std::array<WeightSet, 3> sets = [] {
        std::array<WeightSet, 3> s;
        for (int n = 3; n <= 5; ++n) {
            Game g;
            LoadPlayerNet(g, n);
            s[static_cast<std::size_t>(n - 3)].LotWeights = g.LotWeights;
            s[static_cast<std::size_t>(n - 3)].SunWeights = g.SunWeights;
        }
        return s;
    }();
    // Player counts 3, 4 and 5 map to entries 0, 1 and 2.
    return sets[static_cast<std::size_t>(players - 3)];
}

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t index) {
    // Using index + 1 keeps index 0 from zeroing its term. The xor-shift-multiply rounds then
    // spread every input bit over the whole result.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + (index + 1) * 0xD1B54A32D192ED03ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace ujo
