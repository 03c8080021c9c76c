// A search's rollouts skip the status line, its history and the tool tips, and copy a position
// without the texts and the log. Nothing a decision reads may change with that: seeded games and
// rollouts from their positions end alike both ways, scores and generator state bit for bit.
#include <gtest/gtest.h>

#include "tools/fingerprint/rollout_check.h"

namespace ujo {
namespace {

void Differs(const char* what, long game, long step) {
    ADD_FAILURE() << what << " differs: game " << game << ", step " << step;
}

// Games of 3, 4 and 5 players, Easy Mode among them, whole and as rollouts for every seat from
// every 20th position.
TEST(QuietRollouts, EndAsPlayThatWritesItsTexts) {
    rollout_check::Tally tally;
    for (long i = 0; i < 150; ++i) rollout_check::CheckGame(11, i, 20, tally, Differs);
    EXPECT_EQ(tally.games, 150);
    EXPECT_GT(tally.rollouts, 1000);
    EXPECT_EQ(tally.mismatches, 0);
}

}  // namespace
}  // namespace ujo
