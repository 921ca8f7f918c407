#include "vorx/std/sys/pal/unix/fatal.hpp"

#include <unistd.h>

#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/pal/unix/write_all.hpp"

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
    (void)write_all_fd(STDERR_FILENO, line, n, true);
  } else {
    for (Str piece : {PREFIX, message, SUFFIX}) (void)write_all_fd(STDERR_FILENO, piece.data(), piece.size(), true);
  }
  abort_internal();
}

}  // namespace vorx::sys::pal::unix
