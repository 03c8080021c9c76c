// Valuation procedures that are declared but not built yet.
#include <string_view>

#include "ai/ai.h"

namespace ujo {

bool PendingAi(std::string_view p) {
    for (std::string_view name :
         {"Load3PlayerNet", "Load4PlayerNet", "Load5PlayerNet", "CalcGround", "calcneurons",
          "ActiveFunction", "FinActive", "CalcSunIsWorthGround", "CalcSunOnBlockGround",
          "CalcSunIsWorthNeurons", "SunFinActive"}) {
        if (p == name) return true;
    }
    return false;
}

void Load3PlayerNet(Game& g) { g.NetPlayers = 3; }
void Load4PlayerNet(Game& g) { g.NetPlayers = 4; }
void Load5PlayerNet(Game& g) { g.NetPlayers = 5; }
void LoadPlayerNet(Game& g, int players) {
    if (players == 3) Load3PlayerNet(g);
    if (players == 4) Load4PlayerNet(g);
    if (players == 5) Load5PlayerNet(g);
}
void CalcGround(Game&, int) {}
void calcneurons(Game&, int) {}
float ActiveFunction(float&) { return 0; }
float FinActive(float&) { return 0; }
void CalcSunIsWorthGround(Game&, int, int) {}
void CalcSunOnBlockGround(Game&, int, int) {}
void CalcSunIsWorthNeurons(Game&, int, int) {}
double SunFinActive(float) { return 0; }

}  // namespace ujo
