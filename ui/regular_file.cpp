#include "ui/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace ujoui {

FileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
    FileRead out;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) out.problem = QString::fromLocal8Bit(std::strerror(errno));
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.problem = QStringLiteral("it is not a regular file");
        return out;
    }
    QByteArray bytes;
    char buffer[16384];
    // One byte more than allowed tells a file that is too large, whatever its size claims.
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.problem = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    ::close(fd);
    if (bytes.size() > maxBytes) {
        bytes.truncate(maxBytes);
        out.tooLarge = true;
    }
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace ujoui
