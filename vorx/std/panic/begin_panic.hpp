// begin_panic: a panic with a static text, started by the library itself.
//
// EMPTY_PANIC is the same as a function pointer, for callers that need one;
// it reports a location inside the library.
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::panicking {

// Panics with `text` (unwinding and backtrace allowed).
[[noreturn]] VORX_API VORX_COLD void begin_panic(Str text, const core::panicking::Location& location);

// Calls begin_panic with its text and a location in the library.
extern VORX_API void (*const EMPTY_PANIC)(Str text);

namespace internal {
// The payload of begin_panic: the text until the box takes it. Asking an
// emptied payload for its text is a broken invariant of the panic machinery
// and aborts the process.
class Payload {
 public:
  explicit constexpr Payload(Str text) noexcept : inner_(Some(text)) {}

  core::fmt::Result fmt(core::fmt::Formatter& f);
  core::RawAny take_box();
  core::AnyRef get();
  Option<Str> as_str() { return None; }

 private:
  Option<Str> inner_;
};
}  // namespace internal

}  // namespace vorx::panicking
