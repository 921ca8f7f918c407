// The runtime entry: what a program's start code calls with its entry.
//
// lang_start_internal prepares the process (main-thread identity, open
// descriptors 0 to 2, the SIGPIPE disposition of `sigpipe`, the stack
// overflow guard, the saved arguments), runs `main` with panics caught, runs the clean-up and
// claims the exit, and returns the exit code: main's result sign-extended,
// or 101 when it panicked. C++ programs reach it through rt::start
// (start.hpp).
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::rt {

// The entry callable: the usual type-erased header, then the call.
struct MainTable {
  core::DynHeader header;
  i32 (*call)(void* self);
};
using MainRef = core::DynRef<MainTable>;

// The broken-pipe policy byte of the start code.
enum class SigpipePolicy : u8 {
  Default = 0,         // SIGPIPE ignored; children get the default action
  Inherit = 1,         // left as inherited
  Ignore = 2,          // ignored, and children inherit that
  RestoreDefault = 3,  // the default action
};

// Set when the program chose a policy explicitly (1, 2 or 3); process
// spawning then leaves the child's SIGPIPE disposition as it is.
extern VORX_API core::sync::Atomic<bool> BROKEN_PIPE_POLICY_SET;

VORX_API isize lang_start_internal(MainRef main, isize argc, const u8* const* argv, u8 sigpipe);

}  // namespace vorx::rt
