// resume_unwind: re-raises an owned payload, as a panic that runs no hook.
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::panicking {

// Continues unwinding with `payload` (owned; typically what a catch frame
// received). Prints nothing and does not call the hook. Aborts with
// "aborting due to panic" when the always-abort bit is set and with "thread
// panicked while processing panic. aborting." inside the hook.
[[noreturn]] VORX_API VORX_COLD void resume_unwind(core::RawAny payload);

namespace internal {
// The payload of a resumed panic: an owned payload handed on as it is.
class RewrapBox {
 public:
  explicit RewrapBox(core::RawAny inner) noexcept : inner_(inner) {}
  RewrapBox(const RewrapBox&) = delete;
  RewrapBox& operator=(const RewrapBox&) = delete;
  ~RewrapBox();

  // "Box<dyn Any>".
  core::fmt::Result fmt(core::fmt::Formatter& f);
  // Hands the inner payload over and keeps a box of the empty value.
  core::RawAny take_box();
  core::AnyRef get();
  Option<Str> as_str() { return None; }

 private:
  core::RawAny inner_;
};
}  // namespace internal

}  // namespace vorx::panicking
