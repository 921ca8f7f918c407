// Owned C strings: every constructor with its errors, their texts, and the
// way back to bytes and text.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/byte_text.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/ffi/ffi.hpp"

namespace {

using vorx::testing::bytes;
using vorx::testing::vec;
using vorx::testing::text;
using vorx::testing::display;
using vorx::testing::debug;
using vorx::ffi::CString;
using vorx::ffi::FromVecWithNulError;

// The error is read through error() first and moved out of the result last, because unwrap_err
// consumes it together with the bytes it holds.
TEST(CString, MakeAppendsTheNulOrGivesTheBytesBack) {
  const auto ok = CString::make("path/to");
  ASSERT_TRUE(ok.is_ok());
  // The length 8 is given explicitly since a std::string built from a bare literal would stop at
  // the first nul and lose the terminator under test.
  EXPECT_EQ(text(ok.value().as_bytes_with_nul()), std::string("path/to\0", 8));
  EXPECT_EQ(std::string(ok.value().as_ptr()), "path/to");

  using namespace std::string_view_literals;
  // The sv literal keeps all three bytes. As a plain C string the input would end after "a" and
  // hold no nul to reject.
  auto bad = CString::make(bytes("a\0b"sv));
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error().nul_position(), 1u);
  EXPECT_EQ(display(bad.error()), "nul byte found in provided data at position: 1");
  EXPECT_EQ(text(std::move(bad).unwrap_err().into_vec().as_slice()), std::string("a\0b", 3));

  auto taken = CString::make(vec("owned"));
  ASSERT_TRUE(taken.is_ok());
  EXPECT_EQ(std::string(taken.value().as_ptr()), "owned");
  EXPECT_EQ(text(std::move(taken.value()).into_bytes().as_slice()), "owned");
  // For make a nul in the last position is an error too: the input is text without its terminator,
  // unlike the input of from_vec_with_nul.
  auto taken_bad = CString::make(vec("x\0"sv));
  ASSERT_TRUE(taken_bad.is_err());
  EXPECT_EQ(taken_bad.error().as_bytes().size(), 2u);
  EXPECT_EQ(CString().count_bytes(), 0u);
  EXPECT_EQ(CString().as_ptr()[0], '\0');
}

TEST(CString, FromVecWithNul) {
  using namespace std::string_view_literals;
  struct Case {
    int line;
    std::string_view input;
    // The contents when the conversion succeeds, the error's display text when it fails.
    std::string want;
    std::string debug;
  };
  const Case cases[] = {
      {__LINE__, "ab\0"sv, "ab", ""},
      {__LINE__, "ab"sv, "data provided is not nul terminated",
       "FromVecWithNulError { error_kind: NotNulTerminated, bytes: [97, 98] }"},
      {__LINE__, "a\0b\0"sv, "data provided contains an interior nul byte at pos 1",
       "FromVecWithNulError { error_kind: InteriorNul(1), bytes: [97, 0, 98, 0] }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = CString::from_vec_with_nul(vec(c.input));
    if (r.is_ok()) {
      EXPECT_EQ(text(r.value().as_bytes()), c.want);
      continue;
    }
    EXPECT_EQ(display(r.error()), c.want);
    EXPECT_EQ(debug(r.error()), c.debug);
    EXPECT_EQ(text(std::move(r).unwrap_err().into_bytes().as_slice()), c.input);
  }
}

TEST(CString, IntoStringGivesTheCStringBackOnBadBytes) {
  auto good = CString::make("héllo").unwrap().into_string();
  ASSERT_TRUE(good.is_ok());
  EXPECT_EQ(std::string_view(good.value()), "héllo");

  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  auto bad = CString::make("a\xFF" "b").unwrap().into_string();
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(display(bad.error()), "C string contained non-utf8 bytes");
  // Index 0 holds a valid "a", and 0xFF cannot start a UTF-8 sequence, hence valid_up_to 1 and an
  // error one byte long.
  EXPECT_EQ(debug(bad.error()),
            "IntoStringError { inner: \"a\\xFFb\", error: Utf8Error { valid_up_to: 1, error_len: Some(1) } }");
  const CString back = std::move(bad).unwrap_err().into_cstring();
  EXPECT_EQ(std::string(back.as_ptr()), "a\xFF" "b");
  EXPECT_EQ(debug(back), "\"a\\xFFb\"");
}

}  // namespace
