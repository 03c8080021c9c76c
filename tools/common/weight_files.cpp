#include "tools/common/weight_files.h"

#include <fstream>
#include <sstream>

namespace ujo {

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

bool ReadWeightSet(const std::string& dir, int players, WeightSet& out, std::string& error) {
    std::string texts[4];
    for (int b = 0; b < 4; ++b) {
        const std::string path =
            dir + "/p" + std::to_string(players) + "data/" + kWeightTableNames[b];
        if (!ReadFile(path, texts[b])) {
            error = "cannot read " + path;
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
