// The thread handle and the current-thread slot.
#include <gtest/gtest.h>
#include <pthread.h>

#include <thread>

#include "tests/std/thread/support.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/id/current_id.hpp"
#include "vorx/std/thread/id/main_thread.hpp"

namespace {
using namespace vorx;
using thread::Thread;
using thread::ThreadId;
using thread::ThreadNameString;
using thread_test::panic_message;

class ThreadHandle : public thread_test::QuietPanics {};

std::string debug(const Thread& t) { return std::string(std::string_view(vorx::format<"{:?}">(t))); }

TEST_F(ThreadHandle, NameIsTheGivenOneOrMainForTheUnnamedMainThread) {
  const ThreadId id = ThreadId::new_id();
  const Thread named = Thread::create(id, Some(ThreadNameString::from("worker")));
  EXPECT_EQ(named.name(), Some(Str("worker")));
  EXPECT_EQ(named.id(), id);

  const Thread unnamed = Thread::create(ThreadId::new_id(), None);
  EXPECT_TRUE(unnamed.name().is_none());

  // The recorded main id is shared by the whole process, so it is put back at the end. Otherwise
  // later tests would see a wrong main thread.
  const u64 saved = thread::MAIN_THREAD_ID.load();
  thread::main_thread::set(unnamed.id());
  // The same handle had no name a few lines up. The name is worked out at each call by comparing
  // ids, not fixed when the handle is created.
  EXPECT_EQ(unnamed.name(), Some(Str("main")));
  // A name given explicitly wins, even on the main thread.
  thread::main_thread::set(id);
  EXPECT_EQ(named.name(), Some(Str("worker")));
  thread::MAIN_THREAD_ID.store(saved);
}

TEST_F(ThreadHandle, DebugFormShowsIdAndName) {
  const ThreadId id = ThreadId::new_id();
  const Thread t = Thread::create(id, Some(ThreadNameString::from("w")));
  EXPECT_EQ(debug(t), "Thread { id: ThreadId(" + std::to_string(id.as_u64()) + "), name: Some(\"w\"), .. }");
  const Thread u = Thread::create(id, None);
  EXPECT_EQ(debug(u), "Thread { id: ThreadId(" + std::to_string(id.as_u64()) + "), name: None, .. }");
}

TEST_F(ThreadHandle, CopiesShareOneBlockAndRawFormRoundTrips) {
  Thread a = Thread::create(ThreadId::new_id(), None);
  EXPECT_EQ(a.strong_count(), 1u);
  Thread b = a;
  EXPECT_TRUE(a.same_as(b));
  EXPECT_EQ(a.strong_count(), 2u);
  // The temporary copy raises the count from 2 to 3, and into_raw() gives up the handle without
  // dropping its count. From here the raw pointer owns one count.
  const void* raw = Thread(b).into_raw();
  EXPECT_EQ(raw, a.as_raw());
  EXPECT_EQ(a.strong_count(), 3u);
  {
    // Adds a count of its own and leaves the raw pointer's alone: 4 inside the block, 3 again
    // after it.
    Thread c = Thread::clone_from_raw(raw);
    EXPECT_EQ(a.strong_count(), 4u);
  }
  { Thread back = Thread::from_raw(raw); }
  // from_raw() took over the raw pointer's count and released it at the closing brace, which
  // leaves `a` and `b`. Without that step the block would leak.
  EXPECT_EQ(a.strong_count(), 2u);
}

TEST_F(ThreadHandle, OsIdIsSetOnceAndASecondRecordIsFatal) {
  const Thread t = Thread::create(ThreadId::new_id(), None);
  EXPECT_TRUE(t.os_id().is_none());
  // Works through a const handle because the id is recorded in the block that all copies share.
  t.set_os_id(1234);
  EXPECT_EQ(t.os_id(), Some(u64{1234}));
  // The death test runs in a child process, so `t` keeps 1234 here. The anchors require this line
  // to be the whole error output.
  EXPECT_DEATH(t.set_os_id(5), "^fatal runtime error: thread OS id already set, aborting\n$");
  // A handle made for the current thread already carries its kernel thread id, unlike one from
  // create().
  EXPECT_EQ(Thread::new_current(ThreadId::new_id()).os_id(), Some(sys::pal::unix::gettid()));
}

TEST_F(ThreadHandle, NameWithAZeroBytePanicsWithTheNulError) {
  struct Case {
    // A view with an explicit length, because a plain literal would end at the first zero byte.
    std::string_view name;
    std::string message;
  };
  const std::string prefix = "thread name may not contain interior null bytes: ";
  // The error holds the index of the first zero byte and then all bytes of the name. "a\0b" has
  // its zero at index 1 and the bytes 97, 0, 98; in the 17-byte name the zero is at index 16.
  const Case cases[] = {
      {std::string_view("a\0b", 3), prefix + "NulError(1, [97, 0, 98])"},
      {std::string_view("\0", 1), prefix + "NulError(0, [0])"},
      // Longer names take the byte search.
      {std::string_view("0123456789abcdef\0", 17),
       prefix + "NulError(16, [48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 97, 98, 99, 100, 101, 102, 0])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(panic_message([&] { (void)ThreadNameString::from(Str(c.name)); }), c.message);
  }
  // The names have 0, 15, 16 and 25 bytes, and each must come back whole, in both the sized and
  // the C string form.
  for (std::string_view ok : {"", "fifteen-bytes!!", "sixteen-bytes!!!", "a much longer thread name"}) {
    const ThreadNameString n = ThreadNameString::from(Str(ok));
    EXPECT_EQ(std::string_view(n.as_str()), ok);
    EXPECT_EQ(std::string_view(n.as_cstr()), ok);
  }
}

TEST_F(ThreadHandle, CurrentIsOneHandlePerThreadWithTheThreadsIds) {
  const Thread me = thread::current();
  EXPECT_TRUE(me.same_as(thread::current()));
  EXPECT_EQ(me.id(), thread::current_id());
  EXPECT_EQ(me.os_id(), Some(sys::pal::unix::gettid()));
  // Naming `me` from the other thread is fine because the join keeps it alive for that long.
  std::thread([&] {
    const Thread other = thread::current();
    EXPECT_FALSE(other.same_as(me));
    EXPECT_NE(other.id(), me.id());
    EXPECT_TRUE(other.name().is_none());
    EXPECT_EQ(other.os_id(), Some(sys::pal::unix::gettid()));
  }).join();
}

TEST_F(ThreadHandle, ThreadThatGotItsIdFirstKeepsIt) {
  std::thread([] {
    // The id is drawn before any handle exists. The handle must adopt it, or one thread would go
    // by two ids.
    const ThreadId early = thread::current_id();
    EXPECT_EQ(thread::current().id(), early);
    EXPECT_EQ(thread::current_or_unnamed().id(), early);
  }).join();
}

TEST_F(ThreadHandle, TheSlotsCountIsReleasedAtThreadExit) {
  // Declared outside the thread so that one handle outlives it and can show the count after the
  // slot has let go.
  Option<Thread> seen;
  std::thread([&] {
    seen = Some(thread::current());
    EXPECT_EQ(seen->strong_count(), 2u);  // ours and the slot's
  }).join();
  // It was 2 inside the thread. The slot's count went at thread exit, so only `seen` is left.
  EXPECT_EQ(seen->strong_count(), 1u);
}

TEST_F(ThreadHandle, WithCurrentNameNeedsNoHandle) {
  auto name = [] { return thread::with_current_name([](Option<Str> n) { return n; }); };
  std::thread([&] {
    EXPECT_TRUE(name().is_none());
    // Must follow the name lookup: it shows that asking for the name did not create a handle as a
    // side effect.
    EXPECT_EQ(thread::current_slot::CURRENT, thread::current_slot::NONE);

    // The handle has to carry the id that the thread already has; installing one with another id
    // is fatal.
    thread::current_slot::set_current(Thread::create(thread::current_id(), Some(ThreadNameString::from("x"))));
    EXPECT_EQ(name(), Some(Str("x")));
    EXPECT_EQ(thread::current().name(), Some(Str("x")));
  }).join();
  const u64 saved = thread::MAIN_THREAD_ID.load();
  std::thread([&] {
    // The thread poses as the main one, so the name is "main" both before a handle exists and
    // through the handle that current() makes.
    thread::main_thread::set(thread::current_id());
    EXPECT_EQ(name(), Some(Str("main")));
    EXPECT_EQ(thread::current().name(), Some(Str("main")));
  }).join();
  // Restored only after the join, since the thread above still compares against the changed value.
  thread::MAIN_THREAD_ID.store(saved);
}

TEST_F(ThreadHandle, InstallingASecondHandleIsFatal) {
  // The first case fails because current() has already filled the slot.
  EXPECT_DEATH(
      {
        (void)thread::current();
        thread::current_slot::set_current(Thread::create(thread::current_id(), None));
      },
      "^fatal runtime error: current thread handle already set during thread spawn, aborting\n$");
  // A handle whose id is not the one the thread already has.
  EXPECT_DEATH(
      std::thread([] {
        (void)thread::current_id();
        // The slot is still empty here, but the thread drew an id one line earlier, and the fresh
        // id does not match it.
        thread::current_slot::set_current(Thread::create(ThreadId::new_id(), None));
      }).join(),
      "^fatal runtime error: current thread handle already set during thread spawn, aborting\n$");
}

TEST_F(ThreadHandle, ReentrantInitialisationIsFatal) {
  EXPECT_DEATH(std::thread([] {
                 // Puts the slot in the state it has while a handle is being built, so that
                 // current() looks like a call from within its own initialisation.
                 thread::current_slot::CURRENT = thread::current_slot::INITIALIZING;
                 (void)thread::current();
               }).join(),
               "^fatal runtime error: init_current\\(\\) was re-entrant, which indicates a bug in the Vorx "
               "threading implementation, aborting\n$");
}

// After the thread-exit guard has run: current() panics, current_or_unnamed()
// still gives a handle with the thread's id. A pthread key made after the
// guard's has its destructor run after the guard's.
struct AfterGuard {
  ThreadId id = ThreadId::from_nonzero_unchecked(1);
  std::string current_message;
  Option<ThreadId> unnamed_id;
  // Starts true, so the last check fails if the key's destructor does not run.
  bool unnamed_has_name = true;
  usize slot = 0;
};
// Global because a pthread key destructor can capture nothing and receives only the key's value.
AfterGuard after_guard;

TEST_F(ThreadHandle, CurrentAfterTheSlotWasDestroyed) {
  (void)thread::current();  // the guard key exists from here on
  pthread_key_t late;
  ASSERT_EQ(pthread_key_create(&late,
                               [](void*) {
                                 after_guard.slot = thread::current_slot::CURRENT;
                                 // Caught on the spot, so the panic does not unwind into the C
                                 // library code that runs the destructors.
                                 after_guard.current_message = panic_message([] { (void)thread::current(); });
                                 const Thread t = thread::current_or_unnamed();
                                 after_guard.unnamed_id = Some(t.id());
                                 after_guard.unnamed_has_name = t.name().is_some();
                               }),
            0);
  std::thread([&] {
    // Fills the slot, which must happen for it to be destroyed at exit, and keeps the id to
    // compare with later.
    after_guard.id = thread::current().id();
    // The C library calls a key's destructor only for a non-null value. This one is a mere marker
    // and is not dereferenced.
    pthread_setspecific(late, reinterpret_cast<void*>(1));
  }).join();
  // Deleted after the join, because a key deleted earlier would no longer have its destructor
  // called.
  pthread_key_delete(late);
  EXPECT_EQ(after_guard.slot, thread::current_slot::DESTROYED);
  EXPECT_EQ(after_guard.current_message,
            "use of std::thread::current() is not possible after the thread's local data has been destroyed");
  // The slot is gone by then but the thread's id is not, so the unnamed handle still identifies
  // the same thread.
  EXPECT_EQ(after_guard.unnamed_id, Some(after_guard.id));
  EXPECT_FALSE(after_guard.unnamed_has_name);
}

}  // namespace
