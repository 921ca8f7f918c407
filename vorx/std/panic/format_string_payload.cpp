/*
 * Turns a panic's format arguments into text on demand: get() lends the String that fill() caches,
 * take_box() moves it out, and fmt() reads the cache but never fills it.
 */
#include "vorx/std/panic/format_string_payload.hpp"

#include <utility>

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::panicking {

alloc::String& FormatStringPayload::fill() {
  if (string_.is_none()) string_.emplace(alloc::fmt::format::format_inner(*message_));
  return *string_;
}

core::fmt::Result FormatStringPayload::fmt(core::fmt::Formatter& f) {
  if (string_.is_some()) return f.write_str(string_->as_str());
  return f.write_fmt(*message_);
}

core::RawAny FormatStringPayload::take_box() {
  alloc::String message = std::move(fill());
  // Keeps string_ engaged, so a later fill() or fmt() yields empty text instead of formatting
  // message_ again.
  string_.emplace();
  return alloc::AnyBox::make(std::move(message)).into_raw();
}

core::AnyRef FormatStringPayload::get() { return core::AnyRef::of(fill()); }

}  // namespace vorx::panicking
