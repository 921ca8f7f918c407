/*
 * Checks the exact texts that integer conversion errors print, alone and once wrapped in an
 * io::Error. A table pairs each kind with its Display text and its name in the Debug form; some of
 * these kinds then go through TryFromIntError, whose Debug form is a tuple and which cannot print
 * every kind. The last test follows errors into io::Error, where the integer error keeps its own
 * text and the nul error gets a new one.
 */
#include <gtest/gtest.h>

#include "tests/core/fmt/sink.hpp"
#include "vorx/alloc/ffi/nul_error.hpp"
#include "vorx/std/io/error.hpp"
#include "vorx/core/num/int_error.hpp"

namespace {
using namespace vorx;
using core::num::IntErrorKind;
using core::num::ParseIntError;
using core::num::TryFromIntError;
using vorx::testing::render;

TEST(IntError, TextsAndDebugForms) {
  struct Case {
    int line;
    IntErrorKind kind;
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {__LINE__, IntErrorKind::Empty, "cannot parse integer from empty string", "Empty"},
      {__LINE__, IntErrorKind::InvalidDigit, "invalid digit found in string", "InvalidDigit"},
      {__LINE__, IntErrorKind::PosOverflow, "number too large to fit in target type", "PosOverflow"},
      {__LINE__, IntErrorKind::NegOverflow, "number too small to fit in target type", "NegOverflow"},
      {__LINE__, IntErrorKind::Zero, "number would be zero for non-zero type", "Zero"},
      {__LINE__, IntErrorKind::NotAPowerOfTwo, "number is not a power of two", "NotAPowerOfTwo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(render<"{}">(ParseIntError{c.kind}), c.text);
    EXPECT_EQ(render<"{:?}">(ParseIntError{c.kind}), std::string("ParseIntError { kind: ") + c.name + " }");
  }
  EXPECT_EQ(render<"{}">(TryFromIntError{IntErrorKind::NegOverflow}), "number too small to fit in target type");
  EXPECT_EQ(render<"{:?}">(TryFromIntError{IntErrorKind::Zero}), "TryFromIntError(Zero)");
  // The texts are padded like any text.
  EXPECT_EQ(render<"[{:>30.6}]">(ParseIntError{IntErrorKind::Zero}), "[                        number]");
}

// A TryFromIntError can be built with Empty, but rendering it ends the process. EXPECT_DEATH runs
// that in a child process, so later tests still run.
TEST(IntError, TryFromIntErrorOfAnotherKindIsUnreachable) {
  EXPECT_DEATH(render<"{}">(TryFromIntError{IntErrorKind::Empty}), "internal error: entered unreachable code");
}

TEST(IntError, IoErrorsFromConversionErrors) {
  auto from_int = io::Error::make(io::ErrorKind::InvalidInput, TryFromIntError{IntErrorKind::PosOverflow});
  EXPECT_EQ(from_int.kind(), io::ErrorKind::InvalidInput);
  EXPECT_EQ(render<"{}">(from_int), "number too large to fit in target type");

  alloc::ffi::NulError nul(3, Vec<u8>{'a', 'b', 'c', 0});
  EXPECT_EQ(render<"{}">(nul), "nul byte found in provided data at position: 3");
  EXPECT_EQ(render<"{:?}">(nul), "NulError(3, [97, 98, 99, 0])");
  // Moved last, since the two texts above still need nul; the io::Error text no longer gives the
  // position.
  io::Error from_nul = std::move(nul);
  EXPECT_EQ(from_nul.kind(), io::ErrorKind::InvalidInput);
  EXPECT_EQ(render<"{}">(from_nul), "data provided contains a nul byte");
}

}  // namespace
