// ThreadId: a process-wide unique, never reused, never zero 64-bit number
// naming a thread.
//
// Ids are handed out from one counter, first 1, then 2, and so on. A thread
// gets its id the first time anybody asks for it (`current_id()`), which may
// be long before it has a handle; it keeps that id for its whole life.
#pragma once

#include <compare>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::thread {

class ThreadId {
 public:
  // Allocates a new id. Panics with "failed to generate unique thread ID:
  // bitspace exhausted" once every 64-bit value has been handed out.
  VORX_API static ThreadId new_id();

  // The id with the value `value`, which names a thread only if an earlier
  // `new_id` returned it. Zero is not an id.
  static constexpr Option<ThreadId> from_u64(u64 value) noexcept {
    if (value == 0) return None;
    return Some(ThreadId(value));
  }

  // The id with the value `value`, which the caller knows to be non-zero.
  static constexpr ThreadId from_nonzero_unchecked(u64 value) noexcept { return ThreadId(value); }

  constexpr u64 as_u64() const noexcept { return value_; }

  // "ThreadId(1)"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_tuple("ThreadId").field(value_).finish();
  }

  friend constexpr bool operator==(ThreadId, ThreadId) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(ThreadId, ThreadId) noexcept = default;

 private:
  explicit constexpr ThreadId(u64 value) noexcept : value_(value) {}

  // The cold half of `new_id`.
  [[noreturn]] VORX_API VORX_COLD static void exhausted();

  u64 value_;
};

static_assert(sizeof(ThreadId) == 8);

}  // namespace vorx::thread
