// run_with_cstr: hands a platform string to one C-library call as a C
// string.
//
//   return run_with_cstr(path.as_os_str(), [&](CStr c) -> io::Result<int> {
//     return cvt_r("open", [&] { return ::open(c.as_ptr(), flags); });
//   });
//
// Strings shorter than MAX_STACK_ALLOCATION bytes are copied into a buffer on
// the stack, so the common call allocates nothing; longer ones go through a
// CString on the heap. A NUL inside the bytes fails with "file name
// contained an unexpected NUL byte" (InvalidInput) before `action` runs.
// The action's result type must accept that io::Error.
#pragma once

#include <cstring>
#include <type_traits>

#include "vorx/alloc/ffi/c_string.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/ffi/c_str.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/std/ffi/os_str.hpp"

namespace vorx::ffi {

using core::ffi::CStr;

// The stack buffer: the bytes and their NUL. 384 bytes covers nearly every
// path a program passes without making the frame heavy.
inline constexpr usize MAX_STACK_ALLOCATION = 384;

namespace internal {
// The heap route, for strings that do not fit the stack buffer.
template <class F>
[[gnu::noinline]] std::invoke_result_t<F&, CStr> run_with_cstr_allocating(Slice<const u8> bytes, F& action) {
  auto c = alloc::ffi::CString::make(bytes);
  if (c.is_err()) return core::Err(core::io::Error(core::io::messages::PATH_CONTAINS_NUL));
  return action(c.value().as_c_str());
}
}  // namespace internal

template <class F>
std::invoke_result_t<F&, CStr> run_with_cstr(Slice<const u8> bytes, F&& action) {
  const usize n = bytes.size();
  if (n >= MAX_STACK_ALLOCATION) return internal::run_with_cstr_allocating(bytes, action);
  alignas(16) u8 buf[MAX_STACK_ALLOCATION];  // left uninitialised: only [0, n] is read
  if (n != 0) std::memcpy(buf, bytes.data(), n);
  buf[n] = 0;
  const auto c = CStr::from_bytes_with_nul(Slice<const u8>(buf, n + 1));
  if (c.is_err()) return core::Err(core::io::Error(core::io::messages::PATH_CONTAINS_NUL));
  return action(c.value());
}

template <class F>
std::invoke_result_t<F&, CStr> run_with_cstr(OsStr s, F&& action) {
  return run_with_cstr(s.as_bytes(), action);
}

}  // namespace vorx::ffi
