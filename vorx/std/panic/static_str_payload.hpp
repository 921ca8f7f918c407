// StaticStrPayload: the payload of a panic whose message is a static text.
//
// Nothing is allocated until the unwinding bridge asks for the box (two
// words: the text).
#pragma once

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/dyn/any.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::panicking {

class StaticStrPayload {
 public:
  explicit constexpr StaticStrPayload(Str text) noexcept : text_(text) {}

  core::fmt::Result fmt(core::fmt::Formatter& f) { return f.write_str(text_); }
  core::RawAny take_box() { return alloc::AnyBox::make(text_).into_raw(); }
  core::AnyRef get() { return core::AnyRef::of(text_); }
  Option<Str> as_str() { return Some(text_); }

 private:
  Str text_;
};

}  // namespace vorx::panicking
