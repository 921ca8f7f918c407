// RawStderr: a formatting sink straight onto descriptor 2.
//
// For the abort and fatal paths: every write_str is one unbuffered, unlocked
// write loop (stderr_write_all), so formatting into it allocates nothing and
// takes no lock.
//
//   vorx::sys::stdio::RawStderr err;
//   vorx::write<"thread {} failed: {}\n">(err, id, reason);
//
// A closed descriptor 2 counts as written; any other write failure is an
// Error, which stops the render (the OS error is kept in `last_error`).
#pragma once

#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::sys::stdio {

struct RawStderr {
  core::io::Result<void> last_error = core::Ok();

  core::fmt::Result write_str(Str text) {
    last_error = stderr_write_all(text);
    if (last_error.is_ok()) return core::Ok();
    return core::Err(core::fmt::Error{});
  }
};

}  // namespace vorx::sys::stdio
