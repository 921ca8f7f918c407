#include "vorx/std/sys/pal/unix/stack_overflow/thread_info.hpp"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"

namespace vorx::sys::pal::unix::stack_overflow::thread_info {

using core::sync::Atomic;
using core::sync::MemoryOrder;

constinit Atomic<usize> THREAD_INFO_SPIN{0};

namespace {

struct ThreadInfo {
  usize token;
  char* name;  // owned, no NUL; null for none
  usize name_len;
  GuardRange guard;
  u64 tid;
};

// The map: `count` entries sorted by token. Replaced whole under both locks.
struct Map {
  ThreadInfo* entries;
  usize count;
};

constinit sys::sync::mutex::futex::Mutex THREAD_INFO_SETUP_LOCK;
constinit Map THREAD_INFO_MAP{nullptr, 0};
// The initial thread's entry: it counts once start-up has set its token
// (never 0) and number. Its name is not owned.
constexpr char INITIAL_NAME[] = "main";
constinit ThreadInfo INITIAL_THREAD{0, const_cast<char*>(INITIAL_NAME), sizeof INITIAL_NAME - 1,
                                    GuardRange::deferred(), 0};

struct SetupGuard {
  SetupGuard() noexcept { THREAD_INFO_SETUP_LOCK.lock(); }
  ~SetupGuard() { THREAD_INFO_SETUP_LOCK.unlock(); }
};

// Takes the spin word for a writer. A handler of another thread may hold it
// briefly; it either aborts the process or lets go.
UnlockOnDrop spin_lock() {
  const usize me = current_token();
  for (;;) {
    usize seen = 0;
    if (THREAD_INFO_SPIN.compare_exchange_strong(seen, me, MemoryOrder::acquire,
                                                 MemoryOrder::relaxed))
      return UnlockOnDrop{};
    if (seen == me)
      core::panicking::panic("internal error: entered unreachable code: the thread info setup logic isn't recursive",
                             core::panicking::Location::caller());
    (void)cvt("pause", [] { return ::pause(); });
  }
}

ThreadInfo* alloc_entries(usize n) {
  if (n == 0) return nullptr;
  return static_cast<ThreadInfo*>(
      alloc::alloc::allocate_or_abort({n * sizeof(ThreadInfo), alignof(ThreadInfo)}));
}

void free_entries(ThreadInfo* p, usize n) {
  if (p != nullptr) __vorxc::__vorx_dealloc(p, n * sizeof(ThreadInfo), alignof(ThreadInfo));
}

void free_name(char* name, usize len) {
  if (name != nullptr) __vorxc::__vorx_dealloc(name, len, 1);
}

// The first index whose token is not below `token`.
usize lower_bound(const Map& m, usize token) noexcept {
  usize lo = 0, hi = m.count;
  while (lo < hi) {
    const usize mid = lo + (hi - lo) / 2;
    if (m.entries[mid].token < token) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Swaps in `fresh` under the spin word and frees what it replaced.
void publish(Map fresh, char* old_name, usize old_name_len) {
  Map old;
  {
    UnlockOnDrop unlock = spin_lock();
    old = THREAD_INFO_MAP;
    THREAD_INFO_MAP = fresh;
  }
  free_entries(old.entries, old.count);
  free_name(old_name, old_name_len);
}

}  // namespace

usize current_token() noexcept { return reinterpret_cast<usize>(__errno_location()); }

void set_current_info(GuardRange guard, Option<Str> thread_name) {
  const usize token = current_token();
  const u64 tid = gettid();
  char* name = nullptr;
  usize name_len = 0;
  if (thread_name.is_some() && !thread_name->is_empty()) {
    name_len = thread_name->size();
    name = static_cast<char*>(alloc::alloc::allocate_or_abort({name_len, 1}));
    memcpy(name, thread_name->data(), name_len);
  }
  const ThreadInfo info{token, name, name_len, guard, tid};

  SetupGuard setup;
  const Map& cur = THREAD_INFO_MAP;
  const usize at = lower_bound(cur, token);
  const bool replace = at < cur.count && cur.entries[at].token == token;
  const usize count = replace ? cur.count : cur.count + 1;
  Map fresh{alloc_entries(count), count};
  if (at != 0) memcpy(fresh.entries, cur.entries, at * sizeof(ThreadInfo));
  fresh.entries[at] = info;
  const usize after = cur.count - at - (replace ? 1 : 0);
  if (after != 0) memcpy(fresh.entries + at + 1, cur.entries + at + (replace ? 1 : 0), after * sizeof(ThreadInfo));
  char* old_name = replace ? cur.entries[at].name : nullptr;
  const usize old_len = replace ? cur.entries[at].name_len : 0;
  publish(fresh, old_name, old_len);
}

void set_initial_thread_info() {
  const usize token = current_token();
  const u64 tid = gettid();
  SetupGuard setup;
  UnlockOnDrop unlock = spin_lock();
  INITIAL_THREAD.tid = tid;
  INITIAL_THREAD.token = token;
}

void remove_current_info() {
  const usize token = current_token();
  SetupGuard setup;
  const Map& cur = THREAD_INFO_MAP;
  const usize at = lower_bound(cur, token);
  if (at == cur.count || cur.entries[at].token != token) return;
  Map fresh{alloc_entries(cur.count - 1), cur.count - 1};
  if (at != 0) memcpy(fresh.entries, cur.entries, at * sizeof(ThreadInfo));
  if (cur.count - at - 1 != 0)
    memcpy(fresh.entries + at, cur.entries + at + 1, (cur.count - at - 1) * sizeof(ThreadInfo));
  publish(fresh, cur.entries[at].name, cur.entries[at].name_len);
}

Hit lookup_locked(usize token, usize addr, GuardRange (*resolve)() noexcept) noexcept {
  const Map& m = THREAD_INFO_MAP;
  const usize at = lower_bound(m, token);
  const ThreadInfo* entry = at < m.count && m.entries[at].token == token ? &m.entries[at]
                            : INITIAL_THREAD.token == token            ? &INITIAL_THREAD
                                                                        : nullptr;
  if (entry == nullptr) return Hit{false, false, Str(), 0};
  const ThreadInfo& e = *entry;
  // Not written back: a writer may be copying the entries without the spin
  // word, and a fault asks at most twice before the process ends.
  GuardRange guard = e.guard;
  if (guard.is_deferred()) guard = resolve != nullptr ? resolve() : GuardRange{0, 0};
  if (addr < guard.start || addr >= guard.end) return Hit{false, false, Str(), 0};
  return Hit{true, e.name != nullptr, e.name ? Str(e.name, e.name_len) : Str(), e.tid};
}

}  // namespace vorx::sys::pal::unix::stack_overflow::thread_info
