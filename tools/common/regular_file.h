// Reading files the tools take from outside: only regular files, so that a FIFO or a device
// given as a table, checkpoint or shard is refused instead of blocking start-up forever.
#pragma once

#include <string>

namespace ujo {

// Reads the whole of `path` into `text`; false with `error` naming the file when it cannot be
// opened, is not a regular file or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& text, std::string& error);

}  // namespace ujo
