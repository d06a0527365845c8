#include "apps/linksmith/embedded_files_sync.h"

#include <algorithm>

#include "platform/files.h"

namespace {

// Writes `entry`'s bytes to `path` a piece at a time; a copy cut short is removed.
void WriteEntry(const EmbeddedFile& entry, const std::string& path) {
    platform::File file;
    if (!entry.holder || !file.Open(path, platform::File::Mode::CreateWrite))
        return;
    constexpr std::uint64_t kChunk = 1 << 20;
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(kChunk, entry.size)));
    for (std::uint64_t done = 0; done < entry.size;) {
        const auto part = static_cast<std::size_t>(std::min(kChunk, entry.size - done));
        if (entry.holder->ReadAt(entry.offset + done, chunk.data(), part) != part ||
            file.Write(chunk.data(), part) != part) {
            file.Close();
            platform::DeleteFile(path);
            return;
        }
        done += part;
    }
    if (!file.Close())
        platform::DeleteFile(path);
}

}  // namespace

void SynchroniseExtractedFiles(const std::string& directory, const EmbeddedFileRecord& before,
                               const EmbeddedFileRecord& after) {
    if (directory.empty())
        return;
    const auto names = [&](const std::string& file) {
        return std::any_of(after.begin(), after.end(),
                           [&](const EmbeddedFile& entry) { return entry.name == file; });
    };
    for (const std::string& file : platform::ListFiles(directory, "~*.*")) {
        if (!names(file))
            platform::DeleteFile(directory + file);
    }
    for (const EmbeddedFile& entry : after) {
        const std::string path = directory + entry.name;
        const bool known = std::find(before.begin(), before.end(), entry) != before.end();
        if (entry.name.starts_with('~') && (!known || !platform::FileExists(path)))
            WriteEntry(entry, path);
    }
}
