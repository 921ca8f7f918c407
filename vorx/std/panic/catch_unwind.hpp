// catch_unwind: runs a callable and stops a panic that unwinds out of it.
//
//   auto r = vorx::panic::catch_unwind([] { return compute(); });
//   if (r.is_err()) {
//     vorx::Str why = vorx::panic::payload_as_str(r.error());
//     ...
//     vorx::panic::resume_unwind(std::move(r.error()));  // or let it go
//   }
//
// The result is Ok with the callable's value, or Err with the panic's
// payload (an AnyBox holding a vorx::Str for a static message, a
// vorx::String for a formatted one, or whatever resume_unwind was given).
// Destructors of the frames between the panic and catch_unwind have run by
// then, C++ frames included. A C++ exception that reaches catch_unwind is not
// a panic: the process ends with "fatal runtime error: Vorx cannot catch
// foreign exceptions, aborting".
//
// A forced unwind is not stopped either: pthread_exit, or cancellation at a
// cancellation point, in f goes on through catch_unwind (destructors run on
// the way) and ends the thread as the C library says; catch_unwind does not
// return then. A spawned thread that ends so joins as Err with the text
// "the thread ended without returning (pthread_exit or cancellation)"; the
// main thread that ends so inside rt::start leaves the process running
// until its other threads have ended, and it exits with status 0 then,
// standard output written out.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/base/construct.hpp"
#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/panicking/payload_as_str.hpp"
#include "vorx/std/panicking/resume_unwind.hpp"

namespace vorx::panic {

// What a panic carries, owned.
using Payload = alloc::AnyBox;

namespace internal {

// Option<void> does not exist; a void call stores nothing.
struct Nothing {};
template <class R>
using Slot = std::conditional_t<std::is_void_v<R>, Nothing, R>;

// What the trampoline's body and landing pad share, on the caller's stack.
template <class F, class R>
struct CatchFrame {
  std::remove_reference_t<F>* f;
  Option<Slot<R>> value;
  core::RawAny payload;
};

template <class F, class R>
void catch_body(void* data) {
  auto& frame = *static_cast<CatchFrame<F, R>*>(data);
  if constexpr (std::is_void_v<R>) {
    std::forward<F>(*frame.f)();
  } else {
    frame.value.emplace(std::forward<F>(*frame.f)());
  }
}

template <class F, class R>
void catch_landing(void* data, void* exception) {
  static_cast<CatchFrame<F, R>*>(data)->payload = panicking::catch_unwind::cleanup(exception);
}

}  // namespace internal

// Calls f(); Ok with its result, or Err with the payload of a panic that
// unwound out of it.
template <class F>
auto catch_unwind(F&& f) -> core::Result<std::invoke_result_t<F&&>, Payload> {
  using R = std::invoke_result_t<F&&>;
  static_assert(!std::is_reference_v<R>,
                "catch_unwind returns values: return a pointer or a std::reference_wrapper");
  internal::CatchFrame<F, R> frame{core::addressof(f), None, {}};
  if (__vorxc::__vorx_try(&internal::catch_body<F, R>, &frame, &internal::catch_landing<F, R>) != 0)
    return Err(Payload::from_raw(frame.payload));
  if constexpr (std::is_void_v<R>) {
    return Ok();
  } else {
    return Ok(std::move(*frame.value));
  }
}

// Continues unwinding with `payload`, as a panic that neither runs the hook
// nor prints anything. Typically used with the payload catch_unwind
// returned.
[[noreturn]] inline void resume_unwind(Payload payload) {
  panicking::resume_unwind(std::move(payload).into_raw());
}

// The message of a payload: the text for a static message, the contents for
// a formatted one, otherwise "Box<dyn Any>".
inline Str payload_as_str(const Payload& payload) {
  return panicking::payload_as_str(payload.as_ref());
}
inline Str payload_as_str(core::AnyRef payload) { return panicking::payload_as_str(payload); }

}  // namespace vorx::panic
