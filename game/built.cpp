#include <string_view>

#include "game/rules.h"

namespace ujo {

// Each area that still has procedures to build lists them; an area with none left drops its list.
// Every area is built now.
bool IsBuilt(std::string_view) {
    return true;
}

}  // namespace ujo
