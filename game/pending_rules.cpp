// Rule procedures that are declared but not built yet: they do nothing, and IsBuilt says so.
#include <string_view>

#include "ai/ai.h"
#include "game/rules.h"

namespace ujo {

// True only when p matches one of the fourteen names listed below exactly, case included; any
// other text, the empty string among them, gives false.
bool PendingRules(std::string_view p) {
    for (std::string_view name :
         {"ConfirmStateTwo", "StartAuctionBefore", "UjoAdd", "ClickSun", "EndAuction",
          "AdjustAfterWinning", "DiscardPick", "DiscardTakeBack", "ConfirmDiscards", "EpochIsOver",
          "NewEpoch", "CalculateScores", "ComputerTakeTurn", "Autoplay"}) {
        if (p == name) return true;
    }
    return false;
}

void ConfirmStateTwo(Game&) {}
void StartAuctionBefore(Game&, int) {}
// Returns 0 for every record and turn, and leaves the record as it was.
int UjoAdd(Game&, int) { return 0; }
void ClickSun(Game&, int) {}
void EndAuction(Game&) {}
void AdjustAfterWinning(Game&) {}
void DiscardPick(Game&, int) {}
void DiscardTakeBack(Game&, int) {}
void ConfirmDiscards(Game&) {}
void EpochIsOver(Game&) {}
void NewEpoch(Game&) {}
void CalculateScores(Game&, int) {}
void ComputerTakeTurn(Game&) {}
void Autoplay(Game&) {}

}  // namespace ujo
