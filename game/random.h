// The game's single uniform generator in [0, 1). Every random draw of a game goes through it, in
// the order the rules make them, so that one seed and one series of actions replay one game.
#pragma once

#include <cmath>
#include <cstdint>

namespace ujo {

class Random {
  public:
    // Values carry 24 bits, so a draw narrowed to single precision is exact and stays below 1.
    static constexpr double kStep = 1.0 / 16777216.0;

    void Seed(std::uint64_t seed) { state_ = seed ^ 0x9E3779B97F4A7C15ull; }

    double Next() {
        // splitmix64: small, fast and good enough for shuffling tiles.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 40) * kStep;
    }

    // A draw narrowed to single precision.
    float NextSingle() { return static_cast<float>(Next()); }

    // floor(n * r + b): an integer in b .. b + n - 1.
    int Draw(int n, int b) { return static_cast<int>(std::floor(n * Next() + b)); }

    std::uint64_t State() const { return state_; }
    void SetState(std::uint64_t s) { state_ = s; }
    bool operator==(const Random&) const = default;

  private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace ujo
