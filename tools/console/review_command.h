// The console's headless commands on logged games: `review FILE`, and the tool runs that check
// replay and the review's estimates on seeded games of the automatic player.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ujo::console {

// Runs `review FILE [ROLLOUTS]`, `replay-check GAMES [SEED]` or `review-check DECISIONS [SEED
// [ROLLOUTS]]`; returns the exit code, or -1 when args name none of them.
int RunLogCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ujo::console
