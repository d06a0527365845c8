#pragma once
// A file descriptor owned by one object: closed when the object goes or takes another, handed
// on by a move. Any thread, one at a time per object.

#include <unistd.h>

#include <utility>

namespace platform {

class UniqueFd {
  public:
    UniqueFd() = default;
    // Takes `fd` (-1: none).
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Close(); }

    // The descriptor, still owned here; -1 when none.
    int Get() const { return fd_; }

  private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int fd_ = -1;
};

}  // namespace platform
