// ThreadNameString: a thread's name, checked and kept with a terminating zero
// byte, ready to be handed to the operating system.
//
//   auto name = vorx::thread::ThreadNameString::from("worker");
//   name.as_str();   // "worker"
//   name.as_cstr();  // "worker\0"
#pragma once

#include <utility>

#include "vorx/alloc/ffi/nul_error.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::thread {

class ThreadNameString {
 public:
  // `name` with a zero byte appended, or the NulError naming the first zero
  // byte inside it.
  VORX_API static core::Result<ThreadNameString, alloc::ffi::NulError> try_from(Str name);

  // `name` with a zero byte appended. A zero byte inside `name` panics at the
  // caller's location with "thread name may not contain interior null
  // bytes: NulError(..)".
  VORX_API static ThreadNameString from(
      Str name, core::panicking::Location location = core::panicking::Location::caller());

  // The name, without its terminator.
  Str as_str() const noexcept { return Str(reinterpret_cast<const char*>(bytes_.data()), bytes_.size() - 1); }
  // The name, terminated.
  const char* as_cstr() const noexcept { return reinterpret_cast<const char*>(bytes_.data()); }

 private:
  explicit ThreadNameString(alloc::Vec<u8> bytes) noexcept : bytes_(std::move(bytes)) {}

  alloc::Vec<u8> bytes_;  // the name and its terminator
};

}  // namespace vorx::thread
