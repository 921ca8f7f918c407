// PanicHookInfo: what a panic hook is told about the panic it reports.
//
//   vorx::panic::set_hook([](const vorx::panic::PanicHookInfo& info) {
//     vorx::Str message = info.payload_as_str();
//     const vorx::panic::Location& where = info.location();
//     ...
//   });
//
// Displayed, it reads "panicked at {location}", followed by ":\n{message}"
// when the payload is a text (a static vorx::Str or an owned vorx::String).
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/panicking/payload_as_str.hpp"

namespace vorx::panic {

class PanicHookInfo {
 public:
  constexpr PanicHookInfo(core::AnyRef payload, const Location& location, bool can_unwind,
                          bool force_no_backtrace) noexcept
      : payload_(payload),
        location_(&location),
        can_unwind_(can_unwind),
        force_no_backtrace_(force_no_backtrace) {}

  // The payload: a vorx::Str for a static message, a vorx::String for a
  // formatted one, or whatever resume_unwind was given.
  core::AnyRef payload() const noexcept { return payload_; }
  // The message as text; "Box<dyn Any>" for a payload that is not text.
  Str payload_as_str() const { return panicking::payload_as_str(payload_); }
  const Location& location() const noexcept { return *location_; }
  // False when the process aborts after the hook instead of unwinding.
  bool can_unwind() const noexcept { return can_unwind_; }
  // True when the panic asked for no backtrace.
  bool force_no_backtrace() const noexcept { return force_no_backtrace_; }

  VORX_API core::fmt::Result fmt(core::fmt::Formatter& f) const;

 private:
  core::AnyRef payload_;
  const Location* location_;
  bool can_unwind_;
  bool force_no_backtrace_;
};

}  // namespace vorx::panic
