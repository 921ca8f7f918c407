// Panics whose messages carry values, chosen by the first argument; the
// interim handler renders them on standard error and aborts.
#include <cstring>

#include "vorx/vorx.hpp"

namespace panicking = vorx::core::panicking;

// The panics chosen here are not expected to come back. Exit status 0 therefore means that no name
// matched, and 2 that no argument was given.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* what = argv[1];
  const vorx::panic::Location here{"prog.cpp", 10, 5};
  if (std::strcmp(what, "bounds") == 0) panicking::panic_bounds_check(7, 3, here);
  if (std::strcmp(what, "assert_eq") == 0) {
    const int l = 1, r = 2;
    // Each operand travels as an untyped pointer plus a formatting function, so the type named in
    // erased_fmt has to match the object the pointer refers to.
    panicking::assert_failed_inner(panicking::AssertKind::Eq, &l, &vorx::core::fmt::erased_fmt<vorx::core::fmt::Debug, int>,
                                   &r, &vorx::core::fmt::erased_fmt<vorx::core::fmt::Debug, int>, nullptr, here);
  }
  if (std::strcmp(what, "assert_ne_args") == 0) {
    const vorx::Str l = "a", r = "a";
    // The Arguments refer to their values: keep those alive alongside.
    const int three = 3, four = 4;
    const auto& extra = vorx::format_args<"values {} and {}">(three, four);
    panicking::assert_failed_inner(panicking::AssertKind::Ne, &l, &vorx::core::fmt::erased_fmt<vorx::core::fmt::Debug, vorx::Str>,
                                   &r, &vorx::core::fmt::erased_fmt<vorx::core::fmt::Debug, vorx::Str>, &extra.get(), here);
  }
  if (std::strcmp(what, "misaligned") == 0) panicking::panic_misaligned_pointer_dereference(8, 0x1003, here);
  if (std::strcmp(what, "enum") == 0) panicking::panic_invalid_enum_construction(300, here);
  if (std::strcmp(what, "unwrap") == 0) {
    vorx::Result<int, vorx::Str> r = vorx::Err(vorx::Str("no luck"));
    (void)r.unwrap(here);
  }
  // The literals can be passed directly here because temporaries live until the end of the full
  // expression, which includes the call; the named variables above are needed because their
  // arguments are used in a later statement.
  if (std::strcmp(what, "template") == 0) panicking::panic_fmt(vorx::format_args<"{} went {:?}">(42, "wrong"), here);
  return 0;
}
