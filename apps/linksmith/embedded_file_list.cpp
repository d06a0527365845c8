#include "apps/linksmith/embedded_file_list.h"

#include <algorithm>
#include <functional>

#include "apps/linksmith/editor_sections.h"
#include "apps/linksmith/linksmith_editor.h"
#include "engine/container/file_section.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Listed(const EmbeddedFile& entry) {
    return entry.name.starts_with('~');
}

}  // namespace

std::string FormatFileSize(std::uint64_t size) {
    const std::string digits = std::to_string(size);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

bool SameFileName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

std::vector<std::size_t> EmbeddedFileList::ListedEntries() const {
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < record_.size(); ++i) {
        if (Listed(record_[i]))
            listed.push_back(i);
    }
    return listed;
}

std::vector<EmbeddedFileRow> EmbeddedFileList::Rows() const {
    std::vector<EmbeddedFileRow> rows;
    for (const std::size_t i : ListedEntries()) {
        const EmbeddedFile& entry = record_[i];
        rows.push_back({entry.name.substr(1),
                        entry.addedFrom.empty() ? std::string(kEmbeddedSource) : entry.addedFrom,
                        entry.size});
    }
    return rows;
}

void EmbeddedFileList::Refuse(const char* text) const {
    if (showMessage_)
        showMessage_(text);
    else
        platform::MessageBox(owner_, text, kLinksmithCaption, platform::MB_OK);
}

bool EmbeddedFileList::AddEmbeddedFileRow(const std::string& path) {
    std::optional<HeldFile> source = HeldFile::OpenRegular(path);
    const std::optional<std::uint64_t> size = source ? source->Size() : std::nullopt;
    if (!size)
        return false;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (std::any_of(record_.begin(), record_.end(), [&](const EmbeddedFile& entry) {
            return Listed(entry) && SameFileName(entry.name.substr(1), name);
        })) {
        Refuse(kDuplicateEmbeddedNameText);
        return false;
    }
    std::uint64_t held = 0;
    for (const EmbeddedFile& entry : record_)
        held += entry.size;
    if (record_.size() >= kMaxEmbeddedFiles ||
        *size > kMaxEmbeddedBytes - std::min(held, kMaxEmbeddedBytes)) {
        Refuse(kNoMemoryText);
        return false;
    }
    std::optional<HeldFile> copy = HeldFile::CopyOf(*source);
    const std::optional<std::uint64_t> copied = copy ? copy->Size() : std::nullopt;
    if (!copied) {
        Refuse(kFileIoErrorText);
        return false;
    }
    record_.push_back(EmbeddedFile{"~" + name, *copied,
                                   std::make_shared<const HeldFile>(std::move(*copy)), 0,
                                   platform::ParentDirectory(path)});
    return true;
}

void EmbeddedFileList::RemoveRows(std::span<const int> rows) {
    const std::vector<std::size_t> listed = ListedEntries();
    std::vector<std::size_t> entries;
    for (const int row : rows) {
        if (row >= 0 && row < static_cast<int>(listed.size()))
            entries.push_back(listed[static_cast<std::size_t>(row)]);
    }
    std::sort(entries.begin(), entries.end(), std::greater<>());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    for (const std::size_t entry : entries)
        record_.erase(record_.begin() + static_cast<std::ptrdiff_t>(entry));
}
