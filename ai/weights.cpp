// Loading a player count's weight set into the record.
#include "ai/weights.h"

#include <array>

#include "ai/ai.h"
#include "ai/table_format.h"

namespace ujo {
namespace {

template <class Weights>
int ParseInto(std::string_view text, const TableKind& kind, Weights& w) {
    // Values are parsed into a zeroed 0-based buffer, and only the n read are copied into the
    // 1-based w(1..n), so later entries keep their old values. Returning n lets callers compare it
    // with the expected record count.
    std::array<float, Weights::kRecords> values{};
    const int n = ParseTable(text, kind, values.data());
    for (int i = 1; i <= n; ++i) w(i) = values[static_cast<std::size_t>(i - 1)];
    return n;
}

// Loads the set of `players` (3, 4 or 5) into LotWeights and SunWeights.
void LoadNet(Game& g, int players) {
    // NetPlayers records which count's set the Game now holds. The counts that ParseNetTable
    // returns are not checked here.
    g.NetPlayers = static_cast<int16>(players);
    const std::string_view* blocks = kWeightTables[players - 3];
    ParseNetTable(blocks[kNnetBlock], g.LotWeights);
    for (int e = 1; e <= 3; ++e) ParseNetTable(blocks[e], g.SunWeights.epoch[e]);
}

}  // namespace

int ParseNetTable(std::string_view text, LotNetWeights& w) {
    return ParseInto(text, kLotTable, w);
}

int ParseNetTable(std::string_view text, SunNetWeights& w) {
    return ParseInto(text, kSunTable, w);
}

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
    // Any count other than 3, 4 or 5 leaves g unchanged.
    if (players == 3) Load3PlayerNet(g);
    if (players == 4) Load4PlayerNet(g);
    if (players == 5) Load5PlayerNet(g);
}

}  // namespace ujo
