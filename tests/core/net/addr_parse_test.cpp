// The address grammar: what each entry point accepts, what it gives, and
// that every failure names the entry point's own kind.
#include <gtest/gtest.h>

#include <string>

#include "vorx/std/net/addr.hpp"
#include "vorx/fmt.hpp"

namespace {

using namespace vorx::net;
using vorx::u8;

// The address type has to be named at the call, since it appears only in the result. The text is
// passed as bytes with a length, so the parser needs no terminator and an empty text is a valid
// input.
template <class T>
vorx::core::Result<T, AddrParseError> parse(std::string_view s) {
  return T::parse_ascii(vorx::core::Slice<const u8>(reinterpret_cast<const u8*>(s.data()), s.size()));
}

struct Accept4 {
  int line;
  const char* text;
  Ipv4Addr want;
};

TEST(AddrParse, Ipv4) {
  const Accept4 ok[] = {
      {__LINE__, "127.0.0.1", Ipv4Addr::LOCALHOST},
      {__LINE__, "0.0.0.0", Ipv4Addr::UNSPECIFIED},
      {__LINE__, "255.255.255.255", Ipv4Addr::BROADCAST},
      {__LINE__, "1.20.100.0", Ipv4Addr(1, 20, 100, 0)},
  };
  for (const Accept4& c : ok) {
    SCOPED_TRACE(c.line);
    auto r = parse<Ipv4Addr>(c.text);
    ASSERT_TRUE(r.is_ok());
    EXPECT_EQ(*r, c.want);
  }
  // The whole text must match: spaces, a port or a fifth number at the ends are refused. A number
  // may not exceed 255 or have a leading zero, though a lone 0 is fine. The last two texts have 16
  // characters, one more than the longest valid address.
  const char* bad[] = {"127.0.0.01", "256.0.0.1", "1.2.3", "1.2.3.4.5", " 1.2.3.4", "1.2.3.4 ", "1.2.3.",
                       "00.1.2.3", "1.2.3.1000", "1..2.3", "", "1.2.3.-4", "0x1.2.3.4", "1.2.3.4:80",
                       "255.255.255.2555", "0000000000000001"};
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    auto r = parse<Ipv4Addr>(t);
    // Stops here on an unexpected success, because the next line reads an error that would not
    // exist.
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().kind(), AddrKind::Ipv4);
  }
}

struct Accept6 {
  int line;
  const char* text;
  Ipv6Addr want;
};

// A "::" must stand for at least one group: it may follow seven groups but not eight. A group has
// one to four hex digits in either case, and unlike an IPv4 number it may have leading zeros.
TEST(AddrParse, Ipv6) {
  const Accept6 ok[] = {
      {__LINE__, "::", Ipv6Addr::UNSPECIFIED},
      {__LINE__, "::1", Ipv6Addr::LOCALHOST},
      {__LINE__, "1::", Ipv6Addr(1, 0, 0, 0, 0, 0, 0, 0)},
      {__LINE__, "1:2:3:4:5:6:7:8", Ipv6Addr(1, 2, 3, 4, 5, 6, 7, 8)},
      {__LINE__, "1:2:3:4:5:6:7::", Ipv6Addr(1, 2, 3, 4, 5, 6, 7, 0)},
      {__LINE__, "::2:3:4:5:6:7:8", Ipv6Addr(0, 2, 3, 4, 5, 6, 7, 8)},
      {__LINE__, "FFFF:abcd::0:1", Ipv6Addr(0xffff, 0xabcd, 0, 0, 0, 0, 0, 1)},
      {__LINE__, "::ffff:1.2.3.4", Ipv6Addr(0, 0, 0, 0, 0, 0xffff, 0x0102, 0x0304)},
      {__LINE__, "64:ff9b::1.2.3.4", Ipv6Addr(0x64, 0xff9b, 0, 0, 0, 0, 0x0102, 0x0304)},
      {__LINE__, "1:2:3:4:5:6:1.2.3.4", Ipv6Addr(1, 2, 3, 4, 5, 6, 0x0102, 0x0304)},
      // An embedded IPv4 address may take any two slots, and ends the groups
      // it is part of.
      {__LINE__, "1.2.3.4::", Ipv6Addr(0x0102, 0x0304, 0, 0, 0, 0, 0, 0)},
      {__LINE__, "1::1.2.3.4", Ipv6Addr(1, 0, 0, 0, 0, 0, 0x0102, 0x0304)},
      {__LINE__, "0001:02:003::", Ipv6Addr(1, 2, 3, 0, 0, 0, 0, 0)},
  };
  for (const Accept6& c : ok) {
    SCOPED_TRACE(c.line);
    auto r = parse<Ipv6Addr>(c.text);
    ASSERT_TRUE(r.is_ok()) << c.text;
    EXPECT_EQ(*r, c.want);
  }
  const char* bad[] = {"1:2:3:4:5:6:7:8::", "::1:2:3:4:5:6:7:8", "12345::", ":1::", "1.2.3.4", "1:::",
                       ":::", "1::2::3", "", ":", "1:2:3:4:5:6:7", "1:2:3:4:5:6:7:8:9", "::g", "::1 ",
                       "[::1]", "1:2:3:4:5:6:7:1.2.3.4", "::1.2.3.4:5", "::1.2.3.04", "1:2:3:4:5:6:7:",
                       "::ffff:1.2.3"};
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    auto r = parse<Ipv6Addr>(t);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().kind(), AddrKind::Ipv6);
  }
}

TEST(AddrParse, IpAddrTriesIpv4ThenIpv6) {
  auto v4 = parse<IpAddr>("1.2.3.4");
  ASSERT_TRUE(v4.is_ok());
  EXPECT_EQ(*v4, IpAddr(Ipv4Addr(1, 2, 3, 4)));
  auto v6 = parse<IpAddr>("::1");
  ASSERT_TRUE(v6.is_ok());
  EXPECT_EQ(*v6, IpAddr(Ipv6Addr::LOCALHOST));
  // A text that starts as an IPv4 address gets no second try as IPv6.
  for (const char* t : {"1.2.3.4::", "1.2.3.4:80", "256.1.1.1", "", "x"}) {
    SCOPED_TRACE(t);
    auto r = parse<IpAddr>(t);
    ASSERT_TRUE(r.is_err());
    // The kind is the general one even when the text was plainly meant as IPv4, as with 256.1.1.1.
    EXPECT_EQ(r.error().kind(), AddrKind::Ip);
  }
  // The same text is valid when IPv6 is asked for directly, so its refusal above comes from how
  // IpAddr chooses a family and not from the IPv6 grammar.
  EXPECT_TRUE(parse<Ipv6Addr>("1.2.3.4::").is_ok());
}

TEST(AddrParse, SocketAddresses) {
  auto a = parse<SocketAddr>("[::1]:80");
  ASSERT_TRUE(a.is_ok());
  EXPECT_EQ(*a, SocketAddr(SocketAddrV6(Ipv6Addr::LOCALHOST, 80, 0, 0)));
  auto b = parse<SocketAddrV6>("[fe80::1%2]:80");
  ASSERT_TRUE(b.is_ok());
  EXPECT_EQ(b->scope_id(), 2u);
  // The text form has no place for the flow value, so a parsed address has zero there. Formatting
  // an address with a nonzero one and parsing it again loses that value.
  EXPECT_EQ(b->flowinfo(), 0u);
  // The largest scope that fits 32 bits; one more, 4294967296, is among the refused texts below.
  EXPECT_EQ(parse<SocketAddrV6>("[fe80::1%4294967295]:1")->scope_id(), 4294967295u);
  EXPECT_EQ(parse<SocketAddrV6>("[::1%007]:1")->scope_id(), 7u);
  EXPECT_EQ(*parse<SocketAddrV4>("1.2.3.4:0"), SocketAddrV4(Ipv4Addr(1, 2, 3, 4), 0));
  // Ports and scopes are limited by value and not by digit count, so leading zeros are accepted
  // even when they make six digits. The numbers inside the IPv4 address are stricter.
  EXPECT_EQ(*parse<SocketAddrV4>("1.2.3.4:065535"), SocketAddrV4(Ipv4Addr(1, 2, 3, 4), 65535));
  EXPECT_EQ(*parse<SocketAddr>("1.2.3.4:080"), SocketAddr(SocketAddrV4(Ipv4Addr(1, 2, 3, 4), 80)));

  struct Bad {
    const char* text;
    AddrKind v6, any;
  };
  // Each text is refused both by the specific type and by the general one. The brackets are
  // required, may hold only an IPv6 address, and must be followed by a port from 0 to 65535. A
  // scope must be a decimal number, so an interface name such as eth0 is refused.
  for (const char* t : {"[fe80::1%]:80", "[fe80::1%eth0]:80", "[::1]", "[::1]:", "[::1]:65536",
                        "[fe80::1%4294967296]:80", "::1:80", "[1.2.3.4]:80", "[::1]:80 ", "[::1]:-1"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(parse<SocketAddrV6>(t).unwrap_err().kind(), AddrKind::SocketV6);
    // Both families have been tried by this point, and the error names the general entry point
    // rather than either attempt.
    EXPECT_EQ(parse<SocketAddr>(t).unwrap_err().kind(), AddrKind::Socket);
  }
  for (const char* t : {"1.2.3.4", "1.2.3.4:", "1.2.3.4:65536", "1.2.3.4:8a", "01.2.3.4:80", "1.2.3.4:80:"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(parse<SocketAddrV4>(t).unwrap_err().kind(), AddrKind::SocketV4);
    EXPECT_EQ(parse<SocketAddr>(t).unwrap_err().kind(), AddrKind::Socket);
  }
}

// The library's general parse function reaches the same grammar from ordinary text and passes the
// address type's own error through, so its message still names the form that was asked for.
TEST(AddrParse, ThroughTheParseEntryPoint) {
  EXPECT_EQ(vorx::parse<Ipv4Addr>("10.0.0.1").unwrap(), Ipv4Addr(10, 0, 0, 1));
  EXPECT_EQ(vorx::parse<SocketAddr>("[::]:1").unwrap().port(), 1);
  auto e = vorx::parse<SocketAddrV4>("nope");
  ASSERT_TRUE(e.is_err());
  // The view is made and compared within one expression, while the formatted text it looks into
  // still exists. Keeping such a view for a later statement would leave it dangling.
  EXPECT_EQ(std::string_view(vorx::format<"{}">(e.error())), "invalid IPv4 socket address syntax");
}

TEST(AddrParseError, MessagesArePaddedText) {
  struct Case {
    AddrKind kind;
    const char* text;
  };
  const Case cases[] = {{AddrKind::Ip, "invalid IP address syntax"},
                        {AddrKind::Ipv4, "invalid IPv4 address syntax"},
                        {AddrKind::Ipv6, "invalid IPv6 address syntax"},
                        {AddrKind::Socket, "invalid socket address syntax"},
                        {AddrKind::SocketV4, "invalid IPv4 socket address syntax"},
                        {AddrKind::SocketV6, "invalid IPv6 socket address syntax"}};
  for (const Case& c : cases) EXPECT_EQ(std::string_view(vorx::format<"{}">(AddrParseError(c.kind))), c.text);
  // The message has 34 characters, so a width of 40 adds six spaces, and the bar makes them
  // visible. The text is copied into a string because it is read in a later statement.
  const std::string padded(vorx::format<"{:40}|">(AddrParseError(AddrKind::SocketV4)));
  EXPECT_EQ(padded, "invalid IPv4 socket address syntax      |");
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(AddrParseError(AddrKind::Ipv6))), "AddrParseError(Ipv6)");
}

}  // namespace
