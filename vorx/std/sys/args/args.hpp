// The program's argument count and vector, as the C library handed them
// over. They are saved twice: when the library is loaded, by its entry in
// the initialiser array (so a program that never starts through the runtime
// has them too), and again by the runtime start-up with what the start code
// passed. The strings themselves are the program's: nothing is copied.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::sys::args {

// The saved words: 0 and null at load, null meaning that no arguments are
// known. Written before the program's own code runs and read without a lock
// afterwards; relaxed atomic accesses keep a read well-defined even beside a
// write (a thread started from a static constructor while start-up saves).
extern isize SAVED_ARGC;
extern const u8* const* SAVED_ARGV;

struct Saved {
  isize argc;
  const u8* const* argv;  // argc entries, then a null one; null if unknown
};

// Saves `argc` and `argv` (the load-time entry and the runtime start-up).
void init(isize argc, const u8* const* argv) noexcept;

// The arguments saved last.
VORX_API Saved saved() noexcept;

}  // namespace vorx::sys::args
