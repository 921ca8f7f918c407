// Output capture: diverts what a thread prints into a byte vector.
//
//   auto sink = vorx::io::OutputCapture::make();
//   auto old = vorx::io::set_output_capture(vorx::Some(sink));
//   vorx::println<"hidden">();                 // lands in sink, not on fd 1
//   vorx::io::set_output_capture(std::move(old));
//   vorx::Vec<vorx::u8> text = sink.to_vec();
//
// print, println, eprint, eprintln and the panic report of the thread go to
// its capture while it has one; writes through stdout() and stderr()
// themselves do not. Until the first capture is set anywhere in the process,
// printing does not even look at the thread's slot.
#pragma once

#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/write.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sync/sync.hpp"
#include "vorx/std/thread/access_error.hpp"

namespace vorx::io {

// A shared, reference-counted capture buffer: copies share one vector.
class OutputCapture {
 public:
  VORX_API static OutputCapture make();
  OutputCapture(const OutputCapture& o) noexcept : shared_(o.shared_) { retain(); }
  OutputCapture(OutputCapture&& o) noexcept : shared_(o.shared_) { o.shared_ = nullptr; }
  OutputCapture& operator=(OutputCapture o) noexcept {
    Shared* t = shared_;
    shared_ = o.shared_;
    o.shared_ = t;
    return *this;
  }
  ~OutputCapture() { release(); }

  // The captured bytes, behind their mutex (poisoned when a panic began
  // while text was being written into it).
  sync::Mutex<Vec<u8>>& buffer() const noexcept { return shared_->bytes; }
  // A copy of the captured bytes.
  VORX_API Vec<u8> to_vec() const;
  // Whether two handles share one buffer.
  bool same_as(const OutputCapture& o) const noexcept { return shared_ == o.shared_; }

 private:
  struct Shared {
    core::sync::Atomic<usize> refs;
    sync::Mutex<Vec<u8>> bytes;
  };
  explicit OutputCapture(Shared* s) noexcept : shared_(s) {}
  void retain() noexcept {
    if (shared_ != nullptr) shared_->refs.fetch_add(1, core::sync::MemoryOrder::relaxed);
  }
  VORX_API void release() noexcept;

  Shared* shared_;
};

// Replaces this thread's capture with `sink` (None stops capturing) and
// returns the one it had. Panics when the thread's storage is gone.
VORX_API Option<OutputCapture> set_output_capture(Option<OutputCapture> sink);
// As set_output_capture, reporting torn-down thread storage (the thread
// is exiting) as an error.
VORX_API core::Result<Option<OutputCapture>, thread::AccessError> try_set_output_capture(Option<OutputCapture> sink);

namespace internal {
// Renders `args` into this thread's capture when it has one; false (and
// nothing done) otherwise.
VORX_API bool print_to_buffer_if_capture_used(const core::fmt::Arguments& args);
// As above for a writer of any shape: `render` gets a sink over the
// capture's vector.
VORX_API bool write_to_capture_if_used(void (*render)(core::fmt::Write out, void* ctx), void* ctx);
}  // namespace internal

}  // namespace vorx::io
