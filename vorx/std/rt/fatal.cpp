#include "vorx/std/rt/fatal.hpp"


#include "vorx/std/process/abort.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::rt {

namespace {
constexpr Str kPrefix = "fatal runtime error: ";
constexpr Str kSuffix = ", aborting\n";
// Lines up to this size are assembled on the stack and written at once, so
// that concurrent failures interleave only at line boundaries.
constexpr usize kLineBuffer = 512;
}  // namespace

void runtime_fatal(Str message) noexcept {
  char line[kLineBuffer];
  if (kPrefix.size() + message.size() + kSuffix.size() <= sizeof line) {
    usize n = 0;
    for (Str piece : {kPrefix, message, kSuffix}) {
      __builtin_memcpy(line + n, piece.data(), piece.size());
      n += piece.size();
    }
    sys::stdio::stderr_write_all(line, n);
  } else {
    sys::stdio::stderr_write_all(kPrefix);
    sys::stdio::stderr_write_all(message);
    sys::stdio::stderr_write_all(kSuffix);
  }
  process::abort();
}

}  // namespace vorx::rt
