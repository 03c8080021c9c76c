// The score of a civilization set and of a monument collection, as the epoch and final scorings
// count them; the computer players' exact valuations use the same counts.
#pragma once

namespace ujo {

// Points for holding `types` different civilization types: -5 for none, 5, 10, 15 for 3, 4, 5.
constexpr int CivScore(int types) {
    if (types >= 3) return 5 * types - 10;
    if (types <= 0) return -5;
    return 0;
}

// End-of-game points of monument counts m[1..8]: sets of three or more of a type, plus the
// number of types held (7 types count 10, 8 types 15).
constexpr int MonumentScore(const int* m) {
    int score = 0;
    int types = 0;
    for (int t = 1; t <= 8; ++t) {
        if (m[t] >= 3) score += 5 * m[t] - 10;
        if (m[t] > 0) ++types;
    }
    if (types == 7) return score + 10;
    if (types == 8) return score + 15;
    return score + types;
}

// Takes `losses` monuments from counts m[1..8] the cheapest way for the final monument score: a
// type held exactly twice first (2 to 1), then a single, then a set of 3, 4 or 5 reduced, always
// the lowest type that qualifies; a loss that finds nothing takes nothing.
constexpr void LoseMonuments(int* m, int losses) {
    constexpr int kPreference[] = {2, 1, 3, 4, 5};
    for (int k = 0; k < losses; ++k) {
        for (const int want : kPreference) {
            int t = 1;
            while (t <= 8 && m[t] != want) ++t;
            if (t <= 8) {
                --m[t];
                break;
            }
        }
    }
}

}  // namespace ujo
