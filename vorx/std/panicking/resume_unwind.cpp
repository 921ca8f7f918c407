#include "vorx/std/panicking/resume_unwind.hpp"

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/panicking/panic_payload.hpp"
#include "vorx/std/panicking/unwind_with_hook.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::panicking {

namespace internal {

namespace {
// The empty value left behind once the payload has been handed over. It
// needs no storage: the box points at this one static instance, which the
// destructor below recognises by its table and does not free.
struct Unit {};
const Unit UNIT{};
constexpr core::AnyTable UNIT_TABLE{core::DynHeader{nullptr, 0, 1}, &core::internal::any_type_id<Unit>};
}  // namespace

RewrapBox::~RewrapBox() {
  if (inner_.table != &UNIT_TABLE) alloc::AnyBox::from_raw(inner_);
}

core::RawAny RewrapBox::take_box() {
  const core::RawAny inner = inner_;
  inner_ = core::RawAny{const_cast<Unit*>(&UNIT), &UNIT_TABLE};
  return inner;
}

core::AnyRef RewrapBox::get() { return core::AnyRef{inner_.data, inner_.table}; }

}  // namespace internal

void resume_unwind(core::RawAny payload) {
  if (Option<panic_count::MustAbort> reason = panic_count::increase(false); reason.is_some()) {
    if (*reason == panic_count::MustAbort::AlwaysAbort) {
      sys::stdio::stderr_write_all("aborting due to panic\n");
    } else {
      sys::stdio::stderr_write_all("thread panicked while processing panic. aborting.\n");
    }
    sys::pal::unix::abort_internal();
  }
  _Unwind_Exception* exception;
  {
    // Gone before the unwinding starts: this frame needs no landing pad.
    internal::RewrapBox rewrap(payload);
    exception = panic_unwind::new_exception(core::panicking::PanicPayload::of(rewrap));
  }
  internal::raise(exception);
}

}  // namespace vorx::panicking
