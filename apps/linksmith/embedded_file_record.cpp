#include "apps/linksmith/embedded_file_record.h"

#include "apps/linksmith/section_lookup.h"
#include "engine/container/file_section.h"

std::optional<EmbeddedFileRecord> ReadEmbeddedFileRecord(
    const std::shared_ptr<const HeldFile>& file) {
    const ReadStream stream = file->OpenStream();
    if (!stream)
        return std::nullopt;
    const std::uint32_t size = FindSectionInFile(stream.get(), kFileSectionName);
    const long start = std::ftell(stream.get());
    if (size == 0 || size > kMaxFileSectionBytes)
        return EmbeddedFileRecord{};
    if (start < 0)
        return std::nullopt;
    std::vector<std::uint8_t> section(size);
    section.resize(std::fread(section.data(), 1, section.size(), stream.get()));
    EmbeddedFileRecord record;
    for (const EmbeddedFileEntry& entry : ParseFileSection(section)) {
        const auto within = static_cast<std::uint64_t>(entry.contents.data() - section.data());
        record.push_back(EmbeddedFile{std::string(entry.name),
                                      entry.contents.size(),
                                      file,
                                      static_cast<std::uint64_t>(start) + within,
                                      {}});
    }
    return record;
}

std::optional<std::vector<std::uint8_t>> ReadEmbeddedBytes(const EmbeddedFile& entry) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry.size));
    if (!entry.holder ||
        entry.holder->ReadAt(entry.offset, bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}
