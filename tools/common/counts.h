// A count on a tool's command line (games, steps, iterations): a whole number within its range,
// read from the text before any conversion, so that a negative or huge number is refused with
// the range rather than wrapped, clamped to the largest integer or taken as a request to
// allocate for it.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <string>

namespace ujo {

inline CLI::Validator Count(long long lo, long long hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            long long v = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, v);
            if (ec != std::errc() || at != end || v < lo || v > hi)
                return "\"" + text + "\" is not a whole number from " + range;
            return {};
        },
        "COUNT " + range);
}

}  // namespace ujo
