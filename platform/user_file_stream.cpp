#include "platform/user_file_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

UserFileStream::UserFileStream(const std::string& path)
    : std::istream(nullptr), buffer_(OpenUserFileForReading(path)) {
    rdbuf(&buffer_);
    if (!buffer_.IsOpen())
        setstate(std::ios::failbit);
}

UserFileStream::Buffer::Buffer(int fd) : fd_(fd), data_(fd >= 0 ? kBufferBytes : 0) {
    setg(data_.data(), data_.data(), data_.data());
}

UserFileStream::Buffer::~Buffer() {
    if (fd_ >= 0)
        ::close(fd_);
}

UserFileStream::Buffer::int_type UserFileStream::Buffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (fd_ < 0)
        return traits_type::eof();
    const std::size_t got = ReadFully(fd_, data_.data(), data_.size());
    setg(data_.data(), data_.data(), data_.data() + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize UserFileStream::Buffer::xsgetn(char_type* bytes, std::streamsize count) {
    if (count <= 0)
        return 0;
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    std::memcpy(bytes, gptr(), static_cast<std::size_t>(buffered));
    gbump(static_cast<int>(buffered));
    if (buffered == count || fd_ < 0)
        return buffered;
    return buffered + static_cast<std::streamsize>(ReadFully(
                          fd_, bytes + buffered, static_cast<std::size_t>(count - buffered)));
}

UserFileStream::Buffer::pos_type UserFileStream::Buffer::seekoff(off_type offset,
                                                                 std::ios_base::seekdir from,
                                                                 std::ios_base::openmode) {
    if (fd_ < 0)
        return pos_type(off_type(-1));
    // The file's position is ahead of the stream's by what the buffer still holds.
    const off_type unread = egptr() - gptr();
    const int whence = from == std::ios_base::beg   ? SEEK_SET
                       : from == std::ios_base::cur ? SEEK_CUR
                                                    : SEEK_END;
    const off_t at = ::lseek(
        fd_, static_cast<off_t>(from == std::ios_base::cur ? offset - unread : offset), whence);
    setg(data_.data(), data_.data(), data_.data());
    return at < 0 ? pos_type(off_type(-1)) : pos_type(static_cast<off_type>(at));
}

UserFileStream::Buffer::pos_type UserFileStream::Buffer::seekpos(pos_type position,
                                                                 std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace platform
