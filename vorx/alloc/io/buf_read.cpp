/*
 * Reads up to a delimiter by looping over fill_buf and consume, copying each lent piece into the
 * caller's vector.
 */
#include "vorx/alloc/io/buf_read.hpp"

#include <string.h>

namespace vorx::alloc::io {

using core::Ok;

Result<usize> read_until(BufRead& r, u8 delim, Vec<u8>& buf) {
  usize total = 0;
  for (;;) {
    Result<Slice<const u8>> filled = r.fill_buf();
    if (filled.is_err()) {
      if (filled.error().is_interrupted()) continue;
      // Bytes appended by earlier rounds stay in buf.
      return std::move(filled).err();
    }
    const Slice<const u8> avail = filled.value();
    const void* hit = avail.is_empty() ? nullptr : memchr(avail.data(), delim, avail.size());
    // The delimiter is taken too: for "ab\ncd" and a newline the hit is at 2, take is 3, and "cd"
    // stays buffered for the next read.
    const usize take = hit ? static_cast<usize>(static_cast<const u8*>(hit) - avail.data()) + 1 : avail.size();
    buf.extend_from_slice(Slice<const u8>(avail.data(), take));
    r.consume(take);
    total += take;
    if (hit != nullptr || take == 0) return Ok(total);
  }
}

Result<usize> BufRead::read_until(u8 delim, Vec<u8>& buf) { return io::read_until(*this, delim, buf); }

Result<usize> read_line(BufRead& r, String& buf) {
  // This calls the free read_until, so a reader's own override of the member is not used here.
  return append_to_string(
      buf, [](void* self, Vec<u8>& bytes) { return io::read_until(*static_cast<BufRead*>(self), '\n', bytes); },
      &r);
}

}  // namespace vorx::alloc::io
