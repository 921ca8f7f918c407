// The one convention for system calls in the platform layer.
//
// A C-library function or raw system call reports failure by returning -1
// and setting errno; `cvt` turns its result into the value or an io::Error,
// and `cvt_r` retries while the failure is EINTR (for calls that must be
// retried, as every call in a loop is). Calls that return their error number
// instead (the pthread family) go through `cvt_nz`. Nothing here allocates:
// an OS error is one word.
//
//   io::Result<int> fd = cvt_r("open", [&] { return ::open64(path, O_RDONLY | O_CLOEXEC); });
//
// Each helper takes the call's name. That name is the test seam: a test can
// make the named call fail with a chosen errno (ENOSYS, EPERM, EINTR, EXDEV
// ...) for its next few calls, without a kernel that does so on its own (see
// syscall_fault.hpp). While no test has installed a fault the seam costs one
// relaxed load and a predicted branch.
#pragma once

#include <errno.h>

#include <type_traits>

#include "vorx/core/io/error.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"

namespace vorx::sys::pal::unix {

using core::Err;
using core::Ok;

// The value of a call that returns -1 and sets errno on failure, or the
// error; the named call fails with an injected errno first, when a test
// installed one.
template <class F>
inline auto cvt(const char* name, F&& call) -> core::io::Result<std::invoke_result_t<F&>> {
  using T = std::invoke_result_t<F&>;
  static_assert(std::is_integral_v<T> || std::is_pointer_v<T>, "a system call returns an integer");
  if (auto code = fault::injected(name); code.is_some())
    return Err(core::io::Error::from_raw_os_error(*code));
  const T r = call();
  if (r == T(-1)) [[unlikely]]
    return Err(core::io::Error::last_os_error());
  return Ok(r);
}

// As cvt, retrying while the call fails with EINTR (an injected EINTR
// included, so a test sees the retry).
template <class F>
inline auto cvt_r(const char* name, F&& call) -> core::io::Result<std::invoke_result_t<F&>> {
  for (;;) {
    auto r = cvt(name, call);
    if (r.is_err() && r.error().raw_os_error() == core::Some(EINTR)) continue;
    return r;
  }
}

// A call that returns 0 on success or its error number (pthread_create,
// posix_spawn ...).
template <class F>
inline core::io::Result<void> cvt_nz(const char* name, F&& call) {
  if (auto code = fault::injected(name); code.is_some())
    return Err(core::io::Error::from_raw_os_error(*code));
  const int r = call();
  if (r != 0) return Err(core::io::Error::from_raw_os_error(r));
  return Ok();
}

}  // namespace vorx::sys::pal::unix
