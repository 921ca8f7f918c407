// Takes a lock (or starts a one-time initialisation, or notifies) while the
// process has one thread, then creates a thread that meets it, and prints
// what each side saw: the word the new thread found, that it slept, and what
// it read after the hand-over. The first argument chooses the primitive; the first line
// says whether the process really started with one thread.
#include <sys/single_threaded.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/sync/sync.hpp"

namespace {

using vorx::sync_test::Access;
using vorx::sync_test::eventually;
using vorx::sync_test::gettid_now;
using vorx::sync_test::is_sleeping;

// Starts `body` in a new thread and waits until it sleeps on a futex.
template <class F>
std::thread start_and_wait_for_sleep(F body) {
  std::atomic<pid_t> tid{0};
  std::thread t([&tid, body] {
    tid = gettid_now();
    body();
  });
  if (!eventually([&] { return tid.load() != 0 && is_sleeping(tid.load()); })) {
    std::fprintf(stderr, "the new thread never slept\n");
    std::_Exit(3);
  }
  return t;
}

void mutex() {
  static vorx::sync::Mutex<int> m{0};
  auto& word = Access::word(Access::inner(m));
  auto guard = m.lock().unwrap();
  std::printf("held: %u\n", word.load());
  int seen = -1;
  std::thread t = start_and_wait_for_sleep([&] { seen = *m.lock().unwrap(); });
  std::printf("waiter asleep: %u\n", word.load());
  *guard = 42;
  { auto released = std::move(guard); }
  t.join();
  std::printf("waiter read: %d, word after: %u\n", seen, word.load());
}

void rwlock() {
  static vorx::sync::RwLock<int> l{0};
  auto& state = Access::state(Access::inner(l));
  auto reader = l.read().unwrap();
  std::printf("read-held: %#x\n", state.load());
  int written = -1;
  std::thread t = start_and_wait_for_sleep([&] {
    auto w = l.write().unwrap();
    *w = 7;
    written = *w;
  });
  std::printf("writer asleep: %#x\n", state.load());
  { auto released = std::move(reader); }
  t.join();
  const int read_after = *l.read().unwrap();
  std::printf("writer wrote: %d, read after: %d, state after: %#x\n", written, read_after,
              state.load());
}

void once() {
  static vorx::sync::Once once;
  auto& word = Access::word(Access::inner(once));
  int runs = 0;
  std::thread t;
  bool waiter_saw_complete = false;
  once.call_once([&] {
    ++runs;
    std::printf("running: %u\n", word.load());
    t = start_and_wait_for_sleep([&] {
      once.call_once([&] { ++runs; });
      waiter_saw_complete = once.is_completed();
    });
    std::printf("waiter queued: %u\n", word.load());
  });
  t.join();
  std::printf("runs: %d, waiter saw it complete: %s, word after: %u\n", runs,
              waiter_saw_complete ? "yes" : "no", word.load());
}

void condvar() {
  static vorx::sync::nonpoison::Mutex<bool> ready{false};
  static vorx::sync::nonpoison::Condvar cv;
  auto& word = Access::word(Access::inner(cv));
  cv.notify_one();
  cv.notify_all();
  std::printf("notified alone: %u\n", word.load());
  std::thread t = start_and_wait_for_sleep([] {
    auto g = ready.lock();
    cv.wait_while(g, [](bool& r) { return !r; });
  });
  *ready.lock() = true;
  cv.notify_one();
  t.join();
  std::printf("notified the waiter: %u\n", word.load());
}

void reentrant() {
  static vorx::sync::ReentrantLock<int> l{5};
  auto& word = Access::word(Access::inner(l));
  auto outer = l.lock();
  auto inner = l.lock();
  std::printf("held twice: %u, count %u\n", word.load(), Access::lock_count(l));
  int seen = -1;
  std::thread t = start_and_wait_for_sleep([&] { seen = *l.lock(); });
  std::printf("other thread asleep: %u\n", word.load());
  { auto released = std::move(inner); }
  std::printf("held once: %u, count %u\n", word.load(), Access::lock_count(l));
  { auto released = std::move(outer); }
  t.join();
  std::printf("other thread read: %d, word after: %u\n", seen, word.load());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::printf("one thread at start: %s\n", __libc_single_threaded ? "yes" : "no");
  // A lost wake-up shows as a hang: end it (a watchdog thread would end the
  // single-threaded start this program is about).
  alarm(20);
  if (!std::strcmp(argv[1], "mutex")) mutex();
  else if (!std::strcmp(argv[1], "rwlock")) rwlock();
  else if (!std::strcmp(argv[1], "once")) once();
  else if (!std::strcmp(argv[1], "condvar")) condvar();
  else if (!std::strcmp(argv[1], "reentrant")) reentrant();
  else return 2;
  return 0;
}
