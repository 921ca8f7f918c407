#include "vorx/std/sys/pal/unix/stack_overflow/main_stack.hpp"

#include <sys/auxv.h>
#include <sys/resource.h>

#include <cerrno>

// The address the dynamic loader recorded as the top of the initial
// thread's stack (the C library's own answer starts from it too).
extern "C" void* __libc_stack_end;

namespace vorx::sys::pal::unix::main_stack {

Option<usize> lowest_address(const Reading& r) noexcept {
  const usize page = r.page;
  if (page == 0 || r.execfn <= r.top_word) return core::None;
  // An infinite limit sets no lowest address. The kernel then lays the
  // other mappings out upwards from low addresses, and the stack grows
  // until it comes within the kernel's gap of whatever mapping lies below
  // it: a boundary that moves with every mapping the process makes and that
  // only the mappings file would show. Guessing a window instead would
  // report faults that are no overflow, so such an overflow ends by the
  // default action, as one on a thread without stack attributes does. (The
  // mappings gave no better answer: by the C library's rule the bottom is
  // the end of the mapping below, where an overflow does not fault.)
  if (r.limit == RLIM_INFINITY) return core::None;
  // The name and its NUL end one word below the mapping's end, which is a
  // page boundary; rounding up keeps the answer when the name was shortened
  // in place.
  const usize name_end = r.execfn + r.execfn_len + 1 + sizeof(void*);
  if (name_end < r.execfn || name_end > ~usize{0} - (page - 1)) return core::None;
  const usize end = (name_end + page - 1) & ~(page - 1);
  // Whole pages, as the kernel counts the stack; a guard page must fit
  // below.
  const u64 size = r.limit & ~static_cast<u64>(page - 1);
  if (size > end - page) return core::None;
  return core::Some(end - static_cast<usize>(size));
}

Snapshot snapshot(usize page) noexcept { return Snapshot{reinterpret_cast<usize>(__libc_stack_end), page}; }

// Called from the signal handler: the auxiliary vector is plain memory, and
// the limit is read now rather than at start-up because it is the one the
// kernel applied to the growth that just failed (a program may change it
// while it runs). Called directly, not through the system-call seam: a test
// fault there takes a lock, which a signal handler must not.
Option<usize> lowest_address(const Snapshot& s) noexcept {
  const int saved_errno = errno;
  const usize name = static_cast<usize>(::getauxval(AT_EXECFN));
  struct rlimit limit;
  const bool have_limit = ::getrlimit(RLIMIT_STACK, &limit) == 0;
  errno = saved_errno;
  // The name is read only where it can be: above the top word, in the
  // stack.
  if (name <= s.top_word || !have_limit) return core::None;
  usize len = 0;
  for (const char* p = reinterpret_cast<const char*>(name); p[len] != '\0';) ++len;
  return lowest_address(Reading{s.top_word, name, len, limit.rlim_cur, s.page});
}

}  // namespace vorx::sys::pal::unix::main_stack
