#include "tools/common/regular_file.h"

#include "save/regular_file.h"

namespace ujo {

namespace {

// Far beyond any table, checkpoint or shard the tools write; a file this large is a mistake.
constexpr std::size_t kToolFileMaxBytes = std::size_t{1} << 32;

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& text, std::string& error) {
    save::RegularFile r = save::ReadRegularFile(path, kToolFileMaxBytes, save::Oversize::Refuse);
    if (r.status != save::RegularFile::Status::Read) {
        error = "cannot read " + path + ": " + r.detail;
        return false;
    }
    text = std::move(r.text);
    return true;
}

}  // namespace ujo
