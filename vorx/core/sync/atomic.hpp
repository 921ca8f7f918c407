// Atomic integers, flags and pointers over the compiler's `__atomic` built-ins.
//
//   core::sync::Atomic<u32> word{0};
//   word.store(1, MemoryOrder::release);
//   u32 expected = 1;
//   if (!word.compare_exchange_strong(expected, 2, MemoryOrder::acquire, MemoryOrder::relaxed))
//     use(expected);  // the value that was there instead
//
// Why not <atomic>: in C++20 the standard header brings its waiting machinery
// along (a mutex, system errors, exceptions and the string class), and that
// was about half the time it took to compile a program including the
// library's headers. The library never waits on an atomic (its blocking primitives
// sleep on futex words of their own), so it needs only the operations below.
//
// `Atomic<T>` has the size and alignment of `T` (a lock-free word, as the
// futex system call and the fixed layouts of the locks require) and the
// semantics of `std::atomic<T>` member for member: the same names, the same
// arguments, sequential consistency where no order is given, and a failed
// compare-exchange writes the value it found into `expected`. Thread
// sanitizers understand the built-ins, so they see every operation as atomic.
#pragma once

#include <type_traits>

namespace vorx::core::sync {

// The ordering an atomic operation imposes on the memory accesses around it;
// the values are the compiler's own `__ATOMIC_*` constants.
enum class MemoryOrder : int {
  relaxed = __ATOMIC_RELAXED,
  acquire = __ATOMIC_ACQUIRE,
  release = __ATOMIC_RELEASE,
  acq_rel = __ATOMIC_ACQ_REL,
  seq_cst = __ATOMIC_SEQ_CST,
};

namespace internal {

// The order a one-order compare-exchange uses when it fails: a failed
// exchange only loads, so the release half of the order is dropped.
constexpr MemoryOrder failure_order(MemoryOrder order) noexcept {
  switch (order) {
    case MemoryOrder::acq_rel: return MemoryOrder::acquire;
    case MemoryOrder::release: return MemoryOrder::relaxed;
    default: return order;
  }
}

// The order the built-in is given on success: at least as strong as the
// failure order. A failure order stronger than the success order is allowed
// (a successful exchange then also orders like the failed one), but the
// built-ins want it expressed in the success order, and warn otherwise.
constexpr MemoryOrder success_order(MemoryOrder success, MemoryOrder failure) noexcept {
  if (failure == MemoryOrder::seq_cst) return MemoryOrder::seq_cst;
  if (failure == MemoryOrder::acquire) {
    if (success == MemoryOrder::relaxed) return MemoryOrder::acquire;
    if (success == MemoryOrder::release) return MemoryOrder::acq_rel;
  }
  return success;
}

}  // namespace internal

// An integer, `bool` or pointer read and written atomically. Neither
// copyable nor movable: its address is its identity.
template <class T>
  requires(std::is_integral_v<T> || std::is_pointer_v<T>)
class Atomic {
  static_assert(__atomic_always_lock_free(sizeof(T), 0), "an Atomic is always a lock-free word");

  // The arithmetic and bitwise operations exist for integers other than bool.
  static constexpr bool ARITHMETIC = std::is_integral_v<T> && !std::is_same_v<T, bool>;

 public:
  using value_type = T;

  // Holds zero (or null), as a value-initialised `T`.
  constexpr Atomic() noexcept : value_() {}
  constexpr Atomic(T value) noexcept : value_(value) {}
  Atomic(const Atomic&) = delete;
  Atomic& operator=(const Atomic&) = delete;

  [[gnu::always_inline]] T load(MemoryOrder order = MemoryOrder::seq_cst) const noexcept {
    return __atomic_load_n(&value_, int(order));
  }

  [[gnu::always_inline]] void store(T value, MemoryOrder order = MemoryOrder::seq_cst) noexcept {
    __atomic_store_n(&value_, value, int(order));
  }

  // Stores `value` and returns the value it replaced.
  [[gnu::always_inline]] T exchange(T value, MemoryOrder order = MemoryOrder::seq_cst) noexcept {
    return __atomic_exchange_n(&value_, value, int(order));
  }

  // Stores `desired` if the value equals `expected` and returns true;
  // otherwise writes the value found into `expected` and returns false. The
  // weak form may fail even when the values are equal, so it belongs in a
  // loop; in return it can be cheaper on machines with load-linked stores.
  [[gnu::always_inline]] bool compare_exchange_weak(T& expected, T desired, MemoryOrder success,
                                                    MemoryOrder failure) noexcept {
    return __atomic_compare_exchange_n(&value_, &expected, desired, true,
                                       int(internal::success_order(success, failure)),
                                       int(failure));
  }
  [[gnu::always_inline]] bool compare_exchange_weak(
      T& expected, T desired, MemoryOrder order = MemoryOrder::seq_cst) noexcept {
    return compare_exchange_weak(expected, desired, order, internal::failure_order(order));
  }
  [[gnu::always_inline]] bool compare_exchange_strong(T& expected, T desired, MemoryOrder success,
                                                      MemoryOrder failure) noexcept {
    return __atomic_compare_exchange_n(&value_, &expected, desired, false,
                                       int(internal::success_order(success, failure)),
                                       int(failure));
  }
  [[gnu::always_inline]] bool compare_exchange_strong(
      T& expected, T desired, MemoryOrder order = MemoryOrder::seq_cst) noexcept {
    return compare_exchange_strong(expected, desired, order, internal::failure_order(order));
  }

  // The read-modify-write operations return the value before the change;
  // addition and subtraction wrap around.
  [[gnu::always_inline]] T fetch_add(T arg, MemoryOrder order = MemoryOrder::seq_cst) noexcept
    requires ARITHMETIC
  {
    return __atomic_fetch_add(&value_, arg, int(order));
  }
  [[gnu::always_inline]] T fetch_sub(T arg, MemoryOrder order = MemoryOrder::seq_cst) noexcept
    requires ARITHMETIC
  {
    return __atomic_fetch_sub(&value_, arg, int(order));
  }
  [[gnu::always_inline]] T fetch_and(T arg, MemoryOrder order = MemoryOrder::seq_cst) noexcept
    requires ARITHMETIC
  {
    return __atomic_fetch_and(&value_, arg, int(order));
  }
  [[gnu::always_inline]] T fetch_or(T arg, MemoryOrder order = MemoryOrder::seq_cst) noexcept
    requires ARITHMETIC
  {
    return __atomic_fetch_or(&value_, arg, int(order));
  }
  [[gnu::always_inline]] T fetch_xor(T arg, MemoryOrder order = MemoryOrder::seq_cst) noexcept
    requires ARITHMETIC
  {
    return __atomic_fetch_xor(&value_, arg, int(order));
  }

 private:
  // Aligned to its size, as std::atomic is, so that the word is one the
  // processor reads and writes whole.
  alignas(sizeof(T)) T value_;
};

// Orders this thread's memory accesses around the fence as `order` says,
// against other threads' fences and atomic operations.
//
// GCC's thread sanitizer does not model a standalone fence and says so;
// the standard header's fence is the same built-in and the same blind spot,
// only its warning is hidden in a system header. A fence's user that the
// sanitizer must understand pairs atomic operations instead.
#if defined(__SANITIZE_THREAD__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#endif
[[gnu::always_inline]] inline void atomic_thread_fence(MemoryOrder order) noexcept {
  __atomic_thread_fence(int(order));
}
#if defined(__SANITIZE_THREAD__)
#pragma GCC diagnostic pop
#endif

}  // namespace vorx::core::sync
