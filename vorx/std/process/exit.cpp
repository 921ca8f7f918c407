/*
 * Ends the process through the runtime, with ExitCode widening its byte to i32 and taking the same
 * path as a plain code.
 */
#include "vorx/std/process/exit.hpp"

#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/rt/cleanup.hpp"
#include "vorx/std/sys/exit/exit.hpp"

namespace vorx::process {

void exit(i32 code) {
  // Must run first, because the next call does not return.
  rt::cleanup();
  sys::exit::exit(code);
}

void ExitCode::exit_process() const { process::exit(to_i32()); }

core::fmt::Result ExitCode::fmt_debug(core::fmt::Formatter& f) const {
  return vorx::write<"ExitCode(unix_exit_status({}))">(f, code_);
}

}  // namespace vorx::process
