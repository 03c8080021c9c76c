/*
 * Reads a file into a string only when the opened object is a regular file, up to a byte limit,
 * and sorts each outcome into a status with the system's reason. A guard owns the descriptor and
 * closes it on every return. The size is checked twice: once from fstat before reading, and again
 * from the bytes actually read.
 */
#include "save/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ujo::save {

namespace {

RegularFile Failed(RegularFile::Status status, const std::string& detail) {
    RegularFile r;
    r.status = status;
    r.detail = detail;
    return r;
}

std::string SystemError(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// Owns one descriptor and closes it when it goes out of scope, so each early return of
// ReadRegularFile releases it. Copying is deleted so the descriptor is closed only once.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

RegularFile ReadRegularFile(const std::string& path, std::size_t maxBytes, Oversize oversize) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // errno is saved at once, before another call can change it.
        const int error = errno;
        // ENOENT, or ENOTDIR for a path through something that is not a directory, counts as
        // missing; every other open error counts as unreadable.
        return Failed(error == ENOENT || error == ENOTDIR ? RegularFile::Status::Missing
                                                          : RegularFile::Status::Unreadable,
                      SystemError("open", error));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return Failed(RegularFile::Status::Unreadable, SystemError("fstat", errno));
    }
    if (!S_ISREG(st.st_mode)) return Failed(RegularFile::Status::NotRegular, "not a regular file");
    // With Cut, a large file passes this check and is cut after reading.
    if (oversize == Oversize::Refuse && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        return Failed(RegularFile::Status::TooLarge,
                      "larger than " + std::to_string(maxBytes) + " bytes");
    }

    // The file may grow while it is read: read one byte beyond the limit to see it.
    RegularFile r;
    r.status = RegularFile::Status::Read;
    char buf[64 * 1024];
    while (r.text.size() <= maxBytes) {
        // Asks only for the bytes left up to maxBytes + 1, so the text never grows more than one
        // byte past the limit. With maxBytes 10 and 4 bytes read, want is 7.
        const std::size_t want = std::min(sizeof buf, maxBytes + 1 - r.text.size());
        const ssize_t n = ::read(fd.get(), buf, want);
        if (n < 0) {
            // A read interrupted by a signal is tried again.
            if (errno == EINTR) continue;
            return Failed(RegularFile::Status::Unreadable, SystemError("read", errno));
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<std::size_t>(n));
    }
    if (r.text.size() > maxBytes) {
        if (oversize == Oversize::Refuse) {
            return Failed(RegularFile::Status::TooLarge,
                          "larger than " + std::to_string(maxBytes) + " bytes");
        }
        // Keeps the first maxBytes bytes.
        r.text.resize(maxBytes);
    }
    return r;
}

}  // namespace ujo::save
