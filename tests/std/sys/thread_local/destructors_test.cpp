// Per-thread destructors, the library's own list, and the lazily made key.
#include <gtest/gtest.h>

#include <errno.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "tests/support/run_program.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/sys/thread_local/destructors.hpp"
#include "vorx/std/sys/thread_local/guard.hpp"
#include "vorx/std/sys/thread_local/key.hpp"
#include "vorx/std/thread/current.hpp"

namespace {
using namespace vorx;
namespace tls = sys::thread_local_;
using sys::pal::unix::fault::ScopedFault;

// Filled by the spawned threads without a lock; the tests read it after join(), which orders the
// accesses.
std::vector<int> ran;

// The pointer is a number in disguise, made by tag(), and is not dereferenced.
void record(void* p) { ran.push_back(static_cast<int>(reinterpret_cast<intptr_t>(p))); }
// Adds an entry while the list is already being run, which is the late case the first test looks
// for.
void record_and_add(void* p) {
  record(p);
  tls::destructors::list::register_destructor(reinterpret_cast<void*>(99), &record);
}
void* tag(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(n)); }

TEST(ThreadLocalDestructors, ListRunsLastRegisteredFirstIncludingLateEntries) {
  ran.clear();
  std::thread([] {
    tls::destructors::list::register_destructor(tag(1), &record);
    tls::destructors::list::register_destructor(tag(2), &record_and_add);
    for (int i = 3; i <= 10; ++i) tls::destructors::list::register_destructor(tag(i), &record);
  }).join();
  // 10 down to 3 run first. Then 2 records itself and adds 99, which is now the newest entry and
  // so runs before 1.
  EXPECT_EQ(ran, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 99, 1}));
}

TEST(ThreadLocalDestructors, ListRunsBeforeTheHandleIsReleased) {
  // The thread-exit guard runs the list first, so a destructor still finds
  // the thread's handle.
  static std::atomic<uintptr_t> slot_seen{0};
  std::thread([] {
    (void)thread::current();
    // slot_seen is static so that the lambda needs no capture and still converts to a plain
    // function pointer.
    tls::destructors::list::register_destructor(nullptr, [](void*) { slot_seen = thread::current_slot::CURRENT; });
  }).join();
  // A slot value above DESTROYED means the handle was still there when the destructor ran.
  EXPECT_GT(slot_seen.load(), thread::current_slot::DESTROYED);
}

TEST(ThreadLocalDestructors, RegisteredDestructorsRunAtThreadExit) {
  ran.clear();
  std::thread([] {
    tls::destructors::register_destructor(tag(7), &record);
    // Registering alone must not run the destructor.
    EXPECT_TRUE(ran.empty());
  }).join();
  EXPECT_EQ(ran, std::vector<int>{7});
}

TEST(LazyKey, ThreadsRacingForTheKeyAllGetTheSameOne) {
  static tls::key::LazyKey key(nullptr);
  std::atomic<bool> go{false};
  std::vector<pthread_key_t> seen(8);
  std::vector<std::thread> threads;
  for (usize i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      // Holds the threads at a common start, so that their first force() calls overlap as far as
      // possible.
      while (!go.load()) {
      }
      seen[i] = key.force();
    });
  go = true;
  for (auto& t : threads) t.join();
  // Eight equal keys collapse into a set of one; a thread that kept a key of its own would make it
  // larger.
  EXPECT_EQ(std::set<pthread_key_t>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(key.force(), seen[0]);
  // Zero must not come out of force(), even if the system hands it out first; the next test drives
  // that case.
  EXPECT_NE(seen[0], 0u);
}

TEST(LazyKey, TheKeyZeroIsTradedForTheNextAndGivenBack) {
  const auto r = vorx::testing::run_program("tls_keys");
  ASSERT_TRUE(r.exited);
  // A sanitizer runtime takes key 0 for itself before the program starts.
  if (r.out.find(" next 0 ") == std::string::npos) GTEST_SKIP() << "key 0 was taken before start-up: " << r.out;
  // The key made after the trade is 0 again, which shows that it was given back and not leaked.
  EXPECT_EQ(r.out, "guard 1 next 0 again 1\n");
  // Giving key 0 back fails: the thread-local machinery cannot go on.
  const auto failed = vorx::testing::run_program("tls_keys", {.args = {"delete-fails"}});
  EXPECT_FALSE(failed.exited);
  EXPECT_EQ(failed.signal, SIGABRT);
  EXPECT_EQ(failed.err, "fatal runtime error: Unexpected TLS failure, aborting\n");
}

TEST(LazyKey, FailuresAreFatal) {
  // The statement runs in a child process, so neither the abort nor the injected fault reaches the
  // other tests. The closing $ also demands that nothing is printed after the message.
  EXPECT_DEATH(
      {
        static tls::key::LazyKey key(nullptr);
        ScopedFault f("pthread_key_create", EAGAIN);
        (void)key.force();
      },
      "^fatal runtime error: out of TLS keys, aborting\n$");
  // Here a key can be had but storing a value under it fails, which ends the process with a
  // different message.
  EXPECT_DEATH(
      {
        ScopedFault f("pthread_setspecific", ENOMEM);
        tls::guard::enable();
      },
      "^fatal runtime error: Unexpected TLS failure, aborting\n$");
}

}  // namespace
