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
// Error, which stops the render (the errno is kept in `last_errno`).
#pragma once

#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::sys::stdio {

struct RawStderr {
  int last_errno = 0;

  core::fmt::Result write_str(Str text) {
    const int err = stderr_write_all(text);
    if (err == 0) return core::Ok();
    last_errno = err;
    return core::Err(core::fmt::Error{});
  }
};

}  // namespace vorx::sys::stdio
