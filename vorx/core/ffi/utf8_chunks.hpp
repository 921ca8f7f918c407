// Utf8Chunks: a byte string cut into runs of valid UTF-8, each followed by
// at most one invalid sequence.
//
//   for (Utf8Chunk c : Utf8Chunks(bytes)) {
//     out(c.valid);                            // Str, possibly empty
//     if (!c.invalid.is_empty()) out("\uFFFD");
//   }
//
// An invalid sequence is a maximal subpart: the longest prefix of a
// well-formed sequence (one to three bytes), or a single byte that starts
// none. A sequence cut short by the end of the input is one invalid chunk.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/iter/next_cursor.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/from_utf8.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::ffi {

struct Utf8Chunk {
  Str valid;
  Slice<const u8> invalid;
};

class Utf8Chunks {
 public:
  explicit Utf8Chunks(Slice<const u8> bytes) noexcept : rest_(bytes) {}

  // The next chunk, or None at the end.
  Option<Utf8Chunk> next() noexcept {
    if (rest_.is_empty()) return None;
    const Result<Str, str::Utf8Error> r = str::from_utf8(rest_);
    if (r.is_ok()) {
      rest_ = Slice<const u8>();
      return Some(Utf8Chunk{r.value(), Slice<const u8>()});
    }
    const usize good = r.error().valid_up_to();
    const Option<u8> bad_len = r.error().error_len();
    const usize bad = bad_len.is_some() ? *bad_len : rest_.size() - good;
    const Utf8Chunk chunk{Str(reinterpret_cast<const char*>(rest_.data()), good),
                          rest_.subslice_unchecked(good, bad)};
    rest_ = rest_.subslice_unchecked(good + bad, rest_.size() - good - bad);
    return Some(chunk);
  }

  // Range-for support.
  using Cursor = core::iter::NextCursor<Utf8Chunks>;
  Cursor begin() { return Cursor(*this); }
  core::iter::NextSentinel end() const noexcept { return {}; }

 private:
  Slice<const u8> rest_;
};

}  // namespace vorx::core::ffi
