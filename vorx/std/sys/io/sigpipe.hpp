// What a write to a pipe or socket nobody reads any more does to the
// process: the signal the kernel sends then either ends the process (the
// default) or is ignored, and the write fails with EPIPE instead.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::sys::io {

enum class BrokenPipe : u8 {
  Ignore,  // the write fails with EPIPE
  Kill,    // the signal's default action
};

// Sets the disposition of the broken-pipe signal (the call named "signal").
core::io::Result<void> on_broken_pipe(BrokenPipe action) noexcept;

}  // namespace vorx::sys::io
