// Test-only view of the words inside the synchronisation primitives.
#pragma once

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <cstdio>
#include <cstring>
#include <string>

#include "vorx/std/sync/barrier.hpp"
#include "vorx/std/sync/nonpoison/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/nonpoison/rwlock.hpp"
#include "vorx/std/sync/lazy_lock.hpp"
#include "vorx/std/sync/once.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sync/poison/condvar.hpp"
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sync/poison/rwlock.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/sys/sync/futex_condvar.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"
#include "vorx/std/sys/sync/futex_once.hpp"
#include "vorx/std/sys/sync/futex_rwlock.hpp"

namespace vorx::sys::sync {

struct TestAccess {
  using SysMutex = mutex::futex::Mutex;
  using SysRwLock = rwlock::futex::RwLock;
  using SysCondvar = condvar::futex::Condvar;
  using SysOnce = once::futex::Once;

  static futex::Futex& word(SysMutex& m) { return m.futex_; }
  static futex::Futex& state(SysRwLock& l) { return l.state_; }
  static futex::Futex& writer_wake_seq(SysRwLock& l) { return l.writer_wake_seq_; }
  static futex::Futex& word(SysCondvar& c) { return c.futex_; }
  static futex::Futex& word(SysOnce& o) { return o.state_and_queued_; }

  template <class T>
  static SysMutex& inner(vorx::sync::poison::Mutex<T>& m) { return m.inner_; }
  template <class T>
  static SysMutex& inner(vorx::sync::nonpoison::Mutex<T>& m) { return m.inner_; }
  template <class T>
  static SysRwLock& inner(vorx::sync::poison::RwLock<T>& l) { return l.inner_; }
  template <class T>
  static SysRwLock& inner(vorx::sync::nonpoison::RwLock<T>& l) { return l.inner_; }
  // One condition variable serves both public names.
  static SysCondvar& inner(vorx::sync::poison::Condvar& c) { return c.inner_; }
  static SysOnce& inner(vorx::sync::Once& o) { return o.inner_; }
  template <class T>
  static SysOnce& inner(vorx::sync::OnceLock<T>& o) { return o.once_; }
  template <class T, class F>
  static SysOnce& inner(vorx::sync::LazyLock<T, F>& o) { return o.once_; }

  template <class T>
  static core::sync::Atomic<u64>& owner(vorx::sync::ReentrantLock<T>& l) { return l.owner_; }
  template <class T>
  static u32& lock_count(vorx::sync::ReentrantLock<T>& l) { return l.lock_count_; }
  template <class T>
  static SysMutex& inner(vorx::sync::ReentrantLock<T>& l) { return l.mutex_; }
};

}  // namespace vorx::sys::sync

namespace vorx::sync_test {

using Access = sys::sync::TestAccess;

// Spins (yielding) until `done()` holds; the tests use it to wait for another
// thread to reach a sleep, which shows in a lock word. Gives up after about
// ten seconds so that a broken primitive fails the test instead of hanging.
template <class P>
bool eventually(P done) {
  for (int i = 0; i < 1000000; ++i) {
    if (done()) return true;
    struct timespec ts{0, 10000};
    nanosleep(&ts, nullptr);
  }
  return done();
}

// Runs `f` under a watchdog: if it has not returned after `seconds`, the
// process ends with a message (a lost wake-up or a broken exclusion shows as
// a hang, and a hung test should fail, not wait for the harness's timeout).
template <class F>
void within_seconds(int seconds, F f) {
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int ms = 0; ms < seconds * 1000 && !done.load(); ms += 10) {
      struct timespec ts{0, 10000000};
      nanosleep(&ts, nullptr);
    }
    if (!done.load()) {
      std::fprintf(stderr, "no progress after %d s: a lost wake-up or a deadlock\n", seconds);
      std::_Exit(2);
    }
  });
  f();
  done = true;
  watchdog.join();
}

// The calling thread's kernel id.
inline pid_t gettid_now() { return pid_t(::syscall(SYS_gettid)); }

// The thread `tid` of this process is asleep (state S in its stat line): a
// thread blocked in a futex wait shows so.
inline bool is_sleeping(pid_t tid) {
  std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  char buf[512];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* close = std::strrchr(buf, ')');
  return close != nullptr && close[1] == ' ' && close[2] == 'S';
}

}  // namespace vorx::sync_test
