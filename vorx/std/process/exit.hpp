// Ending the process in order, from any thread.
//
//   if (bad) vorx::process::exit(2);
//   return vorx::process::ExitCode::FAILURE;     // from an rt::start entry
//
// exit() runs the runtime's clean-up (standard output written out and left
// unbuffered), then the C library's exit on this thread; a thread that calls
// it while another is already exiting waits for the process to end.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"

namespace vorx::process {

// Clean-up, then the C library's exit(code). Never returns.
[[noreturn]] VORX_API void exit(i32 code);

// A process exit status of 0 to 255.
class ExitCode {
 public:
  static const ExitCode SUCCESS;
  static const ExitCode FAILURE;

  constexpr explicit ExitCode(u8 code) noexcept : code_(code) {}
  static constexpr ExitCode from(u8 code) noexcept { return ExitCode(code); }

  constexpr i32 to_i32() const noexcept { return code_; }
  friend constexpr bool operator==(ExitCode, ExitCode) noexcept = default;

  // process::exit with this code.
  [[noreturn]] VORX_API void exit_process() const;

  // "ExitCode(unix_exit_status(1))"
  VORX_API core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  u8 code_;
};

inline constexpr ExitCode ExitCode::SUCCESS{0};
inline constexpr ExitCode ExitCode::FAILURE{1};

}  // namespace vorx::process
