#include "vorx/std/panic/backtrace_env.hpp"

#include <stdlib.h>
#include <string.h>

namespace vorx::panicking {

// The C library's getenv, compared in place: no copy, no lock. The
// environment module's reader, which copies the value under its lock, takes
// over here once it exists.
panic::BacktraceStyle backtrace_style_from_environment() {
  const char* value = getenv("VORX_BACKTRACE");
  if (value == nullptr) return panic::BacktraceStyle::Off;
  if (strcmp(value, "full") == 0) return panic::BacktraceStyle::Full;
  if (strcmp(value, "0") == 0) return panic::BacktraceStyle::Off;
  return panic::BacktraceStyle::Short;
}

}  // namespace vorx::panicking
