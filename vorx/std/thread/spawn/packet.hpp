// Packet<T>: where a spawned thread leaves its result for the joiner.
//
// Shared by the thread and its join handle, counted; whoever lets go last
// frees it. A scoped thread's packet also reports to the scope when it goes:
// a panic nobody joined marks the scope as failed.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/thread/spawn/scope_data.hpp"

namespace vorx::thread::internal {

using core::sync::Atomic;
using core::sync::MemoryOrder;

// The landing pad of a thread result whose destructor panicked while its
// packet was released: "fatal runtime error: thread result panicked on drop,
// aborting".
[[noreturn]] VORX_API VORX_COLD void result_panicked_on_drop(void* data, void* exception);

template <class T>
struct Packet {
  explicit Packet(scoped::ScopeData* scope_data) noexcept : scope(scope_data) {}

  Atomic<usize> refs{1};
  scoped::ScopeData* scope;  // null outside a scope
  // What the thread's callable returned, or its panic; empty until then and
  // once joined.
  Option<core::Result<T, alloc::AnyBox>> result;
};

// The payload a joiner gets for a thread that ended without returning: a
// forced unwind (pthread_exit, or cancellation at a cancellation point) went
// through its callable and every catch, so there is neither a result nor a
// panic.
inline constexpr const char* ENDED_WITHOUT_RETURNING =
    "the thread ended without returning (pthread_exit or cancellation)";

template <class T>
class PacketRef {
 public:
  static PacketRef make(scoped::ScopeData* scope) { return PacketRef(alloc::Box<Packet<T>>::make(scope).into_raw()); }

  PacketRef share() const noexcept {
    packet_->refs.fetch_add(1, MemoryOrder::relaxed);
    return PacketRef(packet_);
  }
  PacketRef(PacketRef&& other) noexcept : packet_(std::exchange(other.packet_, nullptr)) {}
  PacketRef& operator=(PacketRef&& other) {
    if (this != &other) {
      reset();
      packet_ = std::exchange(other.packet_, nullptr);
    }
    return *this;
  }
  ~PacketRef() { reset(); }

  Packet<T>* operator->() const noexcept { return packet_; }
  // This reference still holds its packet (reset() lets go of it).
  bool is_held() const noexcept { return packet_ != nullptr; }
  // Only this reference is left: the other side has let go.
  bool is_unique() const noexcept { return packet_->refs.load(MemoryOrder::acquire) == 1; }

  void reset() {
    Packet<T>* packet = std::exchange(packet_, nullptr);
    if (packet == nullptr || packet->refs.fetch_sub(1, MemoryOrder::acq_rel) != 1) return;
    destroy(packet);
  }

 private:
  explicit PacketRef(Packet<T>* packet) noexcept : packet_(packet) {}

  static void destroy(Packet<T>* packet) {
    const bool unhandled_panic = packet->result.is_some() && packet->result->is_err();
    __vorxc::__vorx_try([](void* p) { static_cast<Packet<T>*>(p)->result = None; }, packet,
                        &result_panicked_on_drop);
    scoped::ScopeData* scope = packet->scope;
    (void)alloc::Box<Packet<T>>::from_raw(packet);
    if (scope != nullptr) scope->decrement_num_running_threads(unhandled_panic);
  }

  Packet<T>* packet_;
};

}  // namespace vorx::thread::internal
