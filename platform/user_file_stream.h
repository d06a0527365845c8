#pragma once
// A user's file read through a std::istream, for readers written against streams (the bitmap
// class). It is opened by OpenUserFileForReading (platform/files.h), so a FIFO, a device or a
// folder is refused without blocking. Reads go through a buffer of its own; large reads go
// straight to the file; seeking moves the file's position. One thread at a time; the stream
// owns its descriptor and closes it.

#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace platform {

class UserFileStream final : public std::istream {
  public:
    // Opens `path`; the stream is failed (`!stream`) when the file is refused or cannot be
    // opened.
    explicit UserFileStream(const std::string& path);
    UserFileStream(const UserFileStream&) = delete;
    UserFileStream& operator=(const UserFileStream&) = delete;

  private:
    class Buffer final : public std::streambuf {
      public:
        explicit Buffer(int fd);
        ~Buffer() override;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        bool IsOpen() const { return fd_ >= 0; }

      protected:
        int_type underflow() override;
        std::streamsize xsgetn(char_type* bytes, std::streamsize count) override;
        pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

      private:
        int fd_;
        std::vector<char> data_;
    };

    Buffer buffer_;
};

}  // namespace platform
