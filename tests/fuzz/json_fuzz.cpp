// libFuzzer target: any bytes through the one JSON reader of the program's files, and as a kept
// game. The reader refuses with a reason or reads a value no deeper than its cap, which writes
// and reads back to the same value; a kept game is read or refused in the player's words. The
// seed corpus holds the shapes that used to crash a reader: nesting hundreds of levels deep, and
// wide arrays and objects.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "save/game_log_json.h"
#include "save/json_read.h"

namespace {

void Require(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) {
        std::fprintf(stderr, "json reader: %s %s\n", what, detail.c_str());
        std::abort();
    }
}

int Depth(const ujo::save::Json& j) {
    int deepest = 0;
    if (j.is_structured()) {
        for (const auto& item : j) deepest = std::max(deepest, Depth(item));
        return deepest + 1;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ujo::save::JsonRead read = ujo::save::ReadJson(text, ujo::save::kMaxGamesFileSize);
    if (read.json) {
        Require(Depth(*read.json) <= ujo::save::kMaxJsonDepth, "a value deeper than the cap");
        const std::string again = read.json->dump();
        const ujo::save::JsonRead reread = ujo::save::ReadJson(again, again.size());
        Require(reread.json.has_value(), "a value written back is refused:", reread.problem);
        Require(*reread.json == *read.json, "a value written back reads otherwise");
    } else {
        Require(!read.problem.empty(), "a refusal without a reason");
    }
    const auto kept = ujo::save::ReadGamesFile(text);
    if (const auto* problem = std::get_if<ujo::save::LoadProblem>(&kept))
        Require(!problem->message.empty() && !problem->detail.empty(), "a refusal without words");
    return 0;
}
