// Owns one file descriptor.
#pragma once

#include <unistd.h>

#include <utility>

namespace shellns {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    UniqueFd(std::move(o)).Swap(*this);
    return *this;
  }
  ~UniqueFd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over; the caller closes it.
  int Release() { return std::exchange(fd_, -1); }
  void Swap(UniqueFd& o) noexcept { std::swap(fd_, o.fd_); }

 private:
  int fd_ = -1;
};

}  // namespace shellns
