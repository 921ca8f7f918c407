// The interim panic handler.
//
// Until the unwinding machinery (hook registry, default hook, exception
// object) is in place, a panic reports "panicked at {location}:\n{message}\n"
// on standard error and aborts. The message is rendered straight into
// descriptor 2, so the report allocates nothing.
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/core/panicking/panic_info.hpp"
#include "vorx/std/process/abort.hpp"
#include "vorx/std/sys/stdio/raw_stderr_sink.hpp"

namespace __vorxc {

void vorx_begin_unwind(const vorx::core::panicking::PanicInfo* info) {
  vorx::sys::stdio::RawStderr err;
  // A failing descriptor 2 leaves nothing to report to; abort regardless.
  (void)vorx::write<"panicked at {}:\n{}\n">(err, *info->location, *info->message);
  vorx::process::abort();
}

}  // namespace __vorxc
