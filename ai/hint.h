// The hint's pieces that tests reach on their own: the way it writes numbers and its judgement of
// whether a God exchange is worth advising.
#pragma once

#include <string>

#include "game/record.h"

namespace ujo {

// A worth as the hint writes it: taken down to one decimal in single precision, with a leading
// blank or minus, no zero before the point and no point for whole numbers ("-.1", " 5.3", " 2").
std::string HintNumber(float x);

// Whether a God exchange for a block tile of this worth to the human is worth advising, given the
// valuation tables of the hint's snapshot.
bool HintExchangeAdvised(const Game& g, float bestWorth);

}  // namespace ujo
