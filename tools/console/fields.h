// The record's fields by name, for reading and writing them from the console.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/record.h"

namespace ujo::console {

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
nlohmann::ordered_json RecordJson(Game& g);

}  // namespace ujo::console
