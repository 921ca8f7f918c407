/*
 * Scans backwards from the end, so the search costs only the text after the last newline.
 */
#include "vorx/alloc/io/buffered/line_writer_shim.hpp"

#include <string.h>

namespace vorx::alloc::io::internal {

usize last_newline(const u8* p, usize n) noexcept {
  if (n == 0) return 0;
  const void* hit = memrchr(p, '\n', n);
  return hit ? static_cast<usize>(static_cast<const u8*>(hit) - p) : n;
}

}  // namespace vorx::alloc::io::internal
