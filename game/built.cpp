#include <string_view>

#include "game/rules.h"

namespace ujo {

// Each area that still has procedures to build lists them; an area with none left drops its list.
bool PendingAi(std::string_view procedure);

bool IsBuilt(std::string_view procedure) {
    return !PendingAi(procedure);
}

}  // namespace ujo
