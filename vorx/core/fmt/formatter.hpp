// Formatter: the sink a formatting function writes into, with the options
// its placeholder asked for.
//
// A Display or Debug implementation receives a Formatter. It either writes
// straight through (`write_str`, `write_char`, `write_fmt`, ignoring the
// options), lets the formatter lay out a piece honouring fill, alignment,
// width and precision (`pad` for text, `pad_integral` for numbers,
// `pad_formatted_parts` for numbers in parts, `pad_rendered` for anything
// it renders itself), or builds structured Debug output with the builders
// (`debug_struct`, `debug_tuple`, `debug_list`, `debug_set`, `debug_map`,
// see builders.hpp).
//
//   Result fmt(Formatter& f) const {
//     if (f.alternate()) return f.write_str("long form");
//     return f.pad("short");
//   }
//
// `pad_rendered(render)` lets a type made of several pieces take fill,
// alignment and width as one: `render(Formatter&)` writes the whole value
// and the formatter pads it (left-aligned unless told otherwise).
//
//   struct Point {
//     int x, y;
//     Result fmt(Formatter& f) const {
//       return f.pad_rendered([&](Formatter& g) { return vorx::write<"({}, {})">(g, x, y); });
//     }
//   };
//   vorx::format<"[{:>8}]">(Point{1, 2});   // "[  (1, 2)]"
//
// With a width, `render` runs twice, once to measure and once to write, so
// it must write the same text each time; the Formatter it gets has this
// one's options without fill, alignment and width (precision, sign and "#"
// stay, for the pieces to use as they like).
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/fmt/options.hpp"
#include "vorx/core/fmt/write.hpp"
#include "vorx/core/num/fmt/part.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::fmt {

class DebugStruct;
class DebugTuple;
class DebugList;
class DebugSet;
class DebugMap;

// A value together with the function that formats it: what the builders and
// the one-call shortcuts take for "any Debug value".
struct DebugValue {
  const void* value;
  FmtFn fmt;

  template <class T>
  static DebugValue of(const T& v) noexcept {
    return DebugValue{&v, &erased_fmt<Debug, T>};
  }
  Result call(Formatter& f) const { return fmt(value, f); }
};

class Formatter {
 public:
  Formatter(Write out, FormattingOptions options = {}) noexcept : out_(out), options_(options) {}

  // Writing straight to the sink, ignoring the options.
  Result write_str(Str text) { return out_.write_str(text); }
  Result write_char(char32 c) { return out_.write_char(c); }
  Result write_fmt(const Arguments& args) { return fmt::write(out_, args); }

  // Text honouring fill, alignment, width and precision (precision keeps that
  // many characters). Strings and bool go through this.
  VORX_API Result pad(Str text);
  // A number: sign ("-", or "+" with the "+" flag), the prefix when "#" is
  // set, then the digits; padded with fill (right-aligned unless told
  // otherwise) or with "0" after the sign and prefix when "0" is set.
  VORX_API Result pad_integral(bool is_nonnegative, Str prefix, Str digits);
  // The same for a number already in parts.
  VORX_API Result pad_formatted_parts(const core::num::imp::fmt::Formatted& formatted);
  // Writes the sign and the parts without padding.
  VORX_API Result write_formatted_parts(const core::num::imp::fmt::Formatted& formatted);
  // What `render(Formatter&)` writes, padded as a whole to the width (see
  // above).
  template <class F>
  Result pad_rendered(const F& render) {
    return pad_rendered_with(&render, [](const void* r, Formatter& f) -> Result {
      return (*static_cast<const F*>(r))(f);
    });
  }
  // The same with the renderer type-erased.
  VORX_API Result pad_rendered_with(const void* renderer, Result (*render)(const void*, Formatter&));

  // The options.
  char32 fill() const noexcept { return options_.get_fill(); }
  Option<Alignment> align() const noexcept { return options_.get_align(); }
  Option<u16> width() const noexcept { return options_.get_width(); }
  Option<u16> precision() const noexcept { return options_.get_precision(); }
  bool sign_plus() const noexcept { return options_.get_sign_plus(); }
  bool sign_minus() const noexcept { return options_.get_sign_minus(); }
  bool alternate() const noexcept { return options_.get_alternate(); }
  bool sign_aware_zero_pad() const noexcept { return options_.get_sign_aware_zero_pad(); }
  bool debug_lower_hex() const noexcept { return options_.get_debug_lower_hex(); }
  bool debug_upper_hex() const noexcept { return options_.get_debug_upper_hex(); }
  const FormattingOptions& options() const noexcept { return options_; }
  FormattingOptions& options_mut() noexcept { return options_; }
  void set_options(FormattingOptions options) noexcept { options_ = options; }
  // The sink this formatter writes to.
  Write sink() const noexcept { return out_; }

  // Debug builders (builders.hpp).
  DebugStruct debug_struct(Str name);
  DebugTuple debug_tuple(Str name);
  DebugList debug_list();
  DebugSet debug_set();
  DebugMap debug_map();

  // One call for a whole struct or tuple; the same output as the builders.
  VORX_API Result debug_struct_field1_finish(Str name, Str n1, DebugValue v1);
  VORX_API Result debug_struct_field2_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2);
  VORX_API Result debug_struct_field3_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2,
                                             Str n3, DebugValue v3);
  VORX_API Result debug_struct_field4_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2,
                                             Str n3, DebugValue v3, Str n4, DebugValue v4);
  VORX_API Result debug_struct_field5_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2,
                                             Str n3, DebugValue v3, Str n4, DebugValue v4, Str n5,
                                             DebugValue v5);
  // Panics unless `names` and `values` have the same length.
  VORX_API Result debug_struct_fields_finish(Str name, Slice<const Str> names,
                                             Slice<const DebugValue> values,
                                             const panicking::Location& location =
                                                 panicking::Location::caller());
  VORX_API Result debug_tuple_field1_finish(Str name, DebugValue v1);
  VORX_API Result debug_tuple_field2_finish(Str name, DebugValue v1, DebugValue v2);
  VORX_API Result debug_tuple_field3_finish(Str name, DebugValue v1, DebugValue v2, DebugValue v3);
  VORX_API Result debug_tuple_field4_finish(Str name, DebugValue v1, DebugValue v2, DebugValue v3,
                                            DebugValue v4);
  VORX_API Result debug_tuple_field5_finish(Str name, DebugValue v1, DebugValue v2, DebugValue v3,
                                            DebugValue v4, DebugValue v5);
  VORX_API Result debug_tuple_fields_finish(Str name, Slice<const DebugValue> values);

 private:
  Write out_;
  FormattingOptions options_;
};

static_assert(sizeof(Write) == 2 * sizeof(void*), "a sink is its object and its table");
static_assert(sizeof(Formatter) == 2 * sizeof(void*) + sizeof(FormattingOptions),
              "a Formatter is its sink followed by its options");

// A Formatter writes into its own sink.
inline Write as_write(Formatter& f) noexcept { return f.sink(); }

// Display of a pointer value: "0x" and lower-case hexadecimal; with "#",
// zero-padded to 16 digits.
VORX_API Result pointer_fmt_inner(usize address, Formatter& f);
// Debug of a pointer with metadata: Pointer { addr: ..., metadata: ... }.
VORX_API Result wide_pointer_fmt_inner(usize address, DebugValue metadata, Formatter& f);

}  // namespace vorx::core::fmt

#include "vorx/core/fmt/builders.hpp"
