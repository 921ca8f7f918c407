// JoinHandle<T>: the owner's side of a spawned thread.
//
//   vorx::thread::JoinHandle<int> h = vorx::thread::spawn([] { return 6 * 7; });
//   vorx::Result<int, vorx::AnyBox> r = h.join();  // Ok(42), or Err(payload) if it panicked
//
// Dropping a handle without joining detaches the thread: it runs on, and its
// result is dropped when it ends. A handle is joined at most once.
#pragma once

#include <utility>

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/alloc/boxed/any_box_fmt.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/sys/thread/native_thread.hpp"
#include "vorx/std/thread/spawn/packet.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::thread {

namespace internal {
template <class T>
struct Spawned;
}  // namespace internal

template <class T>
class JoinHandle {
 public:
  // The spawned thread's handle.
  const Thread& thread() const noexcept { return thread_; }

  // The thread has finished running its callable (it may still be exiting).
  // Never blocks.
  bool is_finished() const noexcept { return packet_.is_unique(); }

  // Waits for the thread to finish: Ok with its callable's result, or Err
  // with the payload of the panic that ended it. Joining twice panics.
  core::Result<T, alloc::AnyBox> join(core::panicking::Location location = core::panicking::Location::caller()) {
    if (native_.is_none()) core::panicking::panic("called `JoinHandle::join()` twice", location);
    std::move(*native_.take()).join();
    return packet_.take_result();
  }

  // The pthread_t of the thread (until joined).
  sys::thread::ThreadHandle as_pthread_t() const noexcept { return native_->id(); }

 protected:
  JoinHandle(sys::thread::NativeThread native, Thread thread, internal::PacketRef<T> packet) noexcept
      : native_(Some(std::move(native))), thread_(std::move(thread)), packet_(std::move(packet)) {}

 private:
  template <class>
  friend struct internal::Spawned;

  Option<sys::thread::NativeThread> native_;
  Thread thread_;
  internal::PacketRef<T> packet_;
};

// The handle of a thread spawned in a scope. The scope waits for the thread,
// not for its handle: a handle kept past the scope still joins, and gives
// the result (whose borrows from the scope may be gone by then); a panic it
// had not joined by the end of the scope made the scope panic as well.
template <class T>
class ScopedJoinHandle : public JoinHandle<T> {
 private:
  ScopedJoinHandle(sys::thread::NativeThread native, Thread thread, internal::PacketRef<T> packet) noexcept
      : JoinHandle<T>(std::move(native), std::move(thread), std::move(packet)) {}
  template <class>
  friend struct internal::Spawned;
};

}  // namespace vorx::thread
