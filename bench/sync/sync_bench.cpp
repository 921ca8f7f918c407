// The futex locks, condition variable and one-time cells beside pthread and
// the C++ standard library's types, in one binary.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "vorx/std/sync/nonpoison/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/nonpoison/rwlock.hpp"
#include "vorx/std/sync/once.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sync/sync.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"
#include "vorx/std/sys/sync/futex_rwlock.hpp"

namespace {

// ---------------------------------------------------------------- mutex

void BM_Uncontended_VorxMutex(benchmark::State& state) {
  // Being static, the lock outlives the call, and the harness may call this function several times
  // while it settles the iteration count.
  static vorx::sys::sync::mutex::futex::Mutex m;
  for (auto _ : state) {
    m.lock();
    benchmark::ClobberMemory();
    m.unlock();
  }
}
void BM_Uncontended_VorxMutexGuard(benchmark::State& state) {
  static vorx::sync::Mutex<long> m{0};
  for (auto _ : state) {
    // Adds to the bare lock the result that unwrap opens, the guard, and its release at the end of
    // the iteration.
    auto g = m.lock().unwrap();
    benchmark::DoNotOptimize(*g += 1);
  }
}
void BM_Uncontended_PthreadMutex(benchmark::State& state) {
  static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  for (auto _ : state) {
    pthread_mutex_lock(&m);
    benchmark::ClobberMemory();
    pthread_mutex_unlock(&m);
  }
}
void BM_Uncontended_StdMutex(benchmark::State& state) {
  static std::mutex m;
  for (auto _ : state) {
    m.lock();
    benchmark::ClobberMemory();
    m.unlock();
  }
}
BENCHMARK(BM_Uncontended_VorxMutex);
BENCHMARK(BM_Uncontended_VorxMutexGuard);
BENCHMARK(BM_Uncontended_PthreadMutex);
BENCHMARK(BM_Uncontended_StdMutex);

// Every thread increments one shared counter under the lock.
long counter = 0;
void BM_Contended8_VorxMutex(benchmark::State& state) {
  // The harness runs this function on eight threads at once, and the static gives them all the
  // same lock. C++ initialises it exactly once, even when the threads arrive together.
  static vorx::sys::sync::mutex::futex::Mutex m;
  for (auto _ : state) {
    m.lock();
    // The three contended benchmarks share this counter but use different locks. That works
    // because the harness runs one benchmark at a time, so a single lock guards the counter at any
    // moment.
    ++counter;
    m.unlock();
  }
  // Each thread reports its own iterations and the harness adds them up, so the rate covers the
  // operations of all eight threads.
  state.SetItemsProcessed(state.iterations());
}
void BM_Contended8_PthreadMutex(benchmark::State& state) {
  static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  for (auto _ : state) {
    pthread_mutex_lock(&m);
    ++counter;
    pthread_mutex_unlock(&m);
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_Contended8_StdMutex(benchmark::State& state) {
  static std::mutex m;
  for (auto _ : state) {
    m.lock();
    ++counter;
    m.unlock();
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time is needed because a thread asleep waiting for the lock uses no CPU time, and its wait
// would otherwise vanish from the figure.
BENCHMARK(BM_Contended8_VorxMutex)->Threads(8)->UseRealTime();
BENCHMARK(BM_Contended8_PthreadMutex)->Threads(8)->UseRealTime();
BENCHMARK(BM_Contended8_StdMutex)->Threads(8)->UseRealTime();

// ---------------------------------------------------------------- rwlock

void BM_UncontendedRead_VorxRwLock(benchmark::State& state) {
  static vorx::sys::sync::rwlock::futex::RwLock l;
  for (auto _ : state) {
    l.read();
    benchmark::ClobberMemory();
    l.read_unlock();
  }
}
void BM_UncontendedRead_PthreadRwlock(benchmark::State& state) {
  static pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  for (auto _ : state) {
    pthread_rwlock_rdlock(&l);
    benchmark::ClobberMemory();
    pthread_rwlock_unlock(&l);
  }
}
void BM_UncontendedRead_StdSharedMutex(benchmark::State& state) {
  static std::shared_mutex l;
  for (auto _ : state) {
    l.lock_shared();
    benchmark::ClobberMemory();
    l.unlock_shared();
  }
}
BENCHMARK(BM_UncontendedRead_VorxRwLock);
BENCHMARK(BM_UncontendedRead_PthreadRwlock);
BENCHMARK(BM_UncontendedRead_StdSharedMutex);

// Eight threads, one write in a hundred operations.
long shared_value = 0;
// Runs the mix on the calling thread, for whichever lock the two callables use. Each callable must
// take and release the lock itself.
template <class Read, class Write>
void read_mostly(benchmark::State& state, Read read, Write write) {
  // Each thread counts for itself, so the counter adds no sharing of its own. When it wraps, one
  // gap between writes is shorter: the last write comes at 4294967200 and the next at 0, which is
  // 96 operations later instead of 100.
  unsigned i = 0;
  for (auto _ : state) {
    // The increment comes first, so a thread starts with 99 reads and writes on its hundredth
    // operation.
    if (++i % 100 == 0) write();
    else read();
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_ReadMostly8_VorxRwLock(benchmark::State& state) {
  static vorx::sys::sync::rwlock::futex::RwLock l;
  // The lambdas need no capture because the lock is static.
  read_mostly(
      state,
      [] {
        l.read();
        // Forces the shared value to be loaded while the read lock is held; otherwise the compiler
        // could drop the unused read.
        benchmark::DoNotOptimize(shared_value);
        l.read_unlock();
      },
      [] {
        l.write();
        ++shared_value;
        l.write_unlock();
      });
}
void BM_ReadMostly8_PthreadRwlock(benchmark::State& state) {
  static pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
  read_mostly(
      state,
      [] {
        pthread_rwlock_rdlock(&l);
        benchmark::DoNotOptimize(shared_value);
        pthread_rwlock_unlock(&l);
      },
      [] {
        pthread_rwlock_wrlock(&l);
        ++shared_value;
        pthread_rwlock_unlock(&l);
      });
}
// glibc's default rwlock lets new readers in while a writer waits; ours gives
// writers priority. This one makes glibc's do the same, for a like-for-like
// figure.
pthread_rwlock_t* writer_preferring_pthread_rwlock() {
  // The lambda runs once, on the first call. Other threads arriving meanwhile wait until the
  // static is initialised, so all eight get the same lock.
  static pthread_rwlock_t l = [] {
    pthread_rwlock_t lock;
    pthread_rwlockattr_t attr;
    pthread_rwlockattr_init(&attr);
    // glibc gives writers priority only for the non-recursive kind; its plain prefer-writer kind
    // still favours readers. The price is that a thread must not take the read lock again while it
    // holds it, as it could deadlock behind a waiting writer. The reads here never nest.
    pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&lock, &attr);
    // The attributes are read when the lock is initialised, so destroying them afterwards does not
    // change the lock.
    pthread_rwlockattr_destroy(&attr);
    return lock;
  }();
  return &l;
}
void BM_ReadMostly8_PthreadRwlockPreferWriter(benchmark::State& state) {
  // This pointer is a local, so the lambdas capture it by value, unlike the static locks of the
  // other cases.
  pthread_rwlock_t* l = writer_preferring_pthread_rwlock();
  read_mostly(
      state,
      [l] {
        pthread_rwlock_rdlock(l);
        benchmark::DoNotOptimize(shared_value);
        pthread_rwlock_unlock(l);
      },
      [l] {
        pthread_rwlock_wrlock(l);
        ++shared_value;
        pthread_rwlock_unlock(l);
      });
}
void BM_ReadMostly8_StdSharedMutex(benchmark::State& state) {
  static std::shared_mutex l;
  read_mostly(
      state,
      [] {
        l.lock_shared();
        benchmark::DoNotOptimize(shared_value);
        l.unlock_shared();
      },
      [] {
        l.lock();
        ++shared_value;
        l.unlock();
      });
}
BENCHMARK(BM_ReadMostly8_VorxRwLock)->Threads(8)->UseRealTime();
BENCHMARK(BM_ReadMostly8_PthreadRwlock)->Threads(8)->UseRealTime();
BENCHMARK(BM_ReadMostly8_PthreadRwlockPreferWriter)->Threads(8)->UseRealTime();
BENCHMARK(BM_ReadMostly8_StdSharedMutex)->Threads(8)->UseRealTime();

// ---------------------------------------------------------------- condvar

// One round trip: this thread hands the turn to a partner and waits until
// the partner hands it back.
void BM_PingPong_VorxCondvar(benchmark::State& state) {
  vorx::sync::nonpoison::Mutex<int> turn{0};  // 0: ours, 1: partner's, 2: stop
  // One condition variable serves both directions. Each side notifies before it starts to wait
  // itself, so the wake-up can reach only the other side, and notify_one is enough.
  vorx::sync::nonpoison::Condvar cv;
  std::thread partner([&] {
    auto g = turn.lock();
    for (;;) {
      // Blocks as long as the predicate holds, the reverse of the standard library's wait, which
      // blocks until its predicate holds. The mutex is free during the wait, which is how this
      // thread gets in to change the turn.
      cv.wait_while(g, [](int& t) { return t == 0; });
      if (*g == 2) return;
      *g = 0;
      cv.notify_one();
    }
  });
  for (auto _ : state) {
    auto g = turn.lock();
    *g = 1;
    // The notification is sent with the mutex held, so the partner can go on only once the wait
    // below releases it.
    cv.notify_one();
    cv.wait_while(g, [](int& t) { return t != 0; });
  }
  *turn.lock() = 2;
  // The temporary guard has already released the mutex here. The stop cannot be missed: the
  // partner checks the turn under the lock, so it either sees 2 or is already waiting for this
  // wake-up.
  cv.notify_one();
  // The partner uses the mutex and condition variable by reference, so it must end before they go
  // out of scope.
  partner.join();
}
void BM_PingPong_PthreadCond(benchmark::State& state) {
  pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cv = PTHREAD_COND_INITIALIZER;
  int turn = 0;
  std::thread partner([&] {
    pthread_mutex_lock(&m);
    for (;;) {
      while (turn == 0) pthread_cond_wait(&cv, &m);
      // Leaves by break so that the unlock after the loop still runs; no guard does it here.
      if (turn == 2) break;
      turn = 0;
      pthread_cond_signal(&cv);
    }
    pthread_mutex_unlock(&m);
  });
  for (auto _ : state) {
    pthread_mutex_lock(&m);
    turn = 1;
    // The loop after this call checks the turn again on each wake-up, since pthread_cond_wait may
    // return without a signal.
    pthread_cond_signal(&cv);
    while (turn != 0) pthread_cond_wait(&cv, &m);
    pthread_mutex_unlock(&m);
  }
  pthread_mutex_lock(&m);
  turn = 2;
  pthread_cond_signal(&cv);
  pthread_mutex_unlock(&m);
  partner.join();
}
void BM_PingPong_StdConditionVariable(benchmark::State& state) {
  std::mutex m;
  std::condition_variable cv;
  int turn = 0;
  std::thread partner([&] {
    std::unique_lock<std::mutex> g(m);
    for (;;) {
      // The predicate is the opposite of the vorx one, because this wait ends when it becomes
      // true.
      cv.wait(g, [&] { return turn != 0; });
      if (turn == 2) return;
      turn = 0;
      cv.notify_one();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> g(m);
    turn = 1;
    cv.notify_one();
    cv.wait(g, [&] { return turn == 0; });
  }
  {
    // The inner scope releases the mutex before the notification, so the woken partner need not
    // wait for it.
    std::lock_guard<std::mutex> g(m);
    turn = 2;
  }
  cv.notify_one();
  partner.join();
}
// Each side sleeps for part of every round trip, so CPU time would leave out much of the latency.
BENCHMARK(BM_PingPong_VorxCondvar)->UseRealTime();
BENCHMARK(BM_PingPong_PthreadCond)->UseRealTime();
BENCHMARK(BM_PingPong_StdConditionVariable)->UseRealTime();

// ---------------------------------------------------------------- once

std::atomic<unsigned> plain_word{0};
// The floor for the cases below: an acquire load, a comparison and a branch. The word stays 0, so
// the store never runs.
void BM_Completed_AcquireLoad(benchmark::State& state) {
  for (auto _ : state) {
    if (plain_word.load(std::memory_order_acquire) != 0) plain_word.store(0);
    benchmark::ClobberMemory();
  }
}
void BM_Completed_VorxOnce(benchmark::State& state) {
  static vorx::sync::Once once;
  int runs = 0;
  // Completes the cell before timing starts, so the loop sees only the already-done path. As the
  // cell is static, runs ends at 1 in the first call of this function and at 0 in later ones.
  once.call_once([&] { ++runs; });
  for (auto _ : state) {
    once.call_once([&] { ++runs; });
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(runs);
}
void BM_Completed_VorxOnceLockGet(benchmark::State& state) {
  static vorx::sync::OnceLock<int> cell;
  // Fills the cell before the loop, so each get finds a value.
  cell.get_or_init([] { return 1; });
  for (auto _ : state) {
    benchmark::DoNotOptimize(cell.get().as_ptr());
    benchmark::ClobberMemory();
  }
}
void BM_Completed_PthreadOnce(benchmark::State& state) {
  static pthread_once_t once = PTHREAD_ONCE_INIT;
  for (auto _ : state) {
    // Nothing completes the flag beforehand, so the very first iteration also pays for the one
    // real call, which is spread over all the iterations. The lambda captures nothing and so
    // converts to the function pointer that pthread_once expects.
    pthread_once(&once, [] {});
    benchmark::ClobberMemory();
  }
}
void BM_Completed_StdCallOnce(benchmark::State& state) {
  static std::once_flag once;
  for (auto _ : state) {
    std::call_once(once, [] {});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Completed_AcquireLoad);
BENCHMARK(BM_Completed_VorxOnce);
BENCHMARK(BM_Completed_VorxOnceLockGet);
BENCHMARK(BM_Completed_PthreadOnce);
BENCHMARK(BM_Completed_StdCallOnce);

}  // namespace

BENCHMARK_MAIN();
