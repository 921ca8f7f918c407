// FormatStringPayload: the payload of a panic whose message has arguments.
//
// The message is formatted at most once, when it is first needed as a value
// (the hook's view, or the box the bridge raises); until then it is only the
// Arguments of the panicking frame. Displayed before that, it is rendered
// straight into the output, so the abort paths never allocate.
#pragma once

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/dyn/any.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::panicking {

class FormatStringPayload {
 public:
  explicit FormatStringPayload(const core::fmt::Arguments& message) noexcept : message_(&message) {}

  // The kept String, or the arguments rendered into `f`.
  core::fmt::Result fmt(core::fmt::Formatter& f);
  // Moves the message (formatted now if it was not yet) into a box of three
  // words and keeps an empty String.
  core::RawAny take_box();
  // The message as a String, formatted on the first call.
  core::AnyRef get();
  Option<Str> as_str() { return None; }

 private:
  alloc::String& fill();

  const core::fmt::Arguments* message_;
  Option<alloc::String> string_;
};

}  // namespace vorx::panicking
