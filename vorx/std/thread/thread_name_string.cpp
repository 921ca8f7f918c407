#include "vorx/std/thread/thread_name_string.hpp"

#include "vorx/alloc/fmt/impls.hpp"

namespace vorx::thread {

namespace {
// Names up to this long (the operating system's own limit) are searched byte
// by byte; the byte search's set-up costs more than it saves on them.
constexpr usize SHORT_NAME = 15;

const char* find_nul(Str name) noexcept {
  if (name.size() <= SHORT_NAME) {
    for (const char& c : name)
      if (c == '\0') return &c;
    return nullptr;
  }
  return static_cast<const char*>(__builtin_memchr(name.data(), '\0', name.size()));
}
}  // namespace

core::Result<ThreadNameString, alloc::ffi::NulError> ThreadNameString::try_from(Str name) {
  alloc::Vec<u8> bytes = alloc::Vec<u8>::with_capacity(name.size() + 1);
  bytes.extend_from_slice(Slice<const u8>(name.bytes(), name.size()));
  if (const char* nul = find_nul(name))
    return Err(alloc::ffi::NulError(static_cast<usize>(nul - name.data()), std::move(bytes)));
  bytes.push(0);
  return Ok(ThreadNameString(std::move(bytes)));
}

ThreadNameString ThreadNameString::from(Str name, core::panicking::Location location) {
  return try_from(name).expect("thread name may not contain interior null bytes", location);
}

}  // namespace vorx::thread
