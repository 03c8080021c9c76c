/*
 * Adapts the save layer's regular-file reader to Qt: the path is encoded to the file system's
 * bytes and read under a byte limit, and the outcome becomes a FileRead holding bytes, a reason,
 * or neither.
 */
#include "ui/regular_file.h"

#include <QFile>

#include "save/regular_file.h"

namespace ujoui {

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    using ujo::save::Oversize;
    using Status = ujo::save::RegularFile::Status;
    const std::string name = QFile::encodeName(path).toStdString();
    const auto limit = static_cast<std::size_t>(maxBytes);
    ujo::save::RegularFile r = ujo::save::ReadRegularFile(name, limit, Oversize::Refuse);
    FileRead out;
    if (r.status == Status::TooLarge) {
        // The caller decides what a file too large is worth: it gets the first maxBytes bytes.
        r = ujo::save::ReadRegularFile(name, limit, Oversize::Cut);
        // Set only when the cutting read succeeds; any other status of that second read goes
        // through the switch below like a first one.
        out.tooLarge = r.status == Status::Read;
    }
    switch (r.status) {
        case Status::Read:
            out.bytes = QByteArray(r.text.data(), static_cast<qsizetype>(r.text.size()));
            break;
        case Status::Missing:
            break;
        case Status::NotRegular:
            out.problem = QStringLiteral("it is not a regular file");
            break;
        case Status::TooLarge:
        case Status::Unreadable:
            out.problem = QString::fromStdString(r.detail);
            break;
    }
    return out;
}

}  // namespace ujoui
