// The record and the board as JSON. The console's dump and the saved game share this one
// serialisation, so a player's saved game reads exactly like a developer's dump of the same
// position, and the fields a game is made of are named in one table.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/record.h"

namespace ujo::save {

using Json = nlohmann::ordered_json;

// A record field by name, for reading and writing it from the console.
struct FieldRef {
    enum class Kind { Int, Real, Text, ReadOnlyText } kind;
    void* ptr;                // int16*, float*, std::string*
    std::string roText = {};  // the value of a read-only text
};

// The field of a name with its indices, or nullopt (unknown name, wrong number of indices, or an
// index out of range).
std::optional<FieldRef> ResolveField(Game& g, std::string_view name, const std::vector<int>& idx);

// Every field of the record as one JSON object; arrays list their values from the lowest index,
// two-dimensional arrays as lists over the first index of lists over the second.
Json RecordJson(const Game& g);

// The fields that make up a game in progress (not the fixed tables, the weights or what start-up
// derives from the options), written as RecordJson writes them.
Json GameFieldsJson(const Game& g);
// Reads those fields back into g, each value checked for its type, shape and range; a save of an
// older version lacks the fields added since, which keep their values. Returns the first problem
// found, or nullopt. On a problem g may be half written: read into a copy.
std::optional<std::string> ReadGameFields(Game& g, const Json& j, int version);

// Colours as "#rrggbb".
std::string ColorText(Color c);
std::optional<Color> ParseColor(const std::string& s);

Json ControlJson(const Control& c);
Json MenuItemJson(const MenuItem& m);
// Every control by name (indexed ones as arrays, null where a slot has no control) and the menu.
Json BoardJson(const Board& b);

// A generator state as the files keep it: sixteen hex digits; nullopt for anything else.
std::string GeneratorText(std::uint64_t state);
std::optional<std::uint64_t> ParseGeneratorText(const Json& j);

}  // namespace ujo::save
