// The identity of a waiting thread: the address of a one-byte thread-local.
//
// Each live thread has its own copy of the byte, so two threads alive at
// the same time never share the address, and reading it costs neither a
// counter nor a system call. It is not a ThreadId: a thread started after
// this one exits may get the same address.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::sync::mpmc::waker {

// The byte whose address is the identity; its value is never used.
extern VORX_API __thread u8 DUMMY __attribute__((tls_model("initial-exec")));

inline usize current_thread_id() noexcept { return reinterpret_cast<usize>(&DUMMY); }

}  // namespace vorx::sync::mpmc::waker
