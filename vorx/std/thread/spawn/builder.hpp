// Builder: spawns a thread with a name and a stack size.
//
//   auto handle = vorx::thread::Builder().name("worker").stack_size(1 << 20).spawn([] { work(); });
//   if (handle.is_err()) report(handle.error());      // the OS could not start the thread
//   handle->join();
//
// The callable runs in the new thread; its result, or the payload of its
// panic, comes back through the handle's join(). A panic in a spawned thread
// ends that thread only. The name shows in panic reports and, cut to 15
// bytes, as the OS name of the thread; a name with a zero byte panics in the
// spawning thread, which then creates nothing.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/box_fn.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/thread/id/thread_id.hpp"
#include "vorx/std/thread/spawn/lifecycle.hpp"
#include "vorx/std/thread/spawn/scope_data.hpp"
#include "vorx/std/thread/spawn/join_handle.hpp"
#include "vorx/std/thread/spawn/packet.hpp"
#include "vorx/std/thread/spawn/spawnhook.hpp"
#include "vorx/std/thread/thread.hpp"
#include "vorx/std/thread/thread_name_string.hpp"

namespace vorx::thread {

namespace internal {

template <class F>
using ResultOf = std::invoke_result_t<std::decay_t<F>&&>;

// The stack size of a thread whose builder names none, cached in
// lifecycle::MIN.
inline usize default_stack_size() {
  const usize size = lifecycle::MIN.load(core::sync::MemoryOrder::relaxed);
  return size != 0 ? size : lifecycle::default_stack_size();
}

// Ends the thread's part when its callable ends without a result: only a
// forced unwind (pthread_exit, cancellation) leaves it so, every panic being
// caught before. The joiner then gets Err with the ENDED_WITHOUT_RETURNING
// text, and a scope counts the thread as one that failed, as for a panic.
// Runs while the forced unwind passes, so a panic here (the box cannot be
// allocated) ends the process.
template <class T>
struct MarkUnreturned {
  PacketRef<T>& packet;
  scoped::RunningThread& running;
  ~MarkUnreturned() noexcept(false) {
    if (!packet.is_held()) return;  // the thread returned and handed everything over
    if (packet->result.is_none())
      packet->result = Some(core::Result<T, alloc::AnyBox>(Err(alloc::AnyBox::make(Str(ENDED_WITHOUT_RETURNING)))));
    const bool failed = packet->result->is_err();
    packet.reset();
    running.finish(failed);
  }
};

template <class T>
struct Spawned {
  // Builds a handle of type H (JoinHandle<T> or ScopedJoinHandle<T>).
  template <class H>
  static H handle(sys::thread::NativeThread native, Thread thread, PacketRef<T> packet) {
    return H(std::move(native), std::move(thread), std::move(packet));
  }

  // Starts `f` in a new thread, counted in `scope` when there is one.
  template <class H, class F>
  static core::io::Result<H> spawn(const alloc::String* name, usize stack_size, F&& f,
                                   const scoped::ScopeRef& scope) {
    Option<ThreadNameString> checked;
    if (name != nullptr) checked = Some(ThreadNameString::from(name->as_str()));
    Thread thread = Thread::create(ThreadId::new_id(), std::move(checked));

    // Counted before anything else: `running` gives the count back, in the
    // new thread once it is done, or here if no thread starts (a panic of a
    // spawn hook or of the callable's copy, a failed creation); an
    // increment that panics has undone itself already.
    if (scope) scope->increment_num_running_threads();
    scoped::RunningThread running(scope ? scope.share() : scoped::ScopeRef());
    PacketRef<T> mine = PacketRef<T>::make(scope ? scope.share() : scoped::ScopeRef());
    PacketRef<T> theirs = mine.share();
    spawnhook::ChildSpawnHooks hooks = spawnhook::run_spawn_hooks(thread);

    // Everything the program sees happens here, in the new thread: the
    // hooks' callables, then the callable, both under one catch; the
    // callable is consumed (and its captures released, the moved-from
    // remains included) before the result is published. The scope's count
    // goes last: the scope may return from then on. The closure is boxed
    // before the thread starts, and what the moves into the box leave
    // behind goes with this block: no destructor of the program's runs in
    // this thread while the new one runs its callable.
    alloc::BoxFnOnce<void()> start = [&] {
      auto main = [f = Option<std::decay_t<F>>(std::in_place, std::forward<F>(f)), hooks = std::move(hooks),
                   packet = std::move(theirs), running = std::move(running)]() mutable {
        const MarkUnreturned<T> unreturned{packet, running};
        // The outer catch covers handing the result over: a result whose move
        // panics is handed over as that panic.
        auto handed = panic::catch_unwind([&] {
          auto result = panic::catch_unwind([&]() -> T {
            std::move(hooks).inherit_and_run();
            Option<std::decay_t<F>> callable = f.take();
            return std::move(*callable)();
          });
          // A move out that panicked left the callable here: it goes now,
          // not with this closure after the count is given back.
          f = None;
          packet->result = Some(std::move(result));
        });
        if (handed.is_err()) packet->result = Some(core::Result<T, alloc::AnyBox>(Err(std::move(handed.error()))));
        const bool panicked = packet->result->is_err();
        packet.reset();
        running.finish(panicked);
      };
      return alloc::BoxFnOnce<void()>::make(std::move(main));
    }();
    core::io::Result<sys::thread::NativeThread> native = lifecycle::spawn_native(stack_size, thread, std::move(start));
    if (native.is_err()) return std::move(native).err();
    return core::Ok(handle<H>(std::move(native.value()), std::move(thread), std::move(mine)));
  }
};

}  // namespace internal

namespace scoped {
class Scope;
}

class Builder {
 public:
  Builder() = default;

  // Names the thread (replacing any name given before).
  Builder& name(Str name) & {
    name_ = alloc::String::from(name);
    named_ = true;
    return *this;
  }
  Builder&& name(Str name) && { return std::move(this->name(name)); }

  // The stack size of the thread, in bytes; raised to the C library's
  // minimum when smaller.
  Builder& stack_size(usize size) & {
    stack_size_ = size;
    sized_ = true;
    return *this;
  }
  Builder&& stack_size(usize size) && { return std::move(this->stack_size(size)); }

  // Starts a thread running f(); the error is the operating system's when
  // it could not start one (f is then released unrun).
  template <class F>
    requires std::is_invocable_v<std::decay_t<F>&&>
  auto spawn(F&& f) && -> core::io::Result<JoinHandle<internal::ResultOf<F>>> {
    using T = internal::ResultOf<F>;
    return internal::Spawned<T>::template spawn<JoinHandle<T>>(named_ ? &name_ : nullptr, stack(),
                                                                   std::forward<F>(f), scoped::ScopeRef());
  }

  // Starts a thread of `scope` (see scope()), which may borrow from the
  // scope's caller.
  template <class F>
    requires std::is_invocable_v<std::decay_t<F>&&>
  auto spawn_scoped(scoped::Scope& scope, F&& f) && -> core::io::Result<ScopedJoinHandle<internal::ResultOf<F>>>;

 private:
  usize stack() const { return sized_ ? stack_size_ : internal::default_stack_size(); }

  // Plain fields rather than Options: what the compiler sees of an empty
  // Option through the spawn path makes it warn of uninitialised reads.
  alloc::String name_;
  bool named_ = false;
  usize stack_size_ = 0;
  bool sized_ = false;
};

// Starts a thread running f() and returns its handle. Panics with "failed
// to spawn thread: " and the OS error when no thread can be started.
template <class F>
  requires std::is_invocable_v<std::decay_t<F>&&>
JoinHandle<internal::ResultOf<F>> spawn(F&& f,
                                             core::panicking::Location location = core::panicking::Location::caller()) {
  return Builder().spawn(std::forward<F>(f)).expect("failed to spawn thread", location);
}

}  // namespace vorx::thread
