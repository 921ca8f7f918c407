// Spawn hooks: order, inheritance, where each part runs, and a list that
// outlives its thread's slot.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/std/thread/support.hpp"
#include "vorx/std/panic/raise.hpp"
#include "vorx/std/sys/thread_local/destructors.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/spawn/spawn.hpp"

namespace {
using namespace vorx;
using thread::Thread;
using thread::ThreadId;

class SpawnHooks : public thread_test::QuietPanics {};

// Parent and child threads both append, so add() locks. The tests read `lines` without the lock,
// but only after joining the threads that write.
struct Log {
  std::mutex m;
  std::vector<std::string> lines;
  void add(std::string s) {
    std::lock_guard<std::mutex> g(m);
    lines.push_back(std::move(s));
  }
};

TEST_F(SpawnHooks, HooksRunNewestFirstAndTheirCallablesRunInTheChildFirst) {
  Log log;
  // A fresh thread owns the hooks, so they end with it and do not reach the test thread or later
  // tests.
  std::thread([&] {
    const ThreadId parent = thread::current_id();
    // "a" is added first and "b" second, so newest first means b, then a. `name` points to a
    // string literal and stays valid in the stored hook.
    for (const char* name : {"a", "b"})
      thread::add_spawn_hook([&log, name, parent](const Thread& child) {
        // In the spawning thread, with the child's handle.
        log.add(std::string("hook ") + name + (thread::current_id() == parent ? " in parent" : " elsewhere"));
        // The id is copied out because the returned callable runs later, in the child, when the
        // `child` reference may no longer be valid.
        const ThreadId child_id = child.id();
        return [&log, name, child_id] {
          log.add(std::string("run ") + name + (thread::current_id() == child_id ? " in child" : " elsewhere"));
        };
      });
    thread::spawn([&] { log.add("body"); }).join().unwrap();
  }).join();
  // One order is possible: both hooks finish in the parent before the child runs what they
  // returned, and the body comes last.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"hook b in parent", "hook a in parent", "run b in child",
                                                 "run a in child", "body"}));
}

TEST_F(SpawnHooks, ChildrenInheritTheListAndAddToTheirOwnOnly) {
  Log log;
  std::thread([&] {
    thread::add_spawn_hook([&log](const Thread& child) {
      log.add("outer for " + std::string(std::string_view(child.name().unwrap_or(Str("?")))));
      return [] {};
    });
    thread::Builder()
        .name("child")
        .spawn([&] {
          // Added inside the child, so it goes on top of the inherited list there and leaves the
          // parent's list as it was.
          thread::add_spawn_hook([&log](const Thread&) {
            log.add("inner");
            return [] {};
          });
          // Spawned by the child, so it gets both hooks: "inner" first as the newer one, then the
          // inherited "outer".
          thread::Builder().name("grandchild").spawn([] {}).unwrap().join().unwrap();
        })
        .unwrap()
        .join()
        .unwrap();
    // Spawned by the outer thread after the child has ended. It logs only "outer for second"; an
    // "inner" here would mean the child had changed its parent's list.
    thread::Builder().name("second").spawn([] {}).unwrap().join().unwrap();
  }).join();
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"outer for child", "inner", "outer for grandchild", "outer for second"}));
}

TEST_F(SpawnHooks, WithoutHooksNothingRuns) {
  std::thread([] {
    // A bare handle with no running thread behind it is enough to call the hook runner directly.
    const Thread t = Thread::create(ThreadId::new_id(), None);
    thread::spawnhook::ChildSpawnHooks child = thread::spawnhook::run_spawn_hooks(t);
    EXPECT_TRUE(child.to_run.is_empty());
    // Zero capacity shows that no room was allocated for callables when there are no hooks.
    EXPECT_EQ(child.to_run.capacity(), 0u);
    EXPECT_EQ(child.hooks.first(), nullptr);
  }).join();
}

TEST_F(SpawnHooks, APanickingHookCallableIsTheChildsPanic) {
  std::thread([] {
    // The hook itself returns normally in the parent. Only the callable it hands back raises, so
    // spawn() succeeds and the panic arrives through join().
    thread::add_spawn_hook([](const Thread&) { return [] { vorx::panic::raise<"hook failed">(); }; });
    std::atomic<bool> body{false};
    auto r = thread::spawn([&] { body = true; }).join();
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(std::string_view(panic::payload_as_str(r.error())), "hook failed");
    // Hook callables run before the body, so a panic in one keeps the body from starting.
    EXPECT_FALSE(body.load());
  }).join();
}

// Runs after the thread's hook slot was destroyed (registered before it, so
// the C library runs it after).
struct AfterSlot {
  // Both flags start false, so the test also fails if the destructor does not run at all.
  bool empty = false;
  bool no_list = false;
};
// Global because the registered destructor is a captureless function. The ending thread writes it
// and the test reads it after the join.
AfterSlot after_slot;

TEST_F(SpawnHooks, ASpawnAfterTheSlotWasDestroyedPassesNothingOn) {
  std::thread([] {
    // Must come before add_spawn_hook, which is what sets up the slot. Registered afterwards, it
    // would run while the list was still there, and both flags would stay false.
    sys::thread_local_::destructors::register_destructor(nullptr, [](void*) {
      const Thread t = Thread::create(ThreadId::new_id(), None);
      thread::spawnhook::ChildSpawnHooks child = thread::spawnhook::run_spawn_hooks(t);
      after_slot.empty = child.to_run.is_empty();
      after_slot.no_list = child.hooks.first() == nullptr;
    });
    thread::add_spawn_hook([](const Thread&) { return [] {}; });
  }).join();
  EXPECT_TRUE(after_slot.empty);
  EXPECT_TRUE(after_slot.no_list);
}

TEST_F(SpawnHooks, ALongListIsReleasedWithoutRecursion) {
  // Far more nodes than a recursive release could take on a small stack.
  std::atomic<int> released{0};
  // The stack has 262144 bytes for 200000 nodes, little more than one byte per node, so a release
  // that nested one call per node would overflow it.
  thread::Builder()
      .stack_size(256 << 10)
      .spawn([&] {
        struct Counted {
          std::atomic<int>* n;
          explicit Counted(std::atomic<int>* c) : n(c) {}
          // The source gives up its pointer, so a hook moved into its list node is counted once,
          // when its last owner dies.
          Counted(Counted&& o) noexcept : n(std::exchange(o.n, nullptr)) {}
          ~Counted() {
            if (n != nullptr) ++*n;
          }
          void operator()() const {}
        };
        // No thread is spawned from here, so the hooks are never called; they are only stored and
        // then released as the thread ends.
        for (int i = 0; i < 200000; ++i)
          thread::add_spawn_hook([c = Counted(&released)](const Thread&) { return [] {}; });
      })
      .unwrap()
      .join()
      .unwrap();
  // Read after the join. Fewer would mean leaked nodes, more would mean a hook destroyed twice.
  EXPECT_EQ(released.load(), 200000);
}

}  // namespace
