// The one way the program reads a JSON file of its own (a saved game, a kept game, the trainer's
// checkpoint): a file of another origin may be of any shape, and the JSON library's tree grows,
// copies and compares by recursion, so a deep enough file overflows the stack wherever the tree
// is later used. Text larger than the caller's limit is refused unread, and the nesting depth is
// checked while the text is parsed (the library's event interface), before any deep tree exists.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "save/record_json.h"

namespace ujo::save {

// Deeper than any file the program writes (a saved game nests four levels, a checkpoint three),
// and shallow enough for any stack.
inline constexpr int kMaxJsonDepth = 64;

struct JsonRead {
    std::optional<Json> json;  // the text's value, or nullopt when it was refused
    std::string problem;       // why it was refused, for a log
};

// Parses text as one JSON value when it is at most maxBytes long, nests arrays and objects at
// most maxDepth deep and repeats no key within an object (the program never writes one twice, and
// a reader could not tell which one counts).
JsonRead ReadJson(std::string_view text, std::size_t maxBytes, int maxDepth = kMaxJsonDepth);

}  // namespace ujo::save
