// C strings: every constructor with its errors, their texts, and the way
// back to bytes and text.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/byte_text.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/ffi/ffi.hpp"

namespace {

using vorx::testing::bytes;
using vorx::testing::text;
using vorx::testing::display;
using vorx::testing::debug;
using vorx::ffi::CStr;

// Builds C strings from byte slices that must end in their one nul, from slices cut at the first
// nul, and from plain pointers, then reads them back as bytes, Display text and Debug text. A
// table row holds either the expected bytes or the expected error text in the same column, and the
// state of the result decides which of the two is compared with it.
TEST(CStr, FromBytesWithNul) {
  using namespace std::string_view_literals;
  struct Case {
    int line;
    std::string_view input;
    std::string want;  // the bytes, or the error's Display
  };
  // The sv suffix takes the length from the literal itself, so embedded nuls reach the
  // constructor; a bare char pointer would be cut at the first one.
  const Case cases[] = {
      {__LINE__, "ab\0"sv, "ab"},
      {__LINE__, "\0"sv, ""},
      {__LINE__, "ab"sv, "data provided is not nul terminated"},
      {__LINE__, ""sv, "data provided is not nul terminated"},
      {__LINE__, "a\0b\0"sv, "data provided contains an interior nul byte at byte position 1"},
      {__LINE__, "\0\0"sv, "data provided contains an interior nul byte at byte position 0"},
      {__LINE__, "abc\0d"sv, "data provided contains an interior nul byte at byte position 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto r = CStr::from_bytes_with_nul(bytes(c.input));
    if (r.is_ok()) {
      EXPECT_EQ(text(r.value().to_bytes()), c.want);
      // The terminator sits just past the counted bytes: for "ab\0" the count is 2 and index 2 is
      // the nul.
      EXPECT_EQ(r.value().as_ptr()[r.value().count_bytes()], '\0');
      EXPECT_EQ(r.value().to_bytes_with_nul().size(), c.input.size());
    } else {
      EXPECT_EQ(display(r.error()), c.want);
    }
  }
  EXPECT_EQ(debug(CStr::from_bytes_with_nul(bytes("ab")).error()), "NotNulTerminated");
  EXPECT_EQ(debug(CStr::from_bytes_with_nul(bytes("a\0b\0"sv)).error()), "InteriorNul { position: 1 }");
}

TEST(CStr, FromBytesUntilNulAndFromPtr) {
  using namespace std::string_view_literals;
  // The cut is made at the first nul, so "cd" and the second nul are left out.
  const auto r = CStr::from_bytes_until_nul(bytes("ab\0cd\0"sv));
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(text(r.value().to_bytes()), "ab");
  const auto none = CStr::from_bytes_until_nul(bytes("abc"));
  ASSERT_TRUE(none.is_err());
  EXPECT_EQ(display(none.error()), "data provided does not contain a nul");
  EXPECT_EQ(debug(none.error()), "FromBytesUntilNulError(())");

  // Four bytes: one for h, two for é in UTF-8, and a lone 0xFF that is not UTF-8. Debug escapes
  // that byte, display replaces it with U+FFFD, and to_str stops after the 3 valid bytes.
  const CStr p = CStr::from_ptr("hé\xFF");
  EXPECT_EQ(p.count_bytes(), 4u);
  EXPECT_EQ(debug(p), "\"hé\\xFF\"");
  EXPECT_EQ(display(p.display()), "hé\xEF\xBF\xBD");
  EXPECT_TRUE(p.to_str().is_err());
  EXPECT_EQ(p.to_str().error().valid_up_to(), 3u);
  EXPECT_TRUE(CStr::from_ptr("a") < CStr::from_ptr("ab"));
  // Where char is signed, 0x80 is negative, so this order holds only if bytes are compared as
  // unsigned.
  EXPECT_TRUE(CStr::from_ptr("\x7F") < CStr::from_ptr("\x80"));
  EXPECT_EQ(CStr::from_ptr("same"), CStr::from_bytes_with_nul(bytes("same\0"sv)).value());
}

}  // namespace
