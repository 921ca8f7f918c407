#include "vorx/std/io/capture.hpp"

#include <new>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::io {

using core::sync::Atomic;
using core::sync::MemoryOrder;

namespace {

// Set once by the first set_output_capture that installs a sink, never
// cleared. Plain relaxed accesses: it only spares printing the
// thread-local lookup while no capture was ever used.
constinit Atomic<bool> CAPTURE_ENABLED{false};

// The thread's slot. `state` is trivially destructible, so it can still be
// read while and after the slot itself is destroyed at thread exit.
enum class SlotState : u8 { Unregistered, Alive, Destroyed };
constinit thread_local SlotState SLOT_STATE = SlotState::Unregistered;

struct Slot {
  Option<OutputCapture> value;
  ~Slot() {
    SLOT_STATE = SlotState::Destroyed;
    value = core::None;
  }
};

// The slot, registering its destructor on first use; null once destroyed.
Slot* thread_slot() {
  if (SLOT_STATE == SlotState::Destroyed) [[unlikely]]
    return nullptr;
  thread_local Slot slot;
  SLOT_STATE = SlotState::Alive;
  return &slot;
}

// The sink that formatting writes into: the captured vector.
struct VecSink {
  Vec<u8>* bytes;
  core::fmt::Result write_str(Str text) {
    bytes->extend_from_slice(Slice<const u8>(reinterpret_cast<const u8*>(text.data()), text.size()));
    return core::Ok();
  }
};

// Puts the taken handle back into the slot when the write is over, by
// return or by panic; whatever the slot got meanwhile is released.
struct PutBack {
  Slot* slot;
  Option<OutputCapture>* handle;
  ~PutBack() {
    if (slot != nullptr && SLOT_STATE != SlotState::Destroyed) slot->value = std::move(*handle);
  }
};

}  // namespace

OutputCapture OutputCapture::make() {
  void* p = alloc::alloc::allocate_or_abort(alloc::alloc::Layout::of<Shared>());
  return OutputCapture(new (p) Shared{{1}, {}});
}

void OutputCapture::release() noexcept {
  if (shared_ == nullptr) return;
  if (shared_->refs.fetch_sub(1, MemoryOrder::release) != 1) return;
  core::sync::atomic_thread_fence(MemoryOrder::acquire);
  shared_->~Shared();
  __vorxc::__vorx_dealloc(shared_, sizeof(Shared), alignof(Shared));
  shared_ = nullptr;
}

Vec<u8> OutputCapture::to_vec() const {
  auto guard = shared_->bytes.lock();
  auto& locked = guard.is_ok() ? guard.value() : guard.error().get_mut();
  Vec<u8> out;
  out.extend_from_slice((*locked).as_slice());
  return out;
}

core::Result<Option<OutputCapture>, thread::AccessError> try_set_output_capture(Option<OutputCapture> sink) {
  if (sink.is_none() && !CAPTURE_ENABLED.load(MemoryOrder::relaxed))
    return core::Ok(Option<OutputCapture>());
  CAPTURE_ENABLED.store(true, MemoryOrder::relaxed);
  Slot* slot = thread_slot();
  if (slot == nullptr) return core::Err(thread::AccessError{});
  Option<OutputCapture> old = std::move(slot->value);
  slot->value = std::move(sink);
  return core::Ok(std::move(old));
}

Option<OutputCapture> set_output_capture(Option<OutputCapture> sink) {
  auto r = try_set_output_capture(std::move(sink));
  if (r.is_err()) thread::panic_access_error(core::panicking::Location::caller());
  return std::move(r.value());
}

namespace internal {

bool write_to_capture_if_used(void (*render)(core::fmt::Write out, void* ctx), void* ctx) {
  if (!CAPTURE_ENABLED.load(MemoryOrder::relaxed)) return false;
  Slot* slot = thread_slot();
  if (slot == nullptr || slot->value.is_none()) return false;
  Option<OutputCapture> handle = std::move(slot->value);
  slot->value = core::None;
  PutBack put_back{slot, &handle};
  {
    // A poisoned buffer still takes the text; the guard poisons it when a
    // panic begins during the write.
    auto locked = handle->buffer().lock();
    auto& guard = locked.is_ok() ? locked.value() : locked.error().get_mut();
    VecSink sink{&*guard};
    render(core::fmt::Write::of(sink), ctx);
  }
  return true;
}

bool print_to_buffer_if_capture_used(const core::fmt::Arguments& args) {
  if (!CAPTURE_ENABLED.load(MemoryOrder::relaxed)) return false;
  return write_to_capture_if_used(
      [](core::fmt::Write out, void* a) { (void)core::fmt::write(out, *static_cast<const core::fmt::Arguments*>(a)); },
      const_cast<core::fmt::Arguments*>(&args));
}

}  // namespace internal

}  // namespace vorx::io
