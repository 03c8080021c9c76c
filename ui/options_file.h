// Options that "ujo.ini" has no line for, kept in a small file of their own beside it so that
// "ujo.ini" stays as other copies of the game read and write it.
#pragma once

#include <QByteArray>

namespace ujoui {

inline constexpr const char* kOptionsFile = "ujo-options.ini";

struct Options {
    bool expertOpponents = false;
    bool operator==(const Options&) const = default;
};

// One "key=value" line per option.
QByteArray OptionsText(const Options& options);
// Reads what it knows of the text; unknown lines and values are ignored, so a damaged or newer
// file leaves the defaults.
Options ParseOptions(const QByteArray& text);

}  // namespace ujoui
