// vorx::format_args<"...">(args...) and vorx::write<"...">(sink, args...):
// format strings compiled at compile time into the engine's byte code.
//
//   vorx::write<"{} items, {:>8.3}\n">(sink, count, name);
//   auto args = vorx::format_args<"x = {:#x}">(x);    // an Arguments
//   vorx::core::fmt::write(out, args);
//
// The string is checked against the arguments when the program compiles: a
// malformed placeholder, an unknown type letter, an argument that is missing
// or never used, a type without the formatting trait its placeholder asks
// for, or a width/precision argument that is not an integer is a compile
// error. A string without placeholders becomes the static form of Arguments
// (returned as an Arguments value).
//
// The value returned by format_args refers to the arguments: use it within
// the full expression that made them, or keep the arguments alive as long.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/compile/encode.hpp"
#include "vorx/core/fmt/compile/parse.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/fmt/write.hpp"

namespace vorx::core::fmt::compile {

namespace internal {

template <usize I, class T, class... Rest>
struct TypeAt : TypeAt<I - 1, Rest...> {};
template <class T, class... Rest>
struct TypeAt<0, T, Rest...> {
  using type = T;
};

// Plain-words checks of one argument against the trait its placeholder
// names, and the call of that trait.
template <Use U, class T>
consteval bool check_trait() {
  if constexpr (U == Use::Display) {
    static_assert(Implements<Display, T>,
                  "an argument of a \"{}\" placeholder has no Display: specialise "
                  "vorx::core::fmt::Display<T> or give the type a member `Result fmt(Formatter&) const`");
  } else if constexpr (U == Use::Debug) {
    static_assert(Implements<Debug, T>,
                  "an argument of a \"{:?}\" placeholder has no Debug: specialise "
                  "vorx::core::fmt::Debug<T> or give the type a member `Result fmt_debug(Formatter&) const`");
  } else if constexpr (U == Use::LowerHex) {
    static_assert(Implements<LowerHex, T>, "an argument of a \"{:x}\" placeholder has no LowerHex");
  } else if constexpr (U == Use::UpperHex) {
    static_assert(Implements<UpperHex, T>, "an argument of a \"{:X}\" placeholder has no UpperHex");
  } else if constexpr (U == Use::Octal) {
    static_assert(Implements<Octal, T>, "an argument of a \"{:o}\" placeholder has no Octal");
  } else if constexpr (U == Use::Binary) {
    static_assert(Implements<Binary, T>, "an argument of a \"{:b}\" placeholder has no Binary");
  } else if constexpr (U == Use::LowerExp) {
    static_assert(Implements<LowerExp, T>, "an argument of a \"{:e}\" placeholder has no LowerExp");
  } else if constexpr (U == Use::UpperExp) {
    static_assert(Implements<UpperExp, T>, "an argument of a \"{:E}\" placeholder has no UpperExp");
  } else if constexpr (U == Use::Pointer) {
    static_assert(Implements<Pointer, T>, "an argument of a \"{:p}\" placeholder is not a pointer");
  }
  return true;
}

template <Use U, class T>
Result call_trait(const T& v, Formatter& f) {
  if constexpr (U == Use::Display) return Display<T>::fmt(v, f);
  else if constexpr (U == Use::Debug) return Debug<T>::fmt(v, f);
  else if constexpr (U == Use::LowerHex) return LowerHex<T>::fmt(v, f);
  else if constexpr (U == Use::UpperHex) return UpperHex<T>::fmt(v, f);
  else if constexpr (U == Use::Octal) return Octal<T>::fmt(v, f);
  else if constexpr (U == Use::Binary) return Binary<T>::fmt(v, f);
  else if constexpr (U == Use::LowerExp) return LowerExp<T>::fmt(v, f);
  else if constexpr (U == Use::UpperExp) return UpperExp<T>::fmt(v, f);
  else return Pointer<T>::fmt(v, f);
}

template <Use U, class T>
Result erased_call(const void* v, Formatter& f) {
  return call_trait<U, T>(*static_cast<const T*>(v), f);
}

template <Use U, class T>
constexpr FmtFn fmt_fn_for() {
  static_assert(check_trait<U, T>());
  return &erased_call<U, T>;
}

// A count argument as the engine reads it: 16 bits, saturating.
template <class T>
constexpr u16 to_count(const T& v) noexcept {
  if constexpr (num::internal::is_signed_integer<T>) {
    if (v < 0) return 0;
  }
  return static_cast<num::internal::UnsignedOf<T>>(v) > 0xFFFF ? u16{0xFFFF} : static_cast<u16>(v);
}

template <class C, usize SlotIndex, class... Args>
Argument make_slot(const void* const* values) {
  constexpr Slot slot = C::parsed.slots[SlotIndex];
  using T = std::remove_cvref_t<typename TypeAt<slot.arg, Args...>::type>;
  const T& value = *static_cast<const T*>(values[slot.arg]);
  if constexpr (slot.use == Use::Count) {
    static_assert(Integer<T>, "a width or precision taken from an argument needs an integer argument");
    return Argument::from_count(to_count(value));
  } else {
    return Argument::of(value, fmt_fn_for<slot.use, T>());
  }
}

template <class C, class... Args>
constexpr bool check_arguments() {
  static_assert(C::parsed.arg_count <= sizeof...(Args),
                "the format string refers to an argument that was not given");
  static_assert(C::parsed.arg_count > sizeof...(Args) || C::parsed.uses_exactly(sizeof...(Args)),
                "an argument is given that the format string never uses (as a value or as a count)");
  return true;
}

template <class C, u16 A, class... Args>
u16 count_at(const void* const* values) {
  using T = std::remove_cvref_t<typename TypeAt<A, Args...>::type>;
  static_assert(Integer<T>, "a width or precision taken from an argument needs an integer argument");
  return to_count(*static_cast<const T*>(values[A]));
}

// Whether placeholder `ph` of an argument of type T is a plain decimal
// integer: Display (or Debug without hexadecimal) of at most 64 bits, with
// neither width nor "+" (which are all that change such output).
template <class T>
constexpr bool plain_decimal(const Placeholder& ph) {
  if constexpr (Integer<T> && sizeof(T) <= 8) {
    const bool trait = ph.use == Use::Display ||
                       (ph.use == Use::Debug && (ph.flags & (flags::DEBUG_LOWER_HEX | flags::DEBUG_UPPER_HEX)) == 0);
    return trait && (ph.flags & (flags::WIDTH_GIVEN | flags::SIGN_PLUS)) == 0;
  } else {
    return false;
  }
}

// Writes a plain decimal integer in place at the sink's tail. When the tail
// already has room for the longest number the digits go there without
// being counted first (the writer finds the length as it goes); otherwise
// the sink reserves exactly what the number needs, so that it grows as it
// would for a write_str of the same text.
template <class Out, class T>
Result write_decimal_in_place(Out& out, const T& v) {
  const u64 magnitude = num::internal::magnitude(v);
  const usize sign = num::internal::nonnegative(v) ? 0 : 1;
  constexpr usize LONGEST = core::num::imp::fmt::MAX_U64_DIGITS + 1;
  char* const dst = out.tail_room() >= LONGEST
                        ? out.reserve_tail(0)
                        : out.reserve_tail(sign + core::num::imp::fmt::count_digits(magnitude));
  dst[0] = '-';  // the first digit overwrites it for a nonnegative number
  out.commit_tail(sign + core::num::imp::fmt::write_decimal_inline(magnitude, dst + sign));
  return Ok();
}

// Renders piece K of the compiled string: a literal with one write, or a
// placeholder by a direct call of its trait with the options it encodes.
// `direct` is the concrete sink when it lends its tail (else null).
template <class C, usize K, class Out, class... Args>
Result render_piece(Write out, Out* direct, const void* const* values) {
  constexpr Piece piece = C::parsed.pieces[K];
  if constexpr (piece.literal) {
    return out.write_str(Str(C::text.data() + piece.begin, piece.len));
  } else {
    constexpr Placeholder ph = piece.ph;
    using T = std::remove_cvref_t<typename TypeAt<ph.arg, Args...>::type>;
    static_assert(check_trait<ph.use, T>());
    if constexpr (DirectSink<Out> && plain_decimal<T>(ph)) {
      return write_decimal_in_place(*direct, *static_cast<const T*>(values[ph.arg]));
    }
    FormattingOptions options;
    options.flags = ph.flags;
    if constexpr (ph.width_kind == CountKind::Literal) options.width = ph.width;
    else if constexpr (ph.width_kind == CountKind::FromArg) options.width = count_at<C, ph.width, Args...>(values);
    if constexpr (ph.precision_kind == CountKind::Literal) options.precision = ph.precision;
    else if constexpr (ph.precision_kind == CountKind::FromArg)
      options.precision = count_at<C, ph.precision, Args...>(values);
    Formatter f(out, options);
    return call_trait<ph.use, T>(*static_cast<const T*>(values[ph.arg]), f);
  }
}

template <class C, class Out, class... Args, usize... K>
Result render_pieces(Write out, Out* direct, const void* const* values, std::index_sequence<K...>) {
  Result r = Ok();
  // Stops at the first piece that fails.
  (void)((r = render_piece<C, K, Out, Args...>(out, direct, values), r.is_ok()) && ...);
  return r;
}

// Renders the compiled string C straight into `out`: the same output as
// core::fmt::write over its byte code, without the walk.
template <class C, class Out, class... Args>
Result render(Out& out, const Args&... args) {
  static_assert(check_arguments<C, Args...>());
  if constexpr (C::parsed.piece_count == 0) {
    return Ok();
  } else {
    const void* const values[] = {static_cast<const void*>(&args)..., nullptr};
    using Concrete = std::conditional_t<DirectSink<Out>, Out, void>;
    Concrete* direct = nullptr;
    if constexpr (DirectSink<Out>) direct = &out;
    return render_pieces<C, Concrete, Args...>(as_write(out), direct, values,
                                               std::make_index_sequence<C::parsed.piece_count>{});
  }
}

}  // namespace internal

// The Arguments of a template together with its argument slots. Neither
// copied nor moved: the Arguments points into the object itself.
template <usize N>
class TemplateArgs {
 public:
  template <class... Slots>
  TemplateArgs(const u8* byte_code, Slots... slots) noexcept
      : slots_{slots...}, args_(Arguments::from_template(byte_code, slots_)) {}
  TemplateArgs(const TemplateArgs&) = delete;
  TemplateArgs& operator=(const TemplateArgs&) = delete;

  operator const Arguments&() const noexcept { return args_; }
  const Arguments& get() const noexcept { return args_; }

 private:
  Argument slots_[N];
  Arguments args_;
};

template <FormatString S, class... Args>
auto format_args(const Args&... args) {
  using C = Compiled<S>;
  static_assert(internal::check_arguments<C, Args...>());
  if constexpr (C::is_static) {
    return Arguments::from_str(Str(C::text.data(), C::text_len));
  } else {
    const void* const values[] = {static_cast<const void*>(&args)...};
    return [&]<usize... I>(std::index_sequence<I...>) {
      return TemplateArgs<C::parsed.slot_count>(C::code.data(),
                                                internal::make_slot<C, I, Args...>(values)...);
    }(std::make_index_sequence<C::parsed.slot_count>{});
  }
}

// Renders into a sink (a sink object, a Write, or a Formatter) through the
// byte code: core::fmt::write over format_args<S>, the path that separately
// compiled code takes. vorx::write gives the same output without the walk.
template <FormatString S, class Out, class... Args>
Result write_via_template(Out& out, const Args&... args) {
  return fmt::write(as_write(out), format_args<S>(args...));
}

}  // namespace vorx::core::fmt::compile

namespace vorx {

// The Arguments of a compile-time format string; see above.
template <core::fmt::compile::FormatString S, class... Args>
auto format_args(const Args&... args) {
  return core::fmt::compile::format_args<S>(args...);
}

// Renders a compile-time format string into `out`: any sink object (a type
// with `Result write_str(Str)`), a core::fmt::Write, or a Formatter.
//
// The output is exactly what core::fmt::write gives for format_args<S>; the
// pieces are rendered by direct calls, since the string is known here.
template <core::fmt::compile::FormatString S, class Out, class... Args>
core::fmt::Result write(Out& out, const Args&... args) {
  using C = core::fmt::compile::Compiled<S>;
  return core::fmt::compile::internal::render<C>(out, args...);
}

}  // namespace vorx
