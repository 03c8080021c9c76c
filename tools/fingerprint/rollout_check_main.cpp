// ujo-rollout-check: plays the games of the fingerprint series both ways (writing the texts and
// skipping them, whole and as rollouts from their positions) and compares how they end; searches
// bids from some of its positions and compares each rollout with the same rollout played alone.
// Usage: ujo-rollout-check [GAMES [SEED [EVERY]]]; a rollout starts at every EVERY-th position.
// Exit status 1 when any pair differs.
#include <cstdio>
#include <cstdlib>

#include "tools/fingerprint/rollout_check.h"

namespace {

void Report(const char* what, long game, long step) {
    std::printf("differs: %s, game %ld, step %ld\n", what, game, step);
}

}  // namespace

int main(int argc, char** argv) {
    const long games = argc > 1 ? std::atol(argv[1]) : 3000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int every = argc > 3 ? std::atoi(argv[3]) : 25;
    if (games <= 0 || every <= 0) {
        std::fprintf(stderr, "usage: ujo-rollout-check [GAMES [SEED [EVERY]]]\n");
        return 2;
    }
    ujo::rollout_check::Tally tally;
    for (long i = 0; i < games; ++i) ujo::rollout_check::CheckGame(seed, i, every, tally, Report);
    std::printf(
        "%ld whole games, %ld rollouts and %ld rollouts of searched bids compared, %ld differ\n",
        tally.games, tally.rollouts, tally.searched, tally.mismatches);
    return tally.mismatches == 0 ? 0 : 1;
}
