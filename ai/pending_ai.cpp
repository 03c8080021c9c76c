// Valuation procedures that are declared but not built yet.
#include <string_view>

#include "ai/ai.h"

namespace ujo {

bool PendingAi(std::string_view p) {
    for (std::string_view name :
         {"CalcGround", "calcneurons", "ActiveFunction", "FinActive", "CalcSunIsWorthGround",
          "CalcSunOnBlockGround", "CalcSunIsWorthNeurons", "SunFinActive"}) {
        if (p == name) return true;
    }
    return false;
}

void CalcGround(Game&, int) {}
void calcneurons(Game&, int) {}
float ActiveFunction(float&) {
    return 0;
}
float FinActive(float&) {
    return 0;
}
void CalcSunIsWorthGround(Game&, int, int) {}
void CalcSunOnBlockGround(Game&, int, int) {}
void CalcSunIsWorthNeurons(Game&, int, int) {}
double SunFinActive(float) {
    return 0;
}

}  // namespace ujo
