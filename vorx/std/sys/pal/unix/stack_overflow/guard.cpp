#include "vorx/std/sys/pal/unix/stack_overflow/guard.hpp"

#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"
#include "vorx/std/sys/pal/unix/stack_overflow/main_stack.hpp"
#include "vorx/std/sys/pal/unix/stack_overflow/thread_info.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::sys::pal::unix::stack_overflow {

using core::sync::Atomic;
using core::sync::MemoryOrder;

constinit Atomic<bool> ALTSTACK_WANTED{false};
constinit Atomic<usize> CACHED_PAGE_SIZE{0};

namespace {

using thread_info::GuardRange;

// The smallest alternate stack: room for the handler's frame above the
// kernel's signal frame.
constexpr usize MIN_SIGSTACK = 16384;
// The auxiliary-vector entry with the kernel's minimum signal stack.
constexpr unsigned long AT_MIN_SIGSTK_SZ = 51;
// The handler gives up on the spin word after this many attempts: a writer
// holding it never waits for the handler, so this bounds a lost race only.
constexpr u32 SPIN_ATTEMPTS = 10'000'000;

usize page_size() noexcept { return CACHED_PAGE_SIZE.load(MemoryOrder::relaxed); }

[[noreturn]] void assert_eq_failed(int left) {
  const int right = 0;
  core::panicking::panic_fmt(
      vorx::format_args<"assertion `left == right` failed\n  left: {}\n right: {}">(left, right),
      core::panicking::Location::caller());
}

void check(int r) {
  if (r != 0) [[unlikely]]
    assert_eq_failed(r);
}

// Start-up's readings of the initial thread's stack; the range itself is
// worked out only when a fault on that thread asks for it, from memory and
// the stack limit, no file (main_stack.hpp says why). A page size of 0
// means none were taken.
constinit main_stack::Snapshot MAIN_STACK{0, 0};

// [lowest - page, lowest) for the lowest address the main thread's stack
// can reach (a page boundary): the page an overflow touches first. Runs in
// the signal handler.
GuardRange main_thread_guard() noexcept {
  const usize page = MAIN_STACK.page;
  if (page == 0) return GuardRange{0, 0};
  const Option<usize> lowest = main_stack::lowest_address(MAIN_STACK);
  if (lowest.is_none()) return GuardRange{0, 0};
  return GuardRange{*lowest - page, *lowest};
}

// The guard of a spawned thread: the guard size on both sides of its
// stack's lowest address (where the guard sits depends on the C library).
void register_spawned_thread_guard(Option<Str> name) {
  pthread_attr_t attr;
  if (cvt_nz("pthread_getattr_np", [&] { return pthread_getattr_np(pthread_self(), &attr); }).is_err()) return;
  size_t guard = 0;
  check(pthread_attr_getguardsize(&attr, &guard));
  if (guard == 0) core::panicking::panic("there is no guard page", core::panicking::Location::caller());
  void* addr = nullptr;
  size_t size = 0;
  check(pthread_attr_getstack(&attr, &addr, &size));
  check(pthread_attr_destroy(&attr));
  const usize bottom = reinterpret_cast<usize>(addr);
  thread_info::set_current_info(GuardRange{bottom - guard, bottom + guard}, name);
}

// Decimal digits of `v` at the end of `buf`; returns where they start.
char* decimal(u64 v, char* end) noexcept {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  return p;
}

[[noreturn]] void report_overflow(const thread_info::Hit& hit) noexcept {
  char digits[20];
  char* d = decimal(hit.tid, digits + sizeof digits);
  stdio::stderr_write_all("\nthread '");
  stdio::stderr_write_all(hit.has_name ? hit.name : Str("<unknown>"));
  stdio::stderr_write_all("' (");
  stdio::stderr_write_all(d, static_cast<usize>(digits + sizeof digits - d));
  stdio::stderr_write_all(") has overflowed its stack\n");
  stdio::stderr_write_all("fatal runtime error: stack overflow, aborting\n");
  abort_internal();
}

// The default action for `signum` again. Called directly, not through the
// system-call seam: a test fault there takes a lock, which a signal handler
// must not.
void restore_default(int signum) noexcept {
  struct sigaction dfl;
  memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signum, &dfl, nullptr);
}

void signal_handler(int signum, siginfo_t* info, void*) {
  // Sent by kill, raise, sigqueue or a thread-directed kill (si_code 0 or
  // below; a fault of an instruction has a positive code): no instruction
  // will fault again, and the address field holds the sender's process and
  // user ids, not an address. Sent again to this thread with the default
  // action, it stays pending while the handler masks it and ends the
  // process on return, as if no handler had been installed (status and core
  // dump included). tgkill through syscall rather than raise: the library
  // imports both already, and each symbol more it imports is work for the
  // loader at every start.
  if (info->si_code <= 0) {
    const int saved_errno = errno;
    restore_default(signum);
    ::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(gettid()), signum);
    errno = saved_errno;
    return;
  }
  const usize addr = reinterpret_cast<usize>(info->si_addr);
  if (addr != 0) {
    const usize me = thread_info::current_token();
    bool locked = false;
    for (u32 i = 0; i < SPIN_ATTEMPTS; ++i) {
      usize seen = 0;
      if (thread_info::THREAD_INFO_SPIN.compare_exchange_weak(seen, me, MemoryOrder::acquire,
                                                              MemoryOrder::relaxed)) {
        locked = true;
        break;
      }
      if (seen == me) {
        stdio::stderr_write_all(
            "fatal runtime error: a thread received SIGSEGV while modifying its stack overflow information, "
            "aborting\n");
        abort_internal();
      }
    }
    if (locked) {
      const thread_info::Hit hit = thread_info::lookup_locked(me, addr, &main_thread_guard);
      if (hit.found) report_overflow(hit);  // keeps the word: the process ends
      thread_info::THREAD_INFO_SPIN.store(0, MemoryOrder::release);
    } else {
      stdio::stderr_write_all("deadlock in SIGSEGV handler");
    }
  }
  // Not an overflow: the fault happens again on return and ends the process
  // with the default action.
  restore_default(signum);
}

// Installs the handler for `sig` unless the program (or anything before it)
// installed one first; the first installation also gives the main thread
// its alternate stack and its entry.
void install_handler(int sig) {
  struct sigaction old;
  memset(&old, 0, sizeof old);
  if (cvt("sigaction", [&] { return ::sigaction(sig, nullptr, &old); }).is_err()) return;
  if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
  if (!ALTSTACK_WANTED.load(MemoryOrder::relaxed)) {
    ALTSTACK_WANTED.store(true, MemoryOrder::release);
    make_handler(true, None).forget();
    if (MAIN_STACK.page != 0) thread_info::set_initial_thread_info();
  }
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = &signal_handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  action.sa_mask = old.sa_mask;
  (void)cvt("sigaction", [&] { return ::sigaction(sig, &action, nullptr); });
}

}  // namespace

usize sigstack_size() noexcept {
  const usize kernel = static_cast<usize>(getauxval(AT_MIN_SIGSTK_SZ));
  return kernel > MIN_SIGSTACK ? kernel : MIN_SIGSTACK;
}

void init() {
  const long page_or_error = ::sysconf(_SC_PAGESIZE);
  const usize page = page_or_error > 0 ? static_cast<usize>(page_or_error) : 0;
  CACHED_PAGE_SIZE.store(page, MemoryOrder::relaxed);
  if (page == 0)
    core::panicking::panic("attempt to calculate the remainder with a divisor of zero",
                           core::panicking::Location::caller());
  MAIN_STACK = main_stack::snapshot(page);
  // One call per signal rather than a loop over a list: the list would be
  // the only read-only data an empty program touches, a page fault of its
  // own at every start.
  install_handler(SIGSEGV);
  install_handler(SIGBUS);
}

Handler make_handler(bool main_thread, Option<Str> thread_name) {
  if (!ALTSTACK_WANTED.load(MemoryOrder::acquire)) return Handler();
  if (!main_thread) register_spawned_thread_guard(thread_name);

  stack_t current;
  memset(&current, 0, sizeof current);
  (void)cvt("sigaltstack", [&] { return ::sigaltstack(nullptr, &current); });
  if ((current.ss_flags & SS_DISABLE) == 0) return Handler(nullptr);

  const usize page = page_size();
  const usize size = sigstack_size();
  auto mapped = cvt("mmap", [&] {
    return ::mmap(nullptr, page + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  });
  if (mapped.is_err())
    core::panicking::panic_fmt(vorx::format_args<"failed to allocate an alternative stack: {}">(mapped.error()),
                               core::panicking::Location::caller());
  char* base = static_cast<char*>(mapped.value());
  if (auto r = cvt("mprotect", [&] { return ::mprotect(base, page, PROT_NONE); }); r.is_err())
    core::panicking::panic_fmt(
        vorx::format_args<"failed to set up alternative stack guard page: {}">(r.error()),
        core::panicking::Location::caller());
  stack_t stack;
  memset(&stack, 0, sizeof stack);
  stack.ss_sp = base + page;
  stack.ss_size = size;
  stack.ss_flags = 0;
  (void)cvt("sigaltstack", [&] { return ::sigaltstack(&stack, nullptr); });
  return Handler(base + page);
}

Handler::~Handler() noexcept(false) {
  if (!armed_) return;
  if (data_ != nullptr) {
    const usize page = page_size();
    const usize size = sigstack_size();
    stack_t off;
    memset(&off, 0, sizeof off);
    off.ss_flags = SS_DISABLE;
    off.ss_size = size;  // some kernels check it even when disabling
    (void)cvt("sigaltstack", [&] { return ::sigaltstack(&off, nullptr); });
    (void)cvt("munmap", [&] { return ::munmap(static_cast<char*>(data_) - page, page + size); });
  }
  thread_info::remove_current_info();
}

}  // namespace vorx::sys::pal::unix::stack_overflow
