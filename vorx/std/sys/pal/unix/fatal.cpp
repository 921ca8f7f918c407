#include "vorx/std/sys/pal/unix/fatal.hpp"

#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::sys::pal::unix {

namespace {
constexpr Str PREFIX = "fatal runtime error: ";
constexpr Str SUFFIX = ", aborting\n";
// Lines up to this size are assembled on the stack and written at once, so
// that concurrent failures interleave only at line boundaries.
constexpr usize LINE_BUFFER = 512;
}  // namespace

void fatal_runtime_error(Str message) noexcept {
  char line[LINE_BUFFER];
  if (PREFIX.size() + message.size() + SUFFIX.size() <= sizeof line) {
    usize n = 0;
    for (Str piece : {PREFIX, message, SUFFIX}) {
      __builtin_memcpy(line + n, piece.data(), piece.size());
      n += piece.size();
    }
    (void)stdio::stderr_write_all(line, n);
  } else {
    (void)stdio::stderr_write_all(PREFIX);
    (void)stdio::stderr_write_all(message);
    (void)stdio::stderr_write_all(SUFFIX);
  }
  abort_internal();
}

}  // namespace vorx::sys::pal::unix
