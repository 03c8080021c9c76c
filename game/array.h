// Fixed arrays indexed over the same ranges as the rules describe them (1..5 players, 1..18 tile
// types, 0..941 weights), so rule code reads like its description and an index outside the range
// stops a debug build at once instead of shifting silently.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace ujo {

template <class T, int Lo, int Hi>
struct Arr {
    static_assert(Lo <= Hi);
    static constexpr int kLo = Lo;
    static constexpr int kHi = Hi;
    std::array<T, Hi - Lo + 1> v{};

    T& operator()(int i) {
        assert(i >= Lo && i <= Hi);
        return v[static_cast<std::size_t>(i - Lo)];
    }
    const T& operator()(int i) const {
        assert(i >= Lo && i <= Hi);
        return v[static_cast<std::size_t>(i - Lo)];
    }
    void fill(const T& x) { v.fill(x); }
    T* data() { return v.data(); }
    const T* data() const { return v.data(); }
    bool operator==(const Arr&) const = default;
};

// Two-dimensional; the first index varies fastest, so Suns(1..4, p) of one player, Tiles(1..18, p)
// of one player and SunWeights(1..545, e) of one epoch each lie together in memory.
template <class T, int Lo1, int Hi1, int Lo2, int Hi2>
struct Arr2 {
    static_assert(Lo1 <= Hi1 && Lo2 <= Hi2);
    static constexpr int kLo1 = Lo1, kHi1 = Hi1, kLo2 = Lo2, kHi2 = Hi2;
    static constexpr int kN1 = Hi1 - Lo1 + 1;
    std::array<T, (Hi1 - Lo1 + 1) * (Hi2 - Lo2 + 1)> v{};

    T& operator()(int i, int j) {
        assert(i >= Lo1 && i <= Hi1 && j >= Lo2 && j <= Hi2);
        return v[static_cast<std::size_t>((j - Lo2) * kN1 + (i - Lo1))];
    }
    const T& operator()(int i, int j) const {
        assert(i >= Lo1 && i <= Hi1 && j >= Lo2 && j <= Hi2);
        return v[static_cast<std::size_t>((j - Lo2) * kN1 + (i - Lo1))];
    }
    // Address of element (Lo1, j): the column j as a contiguous run of kN1 values.
    T* column(int j) { return &(*this)(Lo1, j); }
    const T* column(int j) const { return &(*this)(Lo1, j); }
    void fill(const T& x) { v.fill(x); }
    bool operator==(const Arr2&) const = default;
};

}  // namespace ujo
