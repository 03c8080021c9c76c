// God exchange and hint procedures that are declared but not built yet.
#include <string_view>

#include "ai/ai.h"
#include "game/rules.h"

namespace ujo {

bool PendingGod(std::string_view p) {
    for (std::string_view name : {"GodStart", "GodChoose", "GodExchange", "hint_Click", "HintTurnAdvice"}) {
        if (p == name) return true;
    }
    return false;
}

void GodStart(Game&) {}
void GodChoose(Game&, int) {}
void GodExchange(Game&) {}
void hint_Click(Game&) {}
TurnAdvice HintTurnAdvice(Game&) { return {}; }

}  // namespace ujo
