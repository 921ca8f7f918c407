// Descriptors 0, 1 and 2 open before the program runs (the work behind the
// runtime's start-up step of the same purpose).
#pragma once

namespace vorx::sys::stdio {

// Re-opens every closed descriptor of 0 to 2 on /dev/null: found with one
// poll when the kernel allows it, else by fcntl(F_GETFD) on each. Failing to
// open /dev/null, or an unexpected poll error, aborts at once (nothing is
// set up yet to report it). The descriptors opened here are not
// close-on-exec: they stand for the standard ones, which a started process
// is meant to inherit.
void open_closed_std_descriptors() noexcept;

}  // namespace vorx::sys::stdio
