// Valuation procedures that are declared but not built yet.
#include <string_view>

#include "ai/ai.h"

namespace ujo {

bool PendingAi(std::string_view p) {
    for (std::string_view name : {"CalcGround", "CalcSunIsWorthGround", "CalcSunOnBlockGround"}) {
        if (p == name) return true;
    }
    return false;
}

void CalcGround(Game&, int) {}
void CalcSunIsWorthGround(Game&, int, int) {}
void CalcSunOnBlockGround(Game&, int, int) {}

}  // namespace ujo
