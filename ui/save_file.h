// Replacing a small file so that a failure can never leave it short: the new bytes go to a
// temporary file beside it, and only a file written, flushed and closed without an error is
// renamed over the old one.
#pragma once

#include <string>
#include <string_view>

namespace ujoui {

// Writes bytes to path, replacing the file there. Returns an empty text on success; otherwise the
// reason (such as "No space left on device"), and the old file, if there was one, is untouched.
std::string ReplaceFile(const std::string& path, std::string_view bytes);

// Removes the temporary files that ReplaceFile calls of processes no longer running left beside
// `path` (a kill or a power cut in the middle of a write): "<path>.<process id>.<n>.tmp".
// Returns how many it removed.
int RemoveStaleTempFiles(const std::string& path);

}  // namespace ujoui
