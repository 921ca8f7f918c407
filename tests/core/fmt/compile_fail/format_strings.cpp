// Compile-time checks of format strings (and of the Debug form an unwrap
// reports), in pairs: with -DBAD the selected case must fail to compile with
// its message; without it, the good twin must compile. Selected by -DCASE_<name>.
#include "vorx/fmt.hpp"

// Each build compiles one branch of check(): the CASE_ macro picks the branch, and BAD picks the
// rejected or the accepted twin in it. The format string is a template argument, so a fault in it
// surfaces while the call is compiled and nothing has to run. The two structs serve the cases
// about missing forms: one has no fmt member, the other just enough for "{}". A build with no
// known case name ends in #error; if several are defined, the first in the chain wins.
struct NoFormatting {};

// Has a form for "{}" but none for "{:?}", and two cases lean on that: it is the good twin of
// CASE_no_display and the bad twin of CASE_no_debug. Giving it a Debug form would make the latter
// compile.
struct Printable {
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const { return f.write_str("p"); }
};

// Twins stay nearly alike so that a failure has one cause. In CASE_unused_count_argument, "{:{2}}"
// takes argument 0 as the value and 2 as the width, leaving 1 unused; the good twin adds {1}. The
// fill cases sit on boundaries: ED A0 80 would decode to U+D800, a surrogate, and EE 80 80 is
// U+E000, the first character after that range; F4 90 80 80 would be U+110000, one past the last.
void check() {
  // A case may use only one of s and n, or neither, so both are marked to keep warnings out of the
  // good twins.
  [[maybe_unused]] const vorx::Str s = "text";
  [[maybe_unused]] const int n = 3;
#if defined(CASE_unknown_type)
#ifdef BAD
  (void)vorx::format<"{:y}">(n);
#else
  (void)vorx::format<"{:x}">(n);
#endif
#elif defined(CASE_missing_argument)
#ifdef BAD
  (void)vorx::format<"{} {}">(n);
#else
  (void)vorx::format<"{} {}">(n, n);
#endif
#elif defined(CASE_missing_indexed_argument)
#ifdef BAD
  (void)vorx::format<"{2}">(n, n);
#else
  (void)vorx::format<"{1}{0}">(n, n);
#endif
#elif defined(CASE_unused_argument)
#ifdef BAD
  (void)vorx::format<"{}">(n, n);
#else
  (void)vorx::format<"{}{}">(n, n);
#endif
#elif defined(CASE_no_display)
#ifdef BAD
  (void)vorx::format<"{}">(NoFormatting{});
#else
  (void)vorx::format<"{}">(Printable{});
#endif
#elif defined(CASE_no_debug)
#ifdef BAD
  (void)vorx::format<"{:?}">(Printable{});
#else
  (void)vorx::format<"{:?}">(s);
#endif
#elif defined(CASE_hex_of_text)
#ifdef BAD
  (void)vorx::format<"{:x}">(s);
#else
  (void)vorx::format<"{:x}">(n);
#endif
#elif defined(CASE_pointer_of_integer)
#ifdef BAD
  (void)vorx::format<"{:p}">(n);
#else
  (void)vorx::format<"{:p}">(&n);
#endif
#elif defined(CASE_exp_of_text)
#ifdef BAD
  (void)vorx::format<"{:e}">(s);
#else
  (void)vorx::format<"{:e}">(n);
#endif
#elif defined(CASE_hex_of_float)
#ifdef BAD
  (void)vorx::format<"{:x}">(1.5);
#else
  (void)vorx::format<"{:e}">(1.5);
#endif
#elif defined(CASE_precision_from_float)
#ifdef BAD
  (void)vorx::format<"{:.{}}">(1.5, 2.0);
#else
  (void)vorx::format<"{:.{}}">(1.5, 2);
#endif
#elif defined(CASE_count_not_integer)
#ifdef BAD
  (void)vorx::format<"{:{}}">(s, s);
#else
  (void)vorx::format<"{:{}}">(s, n);
#endif
#elif defined(CASE_unmatched_close)
#ifdef BAD
  (void)vorx::format<"a } b">();
#else
  (void)vorx::format<"a }} b">();
#endif
#elif defined(CASE_unclosed_placeholder)
#ifdef BAD
  (void)vorx::format<"a {:>5">(n);
#else
  (void)vorx::format<"a {:>5}">(n);
#endif
#elif defined(CASE_bad_character)
#ifdef BAD
  (void)vorx::format<"{0x}">(n);
#else
  (void)vorx::format<"{0:x}">(n);
#endif
#elif defined(CASE_width_too_large)
#ifdef BAD
  (void)vorx::format<"{:70000}">(n);
#else
  (void)vorx::format<"{:65535}">(n);
#endif
#elif defined(CASE_write_checks_too)
  vorx::String out;
#ifdef BAD
  (void)vorx::write<"{:q}">(out, n);
#else
  (void)vorx::write<"{:o}">(out, n);
#endif
#elif defined(CASE_format_args_checks_too)
#ifdef BAD
  (void)vorx::format_args<"{} {}">(n);
#else
  (void)vorx::format_args<"{} {}">(n, n);
#endif
#elif defined(CASE_unused_first_argument)
#ifdef BAD
  (void)vorx::format<"{1}">(n, n);
#else
  (void)vorx::format<"{1}{0}">(n, n);
#endif
#elif defined(CASE_unused_middle_argument)
#ifdef BAD
  (void)vorx::format<"{0} {2}">(n, n, n);
#else
  (void)vorx::format<"{0} {1} {2}">(n, n, n);
#endif
#elif defined(CASE_unused_count_argument)
#ifdef BAD
  (void)vorx::format<"{:{2}}">(n, n, n);
#else
  (void)vorx::format<"{:{2}}{1}">(n, n, n);
#endif
#elif defined(CASE_fill_is_a_surrogate)
#ifdef BAD
  (void)vorx::format<"{:\xed\xa0\x80<3}">(n);
#else
  (void)vorx::format<"{:\xee\x80\x80<3}">(n);
#endif
#elif defined(CASE_fill_above_the_last_character)
#ifdef BAD
  (void)vorx::format<"{:\xf4\x90\x80\x80<3}">(n);
#else
  (void)vorx::format<"{:\xf4\x8f\xbf\xbf<3}">(n);
#endif
#elif defined(CASE_fill_with_a_five_byte_lead)
#ifdef BAD
  (void)vorx::format<"{:\xf8\x88\x80\x80<3}">(n);
#else
  (void)vorx::format<"{:\xe8\x80\x80<3}">(n);
#endif
#elif defined(CASE_literal_byte_that_is_not_text)
#ifdef BAD
  (void)vorx::format<"\xff{}">(n);
#else
  (void)vorx::format<"\xc3\xbf{}">(n);
#endif
#elif defined(CASE_literal_cut_short)
#ifdef BAD
  (void)vorx::format<"{}\xf0">(n);
#else
  (void)vorx::format<"{}\xf0\x9f\x98\x80">(n);
#endif
#elif defined(CASE_static_string_that_is_not_text)
#ifdef BAD
  (void)vorx::format<"ab\xc0\x80">();
#else
  (void)vorx::format<"ab\xc4\x80">();
#endif
#elif defined(CASE_brace_fill)
#ifdef BAD
  (void)vorx::format<"{:{>5}">(n);
#else
  (void)vorx::format<"{:*>5}">(n);
#endif
#elif defined(CASE_brace_fill_after_index)
#ifdef BAD
  (void)vorx::format<"{0:{<5}">(n);
#else
  (void)vorx::format<"{0:{1}}">(n, n);
#endif
#elif defined(CASE_argument_index_too_large)
#ifdef BAD
  (void)vorx::format<"{70000}">(n);
#else
  (void)vorx::format<"{0}">(n);
#endif
#elif defined(CASE_count_index_too_large)
#ifdef BAD
  (void)vorx::format<"{:{65536}}">(n);
#else
  (void)vorx::format<"{:{1}}">(n, n);
#endif
#elif defined(CASE_unwrap_without_debug)
  // Unwrapping reports the other side's Debug form, so that side needs one.
#ifdef BAD
  vorx::Result<NoFormatting, int> r = vorx::Ok(NoFormatting{});
#else
  // unwrap_err on an Ok reports the Ok value, so only the Ok side's type differs between the
  // twins.
  vorx::Result<int, int> r = vorx::Ok(1);
#endif
  (void)r.unwrap_err();
#elif defined(CASE_reference_fallback_to_a_temporary)
  // A reference form's fallback is a place: a temporary would be gone by
  // the time the reference is used.
  int kept = 1;
  // Named rather than temporary, so what as_ref() refers to outlives v.
  vorx::Result<int, int> owned = vorx::Ok(2);
#ifdef BAD
  // With no declared return type the lambda returns int by value, so e + 1 is a temporary.
  const int& v = owned.as_ref().unwrap_or_else([](const int& e) { return e + 1; });
#else
  // The explicit return type is needed: without it the lambda would return a copy of kept.
  const int& v = owned.as_ref().unwrap_or_else([&](const int&) -> const int& { return kept; });
#endif
  (void)v;
#else
#error "no case selected"
#endif
}
