#include "vorx/std/sys/thread_local/destructors.hpp"

#include <stdlib.h>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/sys/thread_local/guard.hpp"

// Bound weakly: a C library without it leaves the address null.
extern "C" int __cxa_thread_atexit_impl(void (*dtor)(void*), void* object, void* dso_symbol)
    __attribute__((weak));
// This shared object's handle: the C library forgets the destructors of an
// object that is unloaded.
extern "C" void* __dso_handle;

namespace vorx::sys::thread_local_::destructors {

void register_destructor(void* object, Dtor dtor) {
  if (&::__cxa_thread_atexit_impl != nullptr) {
    ::__cxa_thread_atexit_impl(dtor, object, &__dso_handle);
    return;
  }
  list::register_destructor(object, dtor);
}

namespace list {

namespace {

struct Entry {
  void* object;
  Dtor dtor;
};

// The list's storage comes from the C library's allocator: the program's
// allocator may itself keep thread-locals.
struct List {
  Entry* entries;
  usize len;
  usize cap;
  isize borrow;  // 0 free, -1 in use
};

constinit __thread List LIST __attribute__((tls_model("initial-exec"))) = {nullptr, 0, 0, 0};

// The first storage holds this many entries; it doubles from there.
constexpr usize FIRST_CAPACITY = 4;

void grow(List& list) noexcept {
  const usize cap = list.cap == 0 ? FIRST_CAPACITY : list.cap * 2;
  void* entries = ::realloc(list.entries, cap * sizeof(Entry));
  if (entries == nullptr) pal::unix::fatal_runtime_error("Failed to grow TLS destructor list");
  list.entries = static_cast<Entry*>(entries);
  list.cap = cap;
}

}  // namespace

void register_destructor(void* object, Dtor dtor) {
  List& list = LIST;
  if (list.borrow != 0) pal::unix::fatal_runtime_error("the System allocator may not use TLS with destructors");
  list.borrow = -1;
  guard::enable();
  if (list.len == list.cap) grow(list);
  list.entries[list.len++] = Entry{object, dtor};
  list.borrow = 0;
}

void run() {
  List& list = LIST;
  for (;;) {
    if (list.borrow != 0)
      core::panicking::panic("already borrowed", core::panicking::Location::caller());
    list.borrow = -1;
    if (list.len == 0) break;
    const Entry entry = list.entries[--list.len];
    list.borrow = 0;
    entry.dtor(entry.object);
  }
  ::free(list.entries);
  list = List{nullptr, 0, 0, 0};
}

}  // namespace list

}  // namespace vorx::sys::thread_local_::destructors
