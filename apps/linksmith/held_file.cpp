#include "apps/linksmith/held_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/files.h"

namespace {

// An unnamed file open for reading and writing in `folder`: one the file system never names
// where it can, else one whose name goes at once.
int OpenUnnamedFile(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string name = folder + "linksmith-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

}  // namespace

std::optional<HeldFile> HeldFile::OpenRegular(const std::string& path) {
    const int fd = platform::OpenUserFileForReading(path);
    if (fd < 0)
        return std::nullopt;
    return HeldFile(fd);
}

std::optional<HeldFile> HeldFile::CopyOf(const HeldFile& source) {
    const int fd = OpenUnnamedFile(platform::GetTempPath());
    if (fd < 0)
        return std::nullopt;
    HeldFile copy(fd);
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<std::uint8_t> chunk(kChunk);
    for (std::uint64_t offset = 0;;) {
        const std::size_t got = source.ReadAt(offset, chunk.data(), chunk.size());
        if (platform::WriteFully(fd, chunk.data(), got) != got)
            return std::nullopt;
        offset += got;
        if (got < chunk.size())
            break;
    }
    // A read cut short by an error is no copy: the whole file must have come.
    if (copy.Size() != source.Size())
        return std::nullopt;
    return copy;
}

std::optional<HeldFile> HeldFile::ReopenForReading(int fd) {
    const int reopened =
        ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (reopened < 0)
        return std::nullopt;
    return HeldFile(reopened);
}

std::string HeldFile::SamePath() const {
    return "/proc/self/fd/" + std::to_string(fd_.Get());
}

ReadStream HeldFile::OpenStream() const {
    return ReadStream(std::fopen(SamePath().c_str(), "rbe"));
}

std::optional<std::uint64_t> HeldFile::Size() const {
    struct stat status {};
    if (fd_.Get() < 0 || ::fstat(fd_.Get(), &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t HeldFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    return platform::ReadFullyAt(fd_.Get(), offset, buffer, size);
}
