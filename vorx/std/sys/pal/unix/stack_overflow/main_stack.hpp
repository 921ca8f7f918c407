// The lowest address of the initial thread's stack, found from inside a
// signal handler without opening a file.
//
// The C library answers this through pthread_getattr_np, which for the
// initial thread opens and parses /proc/self/maps with buffered stdio and
// asks for the CPU affinity: most of what an empty program costs to start.
// Opening that file when the fault arrives instead fails exactly when a
// report is most wanted: in a process that has used up its descriptors, or
// one that runs where /proc is not mounted. So nothing is opened at all.
//
// The kernel lets the initial stack grow down until the mapping spans the
// stack limit (RLIMIT_STACK), counted from the mapping's end; and when it
// laid the process out it kept that much address space below the stack's
// end free of other mappings. The mapping's end is where the kernel put the
// executable's file name (AT_EXECFN in the auxiliary vector): last, just
// below one null word at the very top. So the stack's top word, that name
// and the limit give the lowest address the stack can reach, with plain
// memory reads and one system call. It is the address the C library finds
// in the mappings as long as no mapping was forced into the space the limit
// keeps free.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::sys::pal::unix::main_stack {

// What start-up records: two loads, no system call.
struct Snapshot {
  usize top_word;  // an address inside the stack's topmost mapping
  usize page;      // the page size, a power of two
};

// What the handler reads when a fault asks.
struct Reading {
  usize top_word;    // as recorded at start-up
  usize execfn;      // AT_EXECFN: the executable's name, highest in the stack
  usize execfn_len;  // its length without the NUL
  u64 limit;         // the soft RLIMIT_STACK, RLIM_INFINITY included
  usize page;
};

// The lowest address the stack can grow down to, a page boundary. None
// when the reading gives no such bound: an infinite limit (see the .cpp
// for why), a limit larger than the address space below the stack, or a
// name that does not lie above the top word.
Option<usize> lowest_address(const Reading& r) noexcept;

// Start-up's readings for the calling thread, which must be the initial
// one.
Snapshot snapshot(usize page) noexcept;

// Reads the name and the limit now and applies the rule above;
// async-signal-safe, errno left as it was found.
Option<usize> lowest_address(const Snapshot& s) noexcept;

}  // namespace vorx::sys::pal::unix::main_stack
