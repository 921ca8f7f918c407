// Packet<T>: where a spawned thread leaves its result for the joiner.
//
// Shared by the thread and its join handle, counted; whoever lets go last
// frees it. A scoped thread's packet keeps a share of the scope's record: a
// join that takes a panic tells the scope that it was handled, also after
// the scope has returned (see scope_data.hpp).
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
  explicit Packet(scoped::ScopeRef scope_ref) noexcept : scope(std::move(scope_ref)) {}

  Atomic<usize> refs{1};
  scoped::ScopeRef scope;  // none outside a scope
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
  static PacketRef make(scoped::ScopeRef scope) {
    return PacketRef(alloc::Box<Packet<T>>::make(std::move(scope)).into_raw());
  }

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

  // The joiner's take of the result (the thread has ended): a panic taken
  // here is no longer the scope's.
  core::Result<T, alloc::AnyBox> take_result() {
    Option<core::Result<T, alloc::AnyBox>> result = packet_->result.take();
    if (result->is_err() && packet_->scope) packet_->scope->panic_joined();
    return std::move(*result);
  }
  // Only this reference is left: the other side has let go.
  bool is_unique() const noexcept { return packet_->refs.load(MemoryOrder::acquire) == 1; }

  void reset() {
    Packet<T>* packet = std::exchange(packet_, nullptr);
    if (packet == nullptr || packet->refs.fetch_sub(1, MemoryOrder::acq_rel) != 1) return;
    destroy(packet);
  }

 private:
  explicit PacketRef(Packet<T>* packet) noexcept : packet_(packet) {}

  // A panic left in the result stays counted in the scope: nobody joined it.
  static void destroy(Packet<T>* packet) {
    __vorxc::__vorx_try([](void* p) { static_cast<Packet<T>*>(p)->result = None; }, packet,
                        &result_panicked_on_drop);
    (void)alloc::Box<Packet<T>>::from_raw(packet);
  }

  Packet<T>* packet_;
};

}  // namespace vorx::thread::internal
