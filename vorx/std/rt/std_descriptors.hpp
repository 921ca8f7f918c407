// Descriptors 0, 1 and 2 open before the program runs.
//
// A program started with one of them closed would otherwise see its first
// opened file take that number, and its prints land in that file. Each
// closed one is opened on /dev/null instead.
#pragma once

namespace vorx::rt::std_descriptors {

// Re-opens every closed descriptor of 0 to 2 on /dev/null: found with one
// poll when the kernel allows it, else by fcntl(F_GETFD) on each. Failing to
// open /dev/null, or an unexpected poll error, aborts at once.
void make_valid() noexcept;

}  // namespace vorx::rt::std_descriptors
