// The lowest address of the initial thread's stack, found from inside a
// signal handler.
//
// The C library answers this through pthread_getattr_np, which for the
// initial thread opens and parses /proc/self/maps with buffered stdio and
// asks for the CPU affinity: most of what an empty program costs to start.
// Only the stack overflow report needs the answer, and only for a fault on
// the initial thread, so the guard takes two cheap readings at start-up (the
// stack's top word and the stack limit) and does the rest when such a fault
// arrives, with async-signal-safe calls only: the mapping that holds the
// top word ends the stack; its size is the limit, cut down to a whole number
// of pages and to the gap above the mapping below it. That is the same rule
// the C library applies, so both give the same address.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::sys::pal::unix::main_stack {

// What start-up records.
struct Snapshot {
  usize top_word;  // an address inside the stack's topmost mapping
  u64 limit;       // the soft RLIMIT_STACK, RLIM_INFINITY included
  usize page;      // the page size, a power of two
};

// Reads /proc/self/maps incrementally, in pieces of any size, and finds the
// lowest stack address for `Snapshot`. Allocates nothing.
class MapsScanner {
 public:
  explicit MapsScanner(const Snapshot& s) noexcept : snap_(s) {}

  void feed(const char* p, usize n) noexcept;

  // The lowest address, or None when no mapping holds the top word.
  Option<usize> finish() const noexcept;

 private:
  void end_of_range() noexcept;

  enum class State : u8 { From, To, Rest };
  Snapshot snap_;
  State state_ = State::From;
  bool bad_line_ = false;
  usize from_ = 0;
  usize to_ = 0;
  usize last_to_ = 0;
  bool found_ = false;
  usize lowest_ = 0;
};

// Start-up's readings for the calling thread, which must be the initial
// one. None when the stack limit cannot be read.
Option<Snapshot> snapshot(usize page) noexcept;

// Opens and scans /proc/self/maps; async-signal-safe. None when the file
// cannot be read or no mapping holds the top word.
Option<usize> lowest_address(const Snapshot& s) noexcept;

}  // namespace vorx::sys::pal::unix::main_stack
