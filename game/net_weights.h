// Weight tables of the two networks. They are indexed as the tables are written — the weight from
// input j to hidden unit h at (h - 1) * inputs + j, then the hidden units' weights to the output,
// then the output's bias — but stored input by input, so that a network sums all its hidden units
// for one input from one contiguous run of memory, each unit still in input order.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "game/net_shape.h"

namespace ujo {

// A number that no table's values have had before (never 0).
inline std::uint64_t NewWeightsVersion() {
    static constinit std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <int In, int Hidden>
class NetWeights {
  public:
    static constexpr int kInputs = In;
    static constexpr int kHidden = Hidden;
    static constexpr int kRecords = In * Hidden + Hidden + 1;

    // The weight of table index i (0..kRecords; index 0 is not used). Whoever may write gets a
    // new version, so write through this alone, and write before the next valuation.
    float& operator()(int i) {
        version_ = NewWeightsVersion();
        return v_[Slot(i)];
    }
    const float& operator()(int i) const { return v_[Slot(i)]; }

    // Which values the table holds: equal versions mean equal values (a copy keeps its
    // original's version), so the networks' results can be remembered by it across copies of
    // the game, its rollouts included, without comparing the weights.
    std::uint64_t version() const { return version_; }

    // Unit h's (0-based) weight from input j (1-based) is hidden()[(j - 1) * Hidden + h].
    const float* hidden() const { return v_.data() + 1; }
    // The weights to the output from hidden unit h = 1..Hidden and from the bias (h = Hidden + 1)
    // are output()[h - 1].
    const float* output() const { return v_.data() + 1 + In * Hidden; }

    bool operator==(const NetWeights& o) const { return v_ == o.v_; }

  private:
    static std::size_t Slot(int i) {
        assert(i >= 0 && i <= kRecords);
        if (i >= 1 && i <= In * Hidden) {
            const int h = (i - 1) / In, j = (i - 1) % In;
            return static_cast<std::size_t>(1 + j * Hidden + h);
        }
        return static_cast<std::size_t>(i);
    }

    std::array<float, kRecords + 1> v_{};
    std::uint64_t version_ = NewWeightsVersion();
};

using LotNetWeights = NetWeights<kLotInputs, kLotHidden>;
using SunNetWeights = NetWeights<kSunInputs, kSunHidden>;

// The sun network's weights of the three epochs, indexed (i, epoch) as the tables are; epoch 0 is
// not used.
struct SunWeightSets {
    std::array<SunNetWeights, 4> epoch{};

    float& operator()(int i, int e) {
        assert(e >= 0 && e <= 3);
        return epoch[static_cast<std::size_t>(e)](i);
    }
    const float& operator()(int i, int e) const {
        assert(e >= 0 && e <= 3);
        return epoch[static_cast<std::size_t>(e)](i);
    }
    const SunNetWeights& Epoch(int e) const { return epoch[static_cast<std::size_t>(e)]; }

    bool operator==(const SunWeightSets&) const = default;
};

}  // namespace ujo
