// Plain POSIX calls rather than QSaveFile: Qt 6.4's QSaveFile renames its temporary file over the
// old one even when the final flush failed, which empties the file on a full disk.
#include "ui/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ujoui {

namespace {

std::string Reason(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Every byte, or the error of the write that failed (a full disk, a file-size limit, a bad disk).
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

std::string ReplaceFile(const std::string& linkOrFile, std::string_view bytes) {
    // A linked file is replaced where it lives, and the link stays.
    std::string path = linkOrFile;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const bool existed = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // A temporary name of this call's own (the writer's thread and a save at exit may replace the
    // same file at once), in the same folder so that the rename stays on one file system and
    // replaces the old file in one step.
    static std::atomic<unsigned long> calls{0};
    const std::string temp =
        path + "." + std::to_string(::getpid()) + "." + std::to_string(++calls) + ".tmp";
    ::unlink(temp.c_str());  // a leftover of a crashed run that had this process id
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Reason("cannot create a file beside it", errno);
    // The new file keeps the old one's permissions (a private file stays private).
    if (existed) ::fchmod(fd, st.st_mode & 07777);
    int error = WriteAll(fd, bytes);
    const char* step = "cannot write";
    if (error == 0 && ::fsync(fd) != 0) error = errno, step = "cannot flush to disk";
    if (::close(fd) != 0 && error == 0) error = errno, step = "cannot finish writing";
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno, step = "cannot replace it";
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        return Reason(step, error);
    }
    // The rename itself reaches the disk with the folder; a failure here loses nothing written.
    const int dir = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

int RemoveStaleTempFiles(const std::string& path) {
    const std::string folder = Folder(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        // "<pid>.<n>" between the two, digits only.
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dot = middle.find('.');
        const auto digits = [](const std::string& s) {
            return !s.empty() && s.size() <= 19 &&
                   s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dot == std::string::npos || !digits(middle.substr(0, dot)) ||
            !digits(middle.substr(dot + 1)))
            continue;
        const long long pid = std::strtoll(middle.substr(0, dot).c_str(), nullptr, 10);
        // Called at a start, before this process writes: a file of its own id is a dead
        // process's that had the same id.
        const bool stale = pid == ::getpid() || pid <= 0 ||
                           pid > std::numeric_limits<pid_t>::max() ||
                           (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (stale && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace ujoui
