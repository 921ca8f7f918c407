// DisplayBuffer<N>: a text sink of N bytes on the stack. A write that would
// not fit fails and writes nothing, so a buffer sized for the longest text
// of a type never fails for that type.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::net {

template <usize N>
class DisplayBuffer {
 public:
  fmt::Result write_str(Str text) noexcept {
    if (text.size() > N - len_) return Err(fmt::Error{});
    __builtin_memcpy(buf_ + len_, text.data(), text.size());
    len_ += text.size();
    return Ok();
  }
  Str as_str() const noexcept { return Str(buf_, len_); }

 private:
  char buf_[N];
  usize len_ = 0;
};

}  // namespace vorx::core::net
