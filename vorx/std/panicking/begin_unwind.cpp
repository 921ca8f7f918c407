// The interim panic handler.
//
// Until the unwinding machinery (hook registry, default hook, exception
// object) is in place, a panic reports "panicked at {location}:\n{message}\n"
// on standard error and aborts. Messages in template form are not rendered
// yet; their text is left empty.
#include "vorx/core/fmt/decimal.hpp"
#include "vorx/core/panicking/panic_info.hpp"
#include "vorx/std/process/abort.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace {

void write_decimal(vorx::u32 value) {
  char buf[vorx::core::fmt::kMaxU64Digits];
  vorx::sys::stdio::stderr_write_all(vorx::core::fmt::decimal_digits(value, buf + sizeof buf));
}

}  // namespace

namespace __vorxc {

void vorx_begin_unwind(const vorx::core::panicking::PanicInfo* info) {
  using vorx::sys::stdio::stderr_write_all;
  const auto& loc = *info->location;
  stderr_write_all("panicked at ");
  stderr_write_all(loc.file);
  stderr_write_all(":");
  write_decimal(loc.line);
  stderr_write_all(":");
  write_decimal(loc.col);
  stderr_write_all(":\n");
  if (auto text = info->message->as_str(); text.is_some()) stderr_write_all(*text);
  stderr_write_all("\n");
  vorx::process::abort();
}

}  // namespace __vorxc
