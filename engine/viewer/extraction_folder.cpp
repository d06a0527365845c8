#include "engine/viewer/extraction_folder.h"

#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace {

constexpr std::string_view kPrefix = "~HV";
// The characters mkdtemp puts in place of "XXXXXX".
constexpr std::size_t kUniqueLength = 6;

// The process id in an extraction folder's name ("~HV", the id in decimal, ".", the six
// characters mkdtemp chose); nothing for any other name.
std::optional<std::uint32_t> ExtractionFolderProcess(std::string_view name) {
    if (!name.starts_with(kPrefix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0 || name.front() == '0' ||
        name.size() - dot - 1 != kUniqueLength)
        return std::nullopt;
    std::uint32_t pid = 0;
    const auto [end, fault] = std::from_chars(name.data(), name.data() + dot, pid);
    if (fault != std::errc() || end != name.data() + dot)
        return std::nullopt;
    return pid;
}

}  // namespace

std::optional<std::string> CreateExtractionFolder() {
    std::string folder = platform::GetTempPath() + std::string(kPrefix) +
                         std::to_string(platform::CurrentProcessId()) + '.' +
                         std::string(kUniqueLength, 'X');
    if (::mkdtemp(folder.data()) == nullptr)
        return std::nullopt;
    return folder + '/';
}

void RemoveStaleExtractionFolders() {
    platform::RemoveFoldersOfEndedProcesses(ExtractionFolderProcess);
}
