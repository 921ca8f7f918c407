// The uncontended lock operations while the process has one thread, and the
// same after it has created (and joined) one, beside pthread. The C library
// takes its own locks with plain loads and stores while it knows of one
// thread only; so do ours.
//
// The benchmarks run in registration order: every case once while the
// process has one thread, then, after one thread has been created and
// joined, every case again. Do not pass --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sys/single_threaded.h>

#include <string>
#include <thread>

#include "vorx/std/sync/once.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/sync/sync.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace {

// ---------------------------------------------------------------- cases

void VorxMutex(benchmark::State& state) {
  // A static lock is built once and reused each time the harness calls this function, in both
  // phases. Its construction stays outside the timed loop.
  static vorx::sys::sync::Mutex m;
  for (auto _ : state) {
    m.lock();
    // A compiler barrier: memory counts as read and written here, so the lock's stores cannot be
    // merged with those of the release. It emits no instruction.
    benchmark::ClobberMemory();
    m.unlock();
  }
}
void PthreadMutex(benchmark::State& state) {
  static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  for (auto _ : state) {
    pthread_mutex_lock(&m);
    benchmark::ClobberMemory();
    pthread_mutex_unlock(&m);
  }
}

// The lock, an increment of the guarded int, the release.
void VorxMutexOfInt(benchmark::State& state) {
  static vorx::sync::Mutex<int> m{0};
  for (auto _ : state) {
    // The guard is destroyed at the end of each iteration, and that is the release being timed.
    auto g = m.lock().unwrap();
    benchmark::DoNotOptimize(*g += 1);
  }
}
void PthreadMutexOfInt(benchmark::State& state) {
  static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  static int value = 0;
  for (auto _ : state) {
    pthread_mutex_lock(&m);
    benchmark::DoNotOptimize(value += 1);
    pthread_mutex_unlock(&m);
  }
}

void VorxRwLockRead(benchmark::State& state) {
  static vorx::sys::sync::RwLock l;
  for (auto _ : state) {
    l.read();
    benchmark::ClobberMemory();
    // Our lock has a separate release for each mode, and it must match the way the lock was taken;
    // pthread uses one unlock call for both.
    l.read_unlock();
  }
}
void PthreadRwLockRead(benchmark::State& state) {
  static pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  for (auto _ : state) {
    pthread_rwlock_rdlock(&l);
    benchmark::ClobberMemory();
    pthread_rwlock_unlock(&l);
  }
}

void VorxRwLockWrite(benchmark::State& state) {
  static vorx::sys::sync::RwLock l;
  for (auto _ : state) {
    l.write();
    benchmark::ClobberMemory();
    l.write_unlock();
  }
}
void PthreadRwLockWrite(benchmark::State& state) {
  static pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  for (auto _ : state) {
    pthread_rwlock_wrlock(&l);
    benchmark::ClobberMemory();
    pthread_rwlock_unlock(&l);
  }
}

// A notify with nobody waiting.
void VorxCondvarNotify(benchmark::State& state) {
  static vorx::sync::Condvar cv;
  for (auto _ : state) {
    cv.notify_one();
    benchmark::ClobberMemory();
  }
}
void PthreadCondSignal(benchmark::State& state) {
  static pthread_cond_t cv = PTHREAD_COND_INITIALIZER;
  for (auto _ : state) {
    pthread_cond_signal(&cv);
    benchmark::ClobberMemory();
  }
}

// The first call of a fresh one-time cell: the initialiser runs.
void VorxOnceFirstCall(benchmark::State& state) {
  int runs = 0;
  for (auto _ : state) {
    // The cell has to be new in each iteration, since a completed one would skip the closure and
    // measure the fast path instead.
    vorx::sync::Once once;
    // Letting the address escape forces the cell's state into real memory, so the compiler cannot
    // work out the result and drop the call.
    benchmark::DoNotOptimize(&once);
    once.call_once([&] { ++runs; });
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(runs);
}
void VorxOnceLockFirstInit(benchmark::State& state) {
  for (auto _ : state) {
    vorx::sync::OnceLock<int> cell;
    benchmark::DoNotOptimize(&cell);
    benchmark::DoNotOptimize(cell.get_or_init([] { return 7; }));
  }
}
// pthread_once takes a plain function without arguments, so the count lives in a global rather
// than in a captured local.
int pthread_once_runs = 0;
void count_pthread_once() { ++pthread_once_runs; }
void PthreadOnceFirstCall(benchmark::State& state) {
  for (auto _ : state) {
    // Initialising the control word anew in each iteration makes the function run every time, as
    // in the vorx case.
    pthread_once_t once = PTHREAD_ONCE_INIT;
    benchmark::DoNotOptimize(&once);
    pthread_once(&once, &count_pthread_once);
    benchmark::ClobberMemory();
  }
}

void VorxReentrantLock(benchmark::State& state) {
  static vorx::sync::ReentrantLock<int> l{0};
  for (auto _ : state) {
    // The lock is taken one level deep and released by the guard, so nested acquisition is not
    // measured.
    auto g = l.lock();
    benchmark::DoNotOptimize(*g);
  }
}
void PthreadRecursiveMutex(benchmark::State& state) {
  static pthread_mutex_t m = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
  for (auto _ : state) {
    pthread_mutex_lock(&m);
    benchmark::ClobberMemory();
    pthread_mutex_unlock(&m);
  }
}

// ---------------------------------------------------------------- phases

using Case = void (*)(benchmark::State&);
struct Named {
  const char* name;
  Case run;
};
// The order here is the order of running within each phase, and it keeps each vorx case close to
// its pthread peer.
constexpr Named CASES[] = {
    {"Mutex/vorx", VorxMutex},
    {"Mutex/pthread", PthreadMutex},
    {"MutexOfInt/vorx", VorxMutexOfInt},
    {"MutexOfInt/pthread", PthreadMutexOfInt},
    {"RwLockRead/vorx", VorxRwLockRead},
    {"RwLockRead/pthread", PthreadRwLockRead},
    {"RwLockWrite/vorx", VorxRwLockWrite},
    {"RwLockWrite/pthread", PthreadRwLockWrite},
    {"CondvarNotifyNobody/vorx", VorxCondvarNotify},
    {"CondvarNotifyNobody/pthread", PthreadCondSignal},
    {"OnceFirstCall/vorx", VorxOnceFirstCall},
    {"OnceLockFirstInit/vorx", VorxOnceLockFirstInit},
    {"OnceFirstCall/pthread", PthreadOnceFirstCall},
    {"ReentrantLock/vorx", VorxReentrantLock},
    {"ReentrantLock/pthread_recursive", PthreadRecursiveMutex},
};

// Adds every case once under the prefix of its phase. The lambda runs only later, from main, so it
// captures the phase flag and the function pointer by value.
void register_phase(bool after_thread) {
  for (const Named& c : CASES) {
    const std::string name = std::string(after_thread ? "AfterAThread/" : "OneThread/") + c.name;
    benchmark::RegisterBenchmark(name.c_str(), [after_thread, run = c.run](benchmark::State& state) {
      if (after_thread) {
        // All the lambdas registered here share one body and hence this one static. The first case
        // of the second phase to run creates the thread, and later cases find it done, even when a
        // filter skips some of them.
        static const bool created = [] {
          std::thread([] {}).join();
          return true;
        }();
        (void)created;
      } else if (!__libc_single_threaded) {
        // glibc's flag is non-zero only while it knows of a single thread. If something started
        // one earlier, the case reports an error instead of a figure that belongs to the other
        // phase. SkipWithError does not leave the function, hence the return.
        state.SkipWithError("the process already has a second thread");
        return;
      }
      run(state);
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The single-thread phase must be registered first, because once a thread has been created the
  // process cannot be relied on to count as single-threaded again.
  register_phase(false);
  register_phase(true);
  // Takes the benchmark flags, such as a filter, out of argv, so it has to come before the run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
