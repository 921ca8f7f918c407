// OwnedFd: a descriptor owned by a value, closed when the value goes.
//
//   vorx::io::OwnedFd fd = vorx::io::stdout().take_fd().unwrap();
//   int raw = fd.as_raw_fd();
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::io {

class OwnedFd {
 public:
  // Takes ownership of `fd`, which must be open.
  explicit OwnedFd(int fd) noexcept : fd_(fd) {}
  OwnedFd(OwnedFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  OwnedFd& operator=(OwnedFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  ~OwnedFd() { reset(); }

  int as_raw_fd() const noexcept { return fd_; }
  // Gives the descriptor up without closing it.
  int into_raw_fd() && noexcept { return std::exchange(fd_, -1); }

  // A second descriptor for the same open file, close-on-exec, numbered 3
  // or above.
  VORX_API core::io::Result<OwnedFd> try_clone() const;

  // "OwnedFd { fd: 5 }"
  VORX_API core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  // Errors of close are ignored: the descriptor is gone either way.
  VORX_API void reset() noexcept;

  int fd_;
};

}  // namespace vorx::io
