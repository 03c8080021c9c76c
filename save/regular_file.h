// Reading a file the program keeps (settings, the saved game, the window's place) or a tool is
// given, where the path may name something that is not a file: a FIFO would block the start
// forever, a device would never end, a directory has no text. Only regular files are read, and
// only up to a limit.
#pragma once

#include <cstddef>
#include <string>

namespace ujo::save {

struct RegularFile {
    enum class Status {
        Read,        // text holds the file (or its first maxBytes bytes, when cut)
        Missing,     // nothing at the path
        NotRegular,  // a directory, FIFO, socket or device
        TooLarge,    // larger than maxBytes, and the caller asked for the whole file
        Unreadable,  // no permission, or an error while reading
    };
    Status status = Status::Missing;
    std::string text;
    std::string detail;  // the system's reason, for a log; empty when read
};

// What to do with a file larger than the limit: refuse it (a saved game, which is useless cut),
// or read its first maxBytes bytes (settings, whose later lines are ignored anyway).
enum class Oversize { Refuse, Cut };

// Opens without blocking (a FIFO would wait for a writer), checks the opened file itself
// (fstat, so nothing can be swapped in between the check and the read) and reads at most
// maxBytes bytes.
RegularFile ReadRegularFile(const std::string& path, std::size_t maxBytes, Oversize oversize);

}  // namespace ujo::save
