#pragma once
// A file the hotspot editor holds open for reading as long as it needs its bytes: the opened
// panorama, so that a rename, a delete or a replacement of its path changes nothing the editor
// reads, and the private copy of each file the user embeds. Movable, not copyable; the
// descriptor closes with the object. Any thread, one at a time per object; reads never move a
// file position the holder relies on.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using ReadStream = std::unique_ptr<std::FILE, StreamCloser>;

class HeldFile {
  public:
    // The file at `path` when it is a regular file that can be read. The open never waits: a
    // FIFO, a device or a socket is refused without a reader or writer being awaited or a byte
    // read. Nothing when it is refused or cannot be opened.
    static std::optional<HeldFile> OpenRegular(const std::string& path);
    // A copy of `source`'s bytes in a file of the editor's own in the temporary folder, which
    // has no name and goes with the copy. Nothing when it could not be made or written whole
    // (a full disk).
    static std::optional<HeldFile> CopyOf(const HeldFile& source);
    // The file that `fd` is open on, whatever its mode, opened anew for reading; `fd` stays the
    // caller's. Nothing when it cannot be opened.
    static std::optional<HeldFile> ReopenForReading(int fd);

    int Descriptor() const { return fd_.Get(); }
    // A path that opens this very file, whatever has become of its name since (Linux's
    // "/proc/self/fd/N"), valid while the object lives.
    std::string SamePath() const;
    // A stdio stream of its own over this very file, for reading from its start; null when it
    // cannot be opened (no descriptor left).
    ReadStream OpenStream() const;
    // The size in bytes; nothing when it cannot be had.
    std::optional<std::uint64_t> Size() const;
    // Reads up to `size` bytes from byte `offset`, retrying interrupted and partial reads; how
    // many were read (fewer only at the end of the file or on an error).
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;

  private:
    explicit HeldFile(int fd) : fd_(fd) {}

    platform::UniqueFd fd_;
};
