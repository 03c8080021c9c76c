#include "tools/common/weight_files.h"

#include "ai/table_format.h"
#include "tools/common/regular_file.h"

namespace ujo {

bool ReadWeightSet(const std::string& dir, int players, WeightSet& out, std::string& error) {
    std::string texts[4];
    for (int b = 0; b < 4; ++b) {
        const std::string path =
            dir + "/p" + std::to_string(players) + "data/" + kWeightTableNames[b];
        if (!ReadRegularFile(path, texts[b], error)) return false;
        // The game's parser reads a damaged field as zero; a table from outside is refused.
        if (!CheckTableText(texts[b], error)) {
            error = path + ": " + error;
            return false;
        }
    }
    if (!ParseWeightSet(texts, out, error)) {
        error = dir + ": " + error;
        return false;
    }
    return true;
}

}  // namespace ujo
