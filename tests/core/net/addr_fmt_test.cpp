// The text of addresses: the IPv6 compression rules, the mapped form, the
// socket forms, and padding of the whole text.
#include <gtest/gtest.h>

#include <string>

#include "vorx/fmt.hpp"
#include "vorx/std/net/addr.hpp"

namespace {

using namespace vorx::net;

// Copies the formatted text into a std::string, so that it compares with a literal by content and
// prints readably on failure.
template <class T>
std::string text(const T& v) {
  return std::string(vorx::format<"{}">(v));
}

struct Case6 {
  int line;
  Ipv6Addr ip;
  const char* want;
};

// The longest run of zero groups becomes "::". In 1,0,0,2,0,0,0,3 the later run of three wins over
// the run of two; with two runs of two the first wins; a single zero is written out. The dotted
// ending needs ffff in the sixth group, so ::a00:1 stays in hex.
TEST(AddrFmt, Ipv6Compression) {
  const Case6 cases[] = {
      {__LINE__, Ipv6Addr(0, 0, 0, 0, 0, 0, 0, 1), "::1"},
      {__LINE__, Ipv6Addr(1, 0, 0, 2, 0, 0, 0, 3), "1:0:0:2::3"},
      {__LINE__, Ipv6Addr(1, 0, 0, 2, 0, 0, 3, 4), "1::2:0:0:3:4"},
      {__LINE__, Ipv6Addr(1, 0, 2, 0, 3, 0, 4, 0), "1:0:2:0:3:0:4:0"},
      {__LINE__, Ipv6Addr(), "::"},
      {__LINE__, Ipv6Addr(1, 0, 0, 0, 0, 0, 0, 0), "1::"},
      {__LINE__, Ipv6Addr(0, 0, 0, 0, 0, 0xffff, 0x0a00, 0x0001), "::ffff:10.0.0.1"},
      {__LINE__, Ipv6Addr(0, 0, 0, 0, 0, 0, 0x0a00, 0x0001), "::a00:1"},
      {__LINE__, Ipv6Addr(0x2001, 0xdb8, 0, 0, 0, 0, 0, 1), "2001:db8::1"},
      {__LINE__, Ipv6Addr(0xABCD, 0x0F0F, 0x00F0, 0x000F, 0xffff, 0, 0xffff, 0x1), "abcd:f0f:f0:f:ffff:0:ffff:1"},
      {__LINE__, Ipv6Addr(0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff),
       "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
      {__LINE__, Ipv6Addr(0, 0, 1, 0, 0, 0, 0, 0), "0:0:1::"},
  };
  for (const Case6& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(text(c.ip), c.want);
    // Debug has to give the same text as Display, without quotes or a type name.
    EXPECT_EQ(std::string(vorx::format<"{:?}">(c.ip)), c.want);
  }
}

TEST(AddrFmt, Ipv4AndSocketForms) {
  EXPECT_EQ(text(Ipv4Addr(0, 10, 100, 255)), "0.10.100.255");
  EXPECT_EQ(text(IpAddr(Ipv4Addr::LOCALHOST)), "127.0.0.1");
  EXPECT_EQ(text(IpAddr(Ipv6Addr::LOCALHOST)), "::1");
  EXPECT_EQ(text(SocketAddrV4(Ipv4Addr(1, 2, 3, 4), 65535)), "1.2.3.4:65535");
  EXPECT_EQ(text(SocketAddrV6(Ipv6Addr::LOCALHOST, 80, 0, 0)), "[::1]:80");
  // The scope 2 follows a percent sign, while the flow value 7 is not written at all. A scope of
  // zero, as in the line above, leaves out the percent sign too.
  EXPECT_EQ(text(SocketAddrV6(Ipv6Addr(0xfe80, 0, 0, 0, 0, 0, 0, 1), 80, 7, 2)), "[fe80::1%2]:80");
  EXPECT_EQ(text(SocketAddrV6(Ipv4Addr(1, 2, 3, 4).to_ipv6_mapped(), 9)), "[::ffff:1.2.3.4]:9");
  EXPECT_EQ(text(SocketAddr(IpAddr(Ipv6Addr::UNSPECIFIED), 0)), "[::]:0");
  EXPECT_EQ(std::string(vorx::format<"{:?}">(SocketAddr(IpAddr(Ipv4Addr(9, 9, 9, 9)), 53))), "9.9.9.9:53");
}

// Width and precision apply to the finished address and not to its parts. In the centred case 9
// characters in a width of 12 leave 3 fills, and the odd one goes to the right.
TEST(AddrFmt, PaddingTakesTheWholeText) {
  EXPECT_EQ(std::string(vorx::format<"{:>20}">(Ipv6Addr::LOCALHOST)), std::string(17, ' ') + "::1");
  EXPECT_EQ(std::string(vorx::format<"{:*<12}|">(Ipv4Addr(1, 2, 3, 4))), "1.2.3.4*****|");
  EXPECT_EQ(std::string(vorx::format<"{:^12}">(SocketAddrV4(Ipv4Addr(1, 2, 3, 4), 5))), " 1.2.3.4:5  ");
  EXPECT_EQ(std::string(vorx::format<"{:.3}">(Ipv4Addr(1, 2, 3, 4))), "1.2");
  // Flags meant for numbers do not reach the groups.
  EXPECT_EQ(std::string(vorx::format<"{:#}">(Ipv6Addr(0xa, 0, 0, 0, 0, 0, 0, 0xb))), "a::b");
  // The longest texts fit their buffers.
  const Ipv6Addr full(0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff);
  // A width of 1 is below the length of the text, so nothing is padded or cut. All the parts have
  // their greatest length here: 58 characters for this form and 21 for the IPv4 one below.
  EXPECT_EQ(std::string(vorx::format<"{:1}">(SocketAddrV6(full, 65535, 0, 4294967295u))),
            "[ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff%4294967295]:65535");
  EXPECT_EQ(std::string(vorx::format<"{:1}">(SocketAddrV4(Ipv4Addr::BROADCAST, 65535))), "255.255.255.255:65535");
}

}  // namespace
