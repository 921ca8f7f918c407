#include "vorx/std/sys/thread_local/key.hpp"

#include <pthread.h>

#include <type_traits>

#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::thread_local_::key {

static_assert(std::is_same_v<Key, pthread_key_t>, "Key holds a pthread_key_t as it is");

namespace {

// The value of the key word that means "no key yet".
constexpr usize KEY_SENTVAL = 0;

Key create(Dtor dtor) noexcept {
  Key key;
  if (pal::unix::cvt_nz("pthread_key_create", [&] { return ::pthread_key_create(&key, dtor); }).is_err())
    pal::unix::fatal_runtime_error("out of TLS keys");
  return key;
}

void destroy(Key key) noexcept {
  if (pal::unix::cvt_nz("pthread_key_delete", [&] { return ::pthread_key_delete(key); }).is_err()) fail();
}

}  // namespace

void fail() noexcept { pal::unix::fatal_runtime_error("Unexpected TLS failure"); }

void set(Key key, void* value) noexcept {
  if (pal::unix::cvt_nz("pthread_setspecific", [&] { return ::pthread_setspecific(key, value); }).is_err())
    fail();
}

Key LazyKey::lazy_init() noexcept {
  Key key = create(dtor_);
  if (key == KEY_SENTVAL) {
    // Keep the sentinel's key out of use: take another and give this back.
    const Key second = create(dtor_);
    destroy(key);
    key = second;
    if (key == KEY_SENTVAL) pal::unix::fatal_runtime_error("assertion failed: key as usize != KEY_SENTVAL");
  }
  usize expected = KEY_SENTVAL;
  if (key_.compare_exchange_strong(expected, key, core::sync::MemoryOrder::release,
                                   core::sync::MemoryOrder::acquire))
    return key;
  // Another thread published its key first.
  destroy(key);
  return static_cast<Key>(expected);
}

}  // namespace vorx::sys::thread_local_::key
