// Loading a player count's weight set into the record.
#include "ai/weights.h"

#include "ai/ai.h"
#include "ai/table_format.h"

namespace ujo {
namespace {

// Loads the set of `players` (3, 4 or 5) into LotWeights and SunWeights.
void LoadNet(Game& g, int players) {
    g.NetPlayers = static_cast<int16>(players);
    const std::string_view* blocks = kWeightTables[players - 3];
    ParseTable(blocks[kNnetBlock], kLotTable, &g.LotWeights(1));
    for (int e = 1; e <= 3; ++e) ParseTable(blocks[e], kSunTable, &g.SunWeights(1, e));
}

}  // namespace

void Load3PlayerNet(Game& g) {
    LoadNet(g, 3);
}
void Load4PlayerNet(Game& g) {
    LoadNet(g, 4);
}
void Load5PlayerNet(Game& g) {
    LoadNet(g, 5);
}

void LoadPlayerNet(Game& g, int players) {
    if (players == 3) Load3PlayerNet(g);
    if (players == 4) Load4PlayerNet(g);
    if (players == 5) Load5PlayerNet(g);
}

}  // namespace ujo
