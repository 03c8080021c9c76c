// Rollouts that skip their texts against play that writes them: the same seeded games and the
// same rollouts from their positions, played both ways, must end with the same scores and the same
// generator state, bit for bit.
#pragma once

#include <array>
#include <cstdint>

namespace ujo::rollout_check {

// How one play ended: every seat's score, the generator's state and the game state.
struct Outcome {
    std::array<int, 6> score{};
    std::uint64_t random = 0;
    int state = 0;
    bool operator==(const Outcome&) const = default;
};

struct Tally {
    long games = 0;     // whole games compared
    long rollouts = 0;  // rollouts from mid-game positions compared
    long searched = 0;  // rollouts of searched bids compared with the same rollouts played alone
    long mismatches = 0;
};

// Game i of the fingerprint series from `seed`, played both ways from the start: as the window
// plays it, and with the rollout flags set after the deal. Then, from every `every`-th position of
// the played game, one rollout for a seat taken in turn, played from a full copy writing its texts
// and from a search's copy skipping them. Bids are searched too, with a few rollouts per option
// that meet where they can, and each of those rollouts is played alone as well: the human's where
// one of those positions is his bid, and a computer player's where the opening bids of every
// `every`-th auction stand. Each differing pair counts as a mismatch and is reported through
// `report` when given.
void CheckGame(std::uint64_t seed, long i, int every, Tally& tally,
               void (*report)(const char* what, long game, long step) = nullptr);

}  // namespace ujo::rollout_check
