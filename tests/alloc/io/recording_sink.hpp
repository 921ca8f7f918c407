// A Write that records every call it receives, for tests that count writes.
#pragma once

#include <errno.h>

#include <string>
#include <vector>

#include "vorx/alloc/io/write.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::testing {

struct RecordingSink final : alloc::io::Write {
  // One entry per write or writev call: the bytes it was offered.
  std::vector<std::string> calls;
  // What reached the sink, in order.
  std::string accepted;
  // Each call takes at most this many bytes.
  usize per_call = SIZE_MAX;
  // Calls after the first `fail_after` ones fail with `fail_errno`.
  usize fail_after = SIZE_MAX;
  int fail_errno = EIO;
  usize flushes = 0;

  core::io::Result<usize> write(Slice<const u8> buf) override {
    return take(std::string(reinterpret_cast<const char*>(buf.data()), buf.size()));
  }
  core::io::Result<usize> write_vectored(Slice<const alloc::io::IoSlice> bufs) override {
    std::string all;
    for (const auto& b : bufs) all.append(reinterpret_cast<const char*>(b.data()), b.size());
    return take(all);
  }
  core::io::Result<void> flush() override {
    ++flushes;
    return core::Ok();
  }

 private:
  core::io::Result<usize> take(const std::string& offered) {
    calls.push_back(offered);
    if (calls.size() > fail_after) return core::Err(core::io::Error::from_raw_os_error(fail_errno));
    const usize n = offered.size() < per_call ? offered.size() : per_call;
    accepted.append(offered, 0, n);
    return core::Ok(n);
  }
};

inline Slice<const u8> bytes(const std::string& s) {
  return Slice<const u8>(reinterpret_cast<const u8*>(s.data()), s.size());
}

inline std::string contents(Slice<const u8> s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size()); }

}  // namespace vorx::testing
