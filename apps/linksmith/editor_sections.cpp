#include "apps/linksmith/editor_sections.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

#include "apps/linksmith/section_lookup.h"
#include "engine/container/file_section.h"
#include "engine/container/hotspot_section.h"
#include "engine/container/image_section.h"
#include "engine/container/panorama_note.h"
#include "platform/files.h"
#include "platform/safe_save.h"

namespace {

struct Failure {
    const char* text;
};

// `size` bytes at the stream's position; fewer when the stream ends first.
std::vector<std::uint8_t> ReadBytes(std::FILE* stream, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    return bytes;
}

// The section `tag` of `stream`, read whole; empty when absent or of size 0.
std::vector<std::uint8_t> ReadSection(std::FILE* stream, std::string_view tag) {
    return ReadBytes(stream, FindSectionInFile(stream, tag));
}

// The whole of `file`; nothing when it cannot be read whole.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const HeldFile& file) {
    const std::optional<std::uint64_t> size = file.Size();
    if (!size || *size > std::numeric_limits<std::size_t>::max())
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

// Stores or deletes one section; false when a non-empty one could not be stored.
bool SetOrDelete(SectionArchive& archive, std::string_view tag,
                 std::span<const std::uint8_t> data) {
    return archive.SetSection(tag, data) == data.size();
}

void SetImageFromBareFile(const HeldFile& source, SectionArchive& archive) {
    const std::optional<std::vector<std::uint8_t>> image = ReadWholeFile(source);
    if (!image || !IsStorableImageFile(*image))
        throw Failure{kFileIoErrorText};
    if (!SetOrDelete(archive, "BTMP", *image))
        throw Failure{kNoMemoryText};
}

// The record's entries as the "FILE" section, refused from their sizes when beyond its bounds;
// the old section goes before the entries' bytes are read.
void SetEmbeddedFiles(std::span<const EmbeddedFile> files, SectionArchive& archive) {
    if (files.size() > kMaxEmbeddedFiles)
        throw Failure{kNoMemoryText};
    std::uint64_t held = 0;
    for (const EmbeddedFile& file : files) {
        if (file.size > kMaxEmbeddedBytes - held)
            throw Failure{kNoMemoryText};
        held += file.size;
    }
    archive.SetSection(kFileSectionName, {});
    if (files.empty())
        return;
    std::vector<std::vector<std::uint8_t>> contents;
    std::vector<EmbeddedFileEntry> entries;
    for (const EmbeddedFile& file : files) {
        std::optional<std::vector<std::uint8_t>> bytes = ReadEmbeddedBytes(file);
        if (!bytes)
            throw Failure{kFileIoErrorText};
        contents.push_back(std::move(*bytes));
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        entries.push_back(EmbeddedFileEntry{files[i].name, contents[i]});
    const std::optional<std::vector<std::uint8_t>> section = BuildFileSection(entries);
    if (!section || !SetOrDelete(archive, kFileSectionName, *section))
        throw Failure{kNoMemoryText};
}

}  // namespace

EditedSections ReadEditedSections(std::FILE* stream) {
    EditedSections sections;
    for (const SectionHotspot& hotspot :
         ParseHotspotSection(ReadSection(stream, kHotspotSectionName))) {
        sections.hotspots.push_back(FromSectionHotspot(hotspot));
    }
    // An INIT of another length, which the viewer ignores, and a NOTE without its mark are not
    // the editor's: the save keeps them, and they are not read.
    const std::uint32_t initSize = FindSectionInFile(stream, kInitSectionName);
    if (initSize == kInitSectionSize)
        sections.initialView = ReadInitForEditor(ReadBytes(stream, initSize));
    sections.keepFileInit = initSize != 0 && initSize != kInitSectionSize;
    const std::uint32_t noteSize = FindSectionInFile(stream, kNoteSectionName);
    if (noteSize != 0 && std::fgetc(stream) == kPanoramaNoteMark) {
        sections.note = ReadBytes(stream, noteSize - 1);
        sections.note.insert(sections.note.begin(), kPanoramaNoteMark);
    } else {
        sections.keepFileNote = noteSize != 0;
    }
    return sections;
}

bool BuildSavedArchive(const HeldFile& source, const SaveContent& content, SectionArchive& archive,
                       std::string& error) {
    try {
        if (::lseek(source.Descriptor(), 0, SEEK_SET) != 0 ||
            archive.ReadFrom(source.Descriptor()) == 0)
            SetImageFromBareFile(source, archive);

        const std::optional<InitSectionBytes> init = BuildEditorInitSection(content.initialView);
        if (!content.keepFileInit && !SetOrDelete(archive, kInitSectionName,
                                                  init ? std::span<const std::uint8_t>(*init)
                                                       : std::span<const std::uint8_t>{}))
            throw Failure{kNoMemoryText};

        std::vector<SectionHotspot> hotspots;
        for (const HotspotRecord& record : content.hotspots)
            hotspots.push_back(ToSectionHotspot(record));
        const std::optional<std::vector<std::uint8_t>> hotspotSection =
            hotspots.empty() ? std::vector<std::uint8_t>{} : BuildHotspotSection(hotspots);
        if (!hotspotSection)
            throw Failure{kFileIoErrorText};
        if (!SetOrDelete(archive, kHotspotSectionName, *hotspotSection))
            throw Failure{kNoMemoryText};

        SetEmbeddedFiles(content.embeddedFiles, archive);

        if (!content.keepFileNote && !SetOrDelete(archive, kNoteSectionName, content.note))
            throw Failure{kNoMemoryText};
        return true;
    } catch (const Failure& failure) {
        error = failure.text;
    } catch (const std::bad_alloc&) {
        error = kNoMemoryText;
    }
    return false;
}

std::optional<HeldFile> SaveArchiveAndHold(const SectionArchive& archive,
                                           const std::string& target) {
    const std::uint32_t total = archive.ListSections();
    std::optional<HeldFile> written;
    const platform::SaveWriter write = [&](int fd) {
        if (total == 0 || archive.WriteTo(fd) != total)
            return false;
        written = HeldFile::ReopenForReading(fd);
        return written.has_value();
    };
    if (platform::SaveFileSafely(target, write) != platform::SaveResult::Saved)
        return std::nullopt;
    return written;
}
