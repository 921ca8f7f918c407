// The classification queries, each on a table of the blocks it covers and
// their neighbours, and the conversions between the families.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <unordered_set>

#include "vorx/std/net/addr.hpp"

namespace {

using namespace vorx::net;

// Unwraps the parse result directly, so callers must pass well-formed text; a typo in a table
// shows up as a parse failure, not as a wrong classification.
Ipv4Addr v4(const char* s) { return vorx::parse<Ipv4Addr>(s).unwrap(); }
Ipv6Addr v6(const char* s) { return vorx::parse<Ipv6Addr>(s).unwrap(); }

// One address and the answer of every query, in this column order.
struct Row4 {
  const char* ip;
  // The rows fill these by position and all have the same type, so reordering the fields would
  // silently shift the expectations. The trailing underscore is there because private is a
  // keyword.
  bool unspecified, loopback, private_, link_local, multicast, broadcast, documentation, global;
};

TEST(Ipv4Addr, Classification) {
  const Row4 rows[] = {
      // ip                unspec loop  priv   link   mcast  bcast  doc    global
      {"0.0.0.0",          true,  false, false, false, false, false, false, false},
      {"0.1.2.3",          false, false, false, false, false, false, false, false},
      {"1.1.1.1",          false, false, false, false, false, false, false, true},
      {"9.255.255.255",    false, false, false, false, false, false, false, true},
      {"10.0.0.0",         false, false, true,  false, false, false, false, false},
      {"10.255.255.255",   false, false, true,  false, false, false, false, false},
      {"11.0.0.0",         false, false, false, false, false, false, false, true},
      {"100.63.255.255",   false, false, false, false, false, false, false, true},
      {"100.64.0.0",       false, false, false, false, false, false, false, false},
      {"100.127.255.255",  false, false, false, false, false, false, false, false},
      {"100.128.0.0",      false, false, false, false, false, false, false, true},
      {"127.0.0.1",        false, true,  false, false, false, false, false, false},
      {"127.255.255.255",  false, true,  false, false, false, false, false, false},
      {"169.254.0.1",      false, false, false, true,  false, false, false, false},
      {"169.255.0.1",      false, false, false, false, false, false, false, true},
      {"172.15.255.255",   false, false, false, false, false, false, false, true},
      {"172.16.0.0",       false, false, true,  false, false, false, false, false},
      {"172.31.255.255",   false, false, true,  false, false, false, false, false},
      {"172.32.0.0",       false, false, false, false, false, false, false, true},
      {"192.0.0.8",        false, false, false, false, false, false, false, false},
      {"192.0.0.9",        false, false, false, false, false, false, false, true},
      {"192.0.0.10",       false, false, false, false, false, false, false, true},
      {"192.0.2.1",        false, false, false, false, false, false, true,  false},
      {"192.168.1.1",      false, false, true,  false, false, false, false, false},
      {"192.169.0.0",      false, false, false, false, false, false, false, true},
      {"198.18.0.0",       false, false, false, false, false, false, false, false},
      {"198.19.255.255",   false, false, false, false, false, false, false, false},
      {"198.20.0.0",       false, false, false, false, false, false, false, true},
      {"198.51.100.7",     false, false, false, false, false, false, true,  false},
      {"203.0.113.255",    false, false, false, false, false, false, true,  false},
      {"224.0.0.1",        false, false, false, false, true,  false, false, true},
      {"239.255.255.255",  false, false, false, false, true,  false, false, true},
      {"240.0.0.0",        false, false, false, false, false, false, false, false},
      {"255.255.255.254",  false, false, false, false, false, false, false, false},
      {"255.255.255.255",  false, false, false, false, false, true,  false, false},
  };
  for (const Row4& r : rows) {
    SCOPED_TRACE(r.ip);
    const Ipv4Addr a = v4(r.ip);
    EXPECT_EQ(a.is_unspecified(), r.unspecified);
    EXPECT_EQ(a.is_loopback(), r.loopback);
    EXPECT_EQ(a.is_private(), r.private_);
    EXPECT_EQ(a.is_link_local(), r.link_local);
    EXPECT_EQ(a.is_multicast(), r.multicast);
    EXPECT_EQ(a.is_broadcast(), r.broadcast);
    EXPECT_EQ(a.is_documentation(), r.documentation);
    EXPECT_EQ(a.is_global(), r.global);
    // Asks again through the family-neutral wrapper, which must give the same answer as the
    // concrete type.
    EXPECT_EQ(IpAddr(a).is_global(), r.global);
  }
  // Shared, benchmarking and reserved have no column in the table, so one address inside each
  // block is checked here.
  EXPECT_TRUE(v4("100.64.0.1").is_shared());
  EXPECT_TRUE(v4("198.18.3.4").is_benchmarking());
  EXPECT_TRUE(v4("250.1.1.1").is_reserved());
  EXPECT_FALSE(Ipv4Addr::BROADCAST.is_reserved());
}

struct Row6 {
  const char* ip;
  // Positional like the IPv4 row, but with a different set of columns: there is no broadcast, and
  // unique_local takes the place of private_.
  bool unspecified, loopback, multicast, unique_local, link_local, documentation, global;
};

// The densest rows cover 2001::, where the range is non-global up to 2001:1ff::1 and ends before
// 2001:200::1, with global exceptions inside it such as 2001:1::1, 2001:3::1 and 2001:20::1. Other
// pairs fix prefix edges: febf::1 is still link-local while fec0::1 is not, and 3fff:fff::1 is
// documentation while 3fff:1000::1 is global.
TEST(Ipv6Addr, Classification) {
  const Row6 rows[] = {
      // ip                      unspec loop  mcast  ula    link   doc    global
      {"::",                     true,  false, false, false, false, false, false},
      {"::1",                    false, true,  false, false, false, false, false},
      {"::2",                    false, false, false, false, false, false, true},
      {"::ffff:8.8.8.8",         false, false, false, false, false, false, false},
      {"64:ff9b::8.8.8.8",       false, false, false, false, false, false, true},
      {"64:ff9b:1::1",           false, false, false, false, false, false, false},
      {"100::1",                 false, false, false, false, false, false, false},
      {"100:0:0:1::1",           false, false, false, false, false, false, true},
      {"2001::1",                false, false, false, false, false, false, false},
      {"2001:1::1",              false, false, false, false, false, false, true},
      {"2001:1::2",              false, false, false, false, false, false, true},
      {"2001:1::4",              false, false, false, false, false, false, false},
      {"2001:2::1",              false, false, false, false, false, false, false},
      {"2001:3::1",              false, false, false, false, false, false, true},
      {"2001:4:112::1",          false, false, false, false, false, false, true},
      {"2001:4:113::1",          false, false, false, false, false, false, false},
      {"2001:10::1",             false, false, false, false, false, false, false},
      {"2001:20::1",             false, false, false, false, false, false, true},
      {"2001:2f::1",             false, false, false, false, false, false, true},
      {"2001:30::1",             false, false, false, false, false, false, true},
      {"2001:1ff::1",            false, false, false, false, false, false, false},
      {"2001:200::1",            false, false, false, false, false, false, true},
      {"2001:db8::1",            false, false, false, false, false, true,  false},
      {"2001:db9::1",            false, false, false, false, false, false, true},
      {"2606:4700::1111",        false, false, false, false, false, false, true},
      {"3fff::1",                false, false, false, false, false, true,  false},
      {"3fff:fff::1",            false, false, false, false, false, true,  false},
      {"3fff:1000::1",           false, false, false, false, false, false, true},
      {"5f00::1",                false, false, false, false, false, false, false},
      {"fbff::1",                false, false, false, false, false, false, true},
      {"fc00::1",                false, false, false, true,  false, false, false},
      {"fdff::1",                false, false, false, true,  false, false, false},
      {"fe80::1",                false, false, false, false, true,  false, false},
      {"febf::1",                false, false, false, false, true,  false, false},
      {"fec0::1",                false, false, false, false, false, false, true},
      {"ff0e::1",                false, false, true,  false, false, false, true},
      {"ff02::1",                false, false, true,  false, false, false, false},
      {"ff05::2",                false, false, true,  false, false, false, false},
      {"ff00::1",                false, false, true,  false, false, false, false},
  };
  for (const Row6& r : rows) {
    SCOPED_TRACE(r.ip);
    const Ipv6Addr a = v6(r.ip);
    EXPECT_EQ(a.is_unspecified(), r.unspecified);
    EXPECT_EQ(a.is_loopback(), r.loopback);
    EXPECT_EQ(a.is_multicast(), r.multicast);
    EXPECT_EQ(a.is_unique_local(), r.unique_local);
    EXPECT_EQ(a.is_link_local(), r.link_local);
    EXPECT_EQ(a.is_documentation(), r.documentation);
    // Multicast differs from IPv4 here: only the ff0e row is global, while ff02, ff05 and ff00 are
    // not, so the answer depends on the scope.
    EXPECT_EQ(a.is_global(), r.global);
  }
}

// The scope is the low four bits of the second byte, and the four bits above it must not affect
// the result. ff18 therefore reads as 8, OrganizationLocal, and ff3e as 0xe, Global.
TEST(Ipv6Addr, MulticastScope) {
  struct Case {
    const char* ip;
    vorx::core::Option<Ipv6MulticastScope> scope;
  };
  using S = Ipv6MulticastScope;
  // Scope values without a name here (0, 6 and 0xf) give None. So does fe02::1: its low bits would
  // read as link-local, but the address is not multicast at all.
  const Case cases[] = {{"ff01::1", vorx::core::Some(S::InterfaceLocal)}, {"ff02::1", vorx::core::Some(S::LinkLocal)},
                        {"ff03::1", vorx::core::Some(S::RealmLocal)},     {"ff04::1", vorx::core::Some(S::AdminLocal)},
                        {"ff05::1", vorx::core::Some(S::SiteLocal)},      {"ff18::1", vorx::core::Some(S::OrganizationLocal)},
                        {"ff3e::1", vorx::core::Some(S::Global)},         {"ff00::1", vorx::core::None},
                        {"ff06::1", vorx::core::None},                    {"ff0f::1", vorx::core::None},
                        {"fe02::1", vorx::core::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ip);
    EXPECT_EQ(v6(c.ip).multicast_scope(), c.scope);
  }
}

// Two embeddings are told apart: mapped puts ffff in the segment before the IPv4 bits, while
// compatible leaves everything before them zero.
TEST(IpAddr, ConversionsBetweenFamilies) {
  const Ipv4Addr a(1, 2, 3, 4);
  EXPECT_EQ(a.to_ipv6_mapped(), v6("::ffff:1.2.3.4"));
  EXPECT_EQ(a.to_ipv6_compatible(), v6("::1.2.3.4"));
  EXPECT_EQ(v6("::ffff:1.2.3.4").to_ipv4_mapped(), vorx::core::Some(a));
  // The strict conversion accepts just the mapped form, whereas to_ipv4 below takes both.
  EXPECT_EQ(v6("::1.2.3.4").to_ipv4_mapped(), vorx::core::None);
  EXPECT_EQ(v6("::1.2.3.4").to_ipv4(), vorx::core::Some(a));
  EXPECT_EQ(v6("::ffff:1.2.3.4").to_ipv4(), vorx::core::Some(a));
  EXPECT_EQ(v6("::1").to_ipv4(), vorx::core::Some(Ipv4Addr(0, 0, 0, 1)));
  // A non-zero leading segment rules out both embeddings, even though the last 32 bits look the
  // same. The next case differs from the mapped prefix by a single bit and must be refused as
  // well.
  EXPECT_EQ(v6("1::1.2.3.4").to_ipv4(), vorx::core::None);
  EXPECT_EQ(v6("::fffe:1.2.3.4").to_ipv4(), vorx::core::None);
  // Canonical form unwraps mapped addresses only. A compatible address stays IPv6, so ::1 is not
  // turned into an IPv4 address by this route.
  EXPECT_EQ(IpAddr(v6("::ffff:1.2.3.4")).to_canonical(), IpAddr(a));
  EXPECT_EQ(IpAddr(v6("::1.2.3.4")).to_canonical(), IpAddr(v6("::1.2.3.4")));
  EXPECT_EQ(IpAddr(a).to_canonical(), IpAddr(a));
}

TEST(IpAddr, BitsOrderingAndHash) {
  EXPECT_EQ(Ipv4Addr(0x7f000001u), Ipv4Addr::LOCALHOST);
  EXPECT_EQ(Ipv4Addr::LOCALHOST.to_bits(), 0x7f000001u);
  EXPECT_EQ(Ipv6Addr(vorx::u128(1)), Ipv6Addr::LOCALHOST);
  // Shifting out the low 96 bits leaves the first two segments, 2001 and 0db8, which shows that
  // the first segment is the most significant.
  EXPECT_EQ(v6("2001:db8::ff").to_bits() >> 96, 0x20010db8u);
  // Eight different segments make a swapped or reversed pair visible in the round trip; the next
  // line does the same through octets.
  EXPECT_EQ(Ipv6Addr(v6("1:2:3:4:5:6:7:8").segments()), v6("1:2:3:4:5:6:7:8"));
  EXPECT_EQ(Ipv6Addr(v6("1:2:3:4:5:6:7:8").octets()), v6("1:2:3:4:5:6:7:8"));

  // The third octet decides, 3 against 4, although the last one is larger on the left. Order runs
  // from the first octet on.
  EXPECT_LT(Ipv4Addr(1, 2, 3, 4), Ipv4Addr(1, 2, 4, 0));
  EXPECT_LT(v6("::2"), v6("1::"));
  // The highest IPv4 address against the lowest IPv6 one: the family is compared before the
  // address. The next line repeats this with ports 65535 and 0, so the port cannot override it
  // either.
  EXPECT_LT(IpAddr(Ipv4Addr::BROADCAST), IpAddr(Ipv6Addr::UNSPECIFIED));
  EXPECT_LT(SocketAddr(SocketAddrV4(Ipv4Addr::BROADCAST, 65535)), SocketAddr(SocketAddrV6(Ipv6Addr(), 0)));
  EXPECT_LT(SocketAddrV4(Ipv4Addr(1, 1, 1, 1), 9), SocketAddrV4(Ipv4Addr(1, 1, 1, 2), 1));
  EXPECT_NE(IpAddr(Ipv4Addr()), IpAddr(Ipv6Addr()));

  // The repeated ::1 must collapse, which needs equal addresses to have equal hashes as well as to
  // compare equal.
  std::unordered_set<IpAddr> set = {IpAddr(Ipv4Addr(1, 2, 3, 4)), IpAddr(v6("::1")), IpAddr(v6("::1"))};
  EXPECT_EQ(set.size(), 2u);
  // The same address with ports 1, 1 and 2 leaves two entries, so the port takes part in equality.
  std::unordered_set<SocketAddr> sockets = {SocketAddr(IpAddr(v6("::1")), 1), SocketAddr(IpAddr(v6("::1")), 1),
                                            SocketAddr(IpAddr(v6("::1")), 2)};
  EXPECT_EQ(sockets.size(), 2u);

  Ipv4Addr m(192, 168, 7, 9);
  m &= Ipv4Addr(255, 255, 255, 0);
  EXPECT_EQ(m, Ipv4Addr(192, 168, 7, 0));
  m |= Ipv4Addr(0, 0, 0, 255);
  EXPECT_EQ(m, Ipv4Addr(192, 168, 7, 255));
  Ipv6Addr n = v6("2001:db8:1:2::5");
  // The mask keeps the first three segments, so both the 2 in the fourth and the 5 in the last are
  // cleared.
  n &= v6("ffff:ffff:ffff::");
  EXPECT_EQ(n, v6("2001:db8:1::"));
  n |= v6("::ff");
  EXPECT_EQ(n, v6("2001:db8:1::ff"));
}

TEST(SocketAddr, AccessorsAndCStructures) {
  SocketAddr s(IpAddr(Ipv4Addr(1, 2, 3, 4)), 80);
  EXPECT_TRUE(s.is_ipv4());
  s.set_port(81);
  EXPECT_EQ(s.port(), 81);
  // Replacing the address may change the family; the port set earlier has to carry over to the new
  // variant.
  s.set_ip(IpAddr(Ipv6Addr::LOCALHOST));
  EXPECT_TRUE(s.is_ipv6());
  EXPECT_EQ(s.port(), 81);
  // The last two arguments are the flow information, 5, and the scope id, 6. They differ so that
  // swapping them would show.
  SocketAddrV6 six(Ipv6Addr::LOCALHOST, 1, 5, 6);
  SocketAddr t(six);
  // Replacing one IPv6 address with another changes only the address and keeps flow information
  // and scope id.
  t.set_ip(IpAddr(v6("::2")));
  EXPECT_EQ(t.v6()->scope_id(), 6u);
  EXPECT_EQ(t.v6()->flowinfo(), 5u);

  // The two port bytes differ, so on a little-endian host a forgotten swap to network order would
  // give a different number.
  const SocketAddrV4 a(Ipv4Addr(10, 1, 2, 3), 0x1234);
  const sockaddr_in in = to_sockaddr_in(a);
  EXPECT_EQ(in.sin_family, AF_INET);
  EXPECT_EQ(in.sin_port, htons(0x1234));
  EXPECT_EQ(in.sin_addr.s_addr, htonl(0x0a010203));
  EXPECT_EQ(from_sockaddr_in(in), a);

  const SocketAddrV6 b(v6("fe80::1"), 443, 0xabcde, 3);
  const sockaddr_in6 in6 = to_sockaddr_in6(b);
  EXPECT_EQ(in6.sin6_family, AF_INET6);
  EXPECT_EQ(in6.sin6_port, htons(443));
  EXPECT_EQ(in6.sin6_scope_id, 3u);
  // Flow information crosses into the C structure unchanged, as does the scope id; neither is
  // byte-swapped, unlike the port.
  EXPECT_EQ(in6.sin6_flowinfo, 0xabcdeu);
  EXPECT_EQ(in6.sin6_addr.s6_addr[0], 0xfe);
  // The trip back must restore a value equal to the original, so the two conversions have to agree
  // on the byte order of each field.
  EXPECT_EQ(from_sockaddr_in6(in6), b);
  EXPECT_EQ(from_in_addr(to_in_addr(Ipv4Addr::BROADCAST)), Ipv4Addr::BROADCAST);
  EXPECT_EQ(from_in6_addr(to_in6_addr(v6("1::2"))), v6("1::2"));
}

}  // namespace
