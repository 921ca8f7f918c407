#include "vorx/std/sys/pal/unix/fatal.hpp"

#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::sys::pal::unix {

namespace {
constexpr Str kPrefix = "fatal runtime error: ";
constexpr Str kSuffix = ", aborting\n";
// Lines up to this size are assembled on the stack and written at once, so
// that concurrent failures interleave only at line boundaries.
constexpr usize kLineBuffer = 512;
}  // namespace

void fatal_runtime_error(Str message) noexcept {
  char line[kLineBuffer];
  if (kPrefix.size() + message.size() + kSuffix.size() <= sizeof line) {
    usize n = 0;
    for (Str piece : {kPrefix, message, kSuffix}) {
      __builtin_memcpy(line + n, piece.data(), piece.size());
      n += piece.size();
    }
    (void)stdio::stderr_write_all(line, n);
  } else {
    (void)stdio::stderr_write_all(kPrefix);
    (void)stdio::stderr_write_all(message);
    (void)stdio::stderr_write_all(kSuffix);
  }
  abort_internal();
}

}  // namespace vorx::sys::pal::unix
