// Reading the program's own small files (settings, the window's place, the kept game) only when
// they are regular files: a FIFO or a device put in their place must not hang or feed the start.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace ujoui {

struct FileRead {
    std::optional<QByteArray> bytes;  // nothing when the file is missing or cannot be used
    QString problem;                  // why a file that is there cannot be used; empty otherwise
    bool tooLarge = false;            // more than maxBytes: bytes holds the first maxBytes
};

// Reads at most maxBytes of path. The file is opened without waiting (a FIFO with no writer would
// block an ordinary open) and checked to be a regular file before a byte is read.
FileRead ReadRegularFile(const QString& path, qint64 maxBytes);

}  // namespace ujoui
