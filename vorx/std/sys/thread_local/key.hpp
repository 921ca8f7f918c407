// LazyKey: a process-wide pthread key made the first time it is needed.
//
// The word holding the key uses 0 for "no key yet", so a key that comes out
// as 0 is traded for another one. Any failure of the key calls here leaves
// the thread-local machinery unusable and ends the process.
//
// (The module is `thread_local` in the language; C++ reserves the word, so
// the namespace carries a trailing underscore.)
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::sys::thread_local_::key {

// The C library's pthread_key_t, as the type it is on this platform
// (key.cpp checks that they are the same).
using Key = unsigned int;
using Dtor = void (*)(void*);

// "fatal runtime error: Unexpected TLS failure, aborting"
[[noreturn]] VORX_API VORX_COLD void fail() noexcept;

// Sets this thread's value of `key`; a failure is fatal.
VORX_API void set(Key key, void* value) noexcept;

class LazyKey {
 public:
  explicit constexpr LazyKey(Dtor dtor) noexcept : key_(0), dtor_(dtor) {}
  LazyKey(const LazyKey&) = delete;
  LazyKey& operator=(const LazyKey&) = delete;

  // The key, made on first use.
  Key force() noexcept {
    const usize key = key_.load(core::sync::MemoryOrder::acquire);
    if (key != 0) [[likely]]
      return static_cast<Key>(key);
    return lazy_init();
  }

  // Makes a key and publishes it, or takes the one another thread published
  // first.
  VORX_API Key lazy_init() noexcept;

 private:
  core::sync::Atomic<usize> key_;
  Dtor dtor_;
};

}  // namespace vorx::sys::thread_local_::key
