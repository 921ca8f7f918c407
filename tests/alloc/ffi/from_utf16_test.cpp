// Text from UTF-16 code units and bytes: pairs, lone surrogates, odd length.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/byte_text.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/ffi/ffi.hpp"

namespace {

using vorx::testing::bytes;
using vorx::testing::display;

TEST(FromUtf16, SurrogatesAndOddLength) {
  // The middle two units are one pair: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, the emoji
  // expected below.
  const vorx::u16 units[] = {'a', 0xD83D, 0xDE00, 0xE9};
  EXPECT_EQ(std::string_view(vorx::string::from_utf16(units).unwrap()), "a😀é");
  const vorx::u16 lone[] = {'a', 0xDE00, 'b'};
  const auto r = vorx::string::from_utf16(lone);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(display(r.error()), "invalid utf-16: lone surrogate found");
  // The lone unit becomes U+FFFD, EF BF BD in UTF-8, and its neighbours stay.
  EXPECT_EQ(std::string_view(vorx::string::from_utf16_lossy(lone)), "a\xEF\xBF\xBD" "b");
  const vorx::u16 high_last[] = {0xD83D};
  EXPECT_TRUE(vorx::string::from_utf16(high_last).is_err());

  using namespace std::string_view_literals;
  // "=" is 0x3D, so the bytes "=\xD8" read low byte first give the unit 0xD83D.
  EXPECT_EQ(std::string_view(vorx::string::from_utf16le(bytes("a\0=\xD8\0\xDE"sv)).unwrap()), "a😀");
  EXPECT_EQ(std::string_view(vorx::string::from_utf16be(bytes("\0a\xD8=\xDE\0"sv)).unwrap()), "a😀");
  // Three bytes make one whole unit and leave one byte over.
  const auto odd = vorx::string::from_utf16le(bytes("a\0b"sv));
  ASSERT_TRUE(odd.is_err());
  EXPECT_EQ(display(odd.error()), "invalid utf-16: odd number of bytes");
}

}  // namespace
