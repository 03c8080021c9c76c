#include <string_view>

#include "game/rules.h"

namespace ujo {

// Each area that still has procedures to build lists them; an area with none left drops its list.
bool PendingRules(std::string_view procedure);
bool PendingGod(std::string_view procedure);
bool PendingAi(std::string_view procedure);

bool IsBuilt(std::string_view procedure) {
    return !PendingRules(procedure) && !PendingGod(procedure) && !PendingAi(procedure);
}

}  // namespace ujo
