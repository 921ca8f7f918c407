// The address parser and printer beside the C library's inet_pton and
// inet_ntop, on random addresses and on texts mutated from them. The two
// grammars differ on purpose in a few places; each difference is named
// below and checked to be exactly that, not silenced.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vorx/fmt.hpp"
#include "vorx/std/net/addr.hpp"

namespace {

using namespace vorx::net;

std::string text(const Ipv6Addr& a) { return std::string(vorx::format<"{}">(a)); }
std::string text(const Ipv4Addr& a) { return std::string(vorx::format<"{}">(a)); }

std::string c_text(const Ipv6Addr& a) {
  char buf[INET6_ADDRSTRLEN];
  const in6_addr raw = to_in6_addr(a);
  EXPECT_NE(inet_ntop(AF_INET6, &raw, buf, sizeof buf), nullptr);
  return buf;
}

// Groups drawn so that zero runs of every length and place are common.
Ipv6Addr random_v6(std::mt19937_64& rng) {
  std::array<vorx::u16, 8> g{};
  const int shape = int(rng() % 4);
  for (auto& s : g) {
    const int pick = int(rng() % 4);
    s = pick == 0 ? 0 : pick == 1 ? vorx::u16(rng() % 16) : vorx::u16(rng());
    if (shape == 0 && rng() % 2) s = 0;
  }
  if (shape == 1) {  // the IPv4-mapped and IPv4-compatible prefixes
    for (int i = 0; i < 5; ++i) g[i] = 0;
    g[5] = rng() % 2 ? 0xffff : 0;
  }
  return Ipv6Addr(g);
}

// glibc writes an address whose first six groups are zero (and whose
// seventh is not) in the IPv4-compatible form "::a.b.c.d"; the library
// writes only IPv4-mapped addresses with dotted text.
bool is_compatible_form(const Ipv6Addr& a) {
  const auto g = a.segments();
  for (int i = 0; i < 6; ++i)
    if (g[i] != 0) return false;
  return g[6] != 0;
}

TEST(AddrDifferential, Ipv6TextMatchesInetNtop) {
  std::mt19937_64 rng(1);
  int compatible = 0;
  for (int i = 0; i < 100000; ++i) {
    const Ipv6Addr a = random_v6(rng);
    const std::string ours = text(a), theirs = c_text(a);
    if (is_compatible_form(a)) {
      ++compatible;
      EXPECT_EQ(theirs.find('.') != std::string::npos, true) << theirs;
      EXPECT_EQ(ours.find('.'), std::string::npos) << ours;
    } else {
      ASSERT_EQ(ours, theirs);
    }
    // Either text reads back to the address.
    ASSERT_EQ(vorx::parse<Ipv6Addr>(vorx::core::Str(ours)).unwrap(), a) << ours;
    ASSERT_EQ(vorx::parse<Ipv6Addr>(vorx::core::Str(theirs)).unwrap(), a) << theirs;
  }
  EXPECT_GT(compatible, 0);
}

TEST(AddrDifferential, Ipv4TextMatchesInetNtop) {
  std::mt19937_64 rng(2);
  for (int i = 0; i < 100000; ++i) {
    const Ipv4Addr a{static_cast<vorx::u32>(rng())};
    char buf[INET_ADDRSTRLEN];
    const in_addr raw = to_in_addr(a);
    ASSERT_NE(inet_ntop(AF_INET, &raw, buf, sizeof buf), nullptr);
    ASSERT_EQ(text(a), buf);
    ASSERT_EQ(vorx::parse<Ipv4Addr>(vorx::core::Str(buf)).unwrap(), a);
  }
}

// What the C library parses of `s`, if anything.
template <int Family, class Raw>
bool c_parse(const std::string& s, Raw& out) {
  return inet_pton(Family, s.c_str(), &out) == 1;
}

// Texts mutated from real addresses: characters replaced, inserted and
// removed from the grammar's own alphabet.
std::string mutate(std::string s, std::mt19937_64& rng) {
  static const char ALPHABET[] = "0123456789abcdefABCDEF:.x";
  const int edits = 1 + int(rng() % 3);
  for (int e = 0; e < edits; ++e) {
    const size_t at = s.empty() ? 0 : size_t(rng() % (s.size() + 1));
    const char c = ALPHABET[rng() % (sizeof ALPHABET - 1)];
    switch (rng() % 3) {
      case 0: if (at < s.size()) s[at] = c; break;
      case 1: s.insert(s.begin() + long(at), c); break;
      default: if (at < s.size()) s.erase(at, 1); break;
    }
  }
  return s;
}

// The IPv4 part of an IPv6 text: the library accepts it in any two group
// slots (then the groups end there), glibc only as the last 32 bits.
bool ipv4_before_the_end(const std::string& s) {
  const size_t dot = s.find('.');
  return dot != std::string::npos && s.find(':', dot) != std::string::npos;
}

TEST(AddrDifferential, MutatedIpv6TextsAgreeWithInetPton) {
  std::mt19937_64 rng(3);
  int accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    const Ipv6Addr base = random_v6(rng);
    std::string s = rng() % 2 ? text(base) : c_text(base);
    s = mutate(s, rng);
    in6_addr raw;
    const bool theirs = c_parse<AF_INET6>(s, raw);
    auto ours = vorx::parse<Ipv6Addr>(vorx::core::Str(s));
    // The one intended difference in acceptance (see below).
    if (ours.is_ok() && !theirs && ipv4_before_the_end(s)) continue;
    ASSERT_EQ(ours.is_ok(), theirs) << '"' << s << '"';
    if (theirs) {
      ++accepted;
      ASSERT_EQ(*ours, from_in6_addr(raw)) << s;
    }
  }
  EXPECT_GT(accepted, 10000);
}

// The intended differences, each with both answers.
TEST(AddrDifferential, IntendedDifferencesAreExactlyThese) {
  struct Case {
    const char* text;
    bool ours, theirs;
  };
  const Case cases[] = {
      // An IPv4 part before "::" or in the head.
      {"1.2.3.4::", true, false},
      {"1:2.3.4.5::", true, false},
      {"1:2:3:4:5:1.2.3.4::", true, false},
      // Where both read it: as the last two groups.
      {"::1.2.3.4", true, true},
      {"1:2:3:4:5:6:1.2.3.4", true, true},
      {"::ffff:255.255.255.255", true, true},
      // Leading zeros in the IPv4 part are refused by both.
      {"::01.2.3.4", false, false},
      {"::1.2.3.04", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    in6_addr raw;
    EXPECT_EQ(c_parse<AF_INET6>(c.text, raw), c.theirs);
    EXPECT_EQ(vorx::parse<Ipv6Addr>(c.text).is_ok(), c.ours);
  }
  for (const char* t : {"01.2.3.4", "1.2.3.00", "1.02.3.4"}) {
    in_addr raw;
    EXPECT_FALSE(c_parse<AF_INET>(t, raw)) << t;
    EXPECT_TRUE(vorx::parse<Ipv4Addr>(t).is_err()) << t;
  }
}

TEST(AddrDifferential, MutatedIpv4TextsAgreeWithInetPton) {
  std::mt19937_64 rng(4);
  int accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string s = mutate(text(Ipv4Addr(vorx::u32(rng()))), rng);
    in_addr raw;
    const bool theirs = c_parse<AF_INET>(s, raw);
    auto ours = vorx::parse<Ipv4Addr>(vorx::core::Str(s));
    ASSERT_EQ(ours.is_ok(), theirs) << '"' << s << '"';
    if (theirs) {
      ++accepted;
      ASSERT_EQ(*ours, from_in_addr(raw));
    }
  }
  EXPECT_GT(accepted, 10000);
}

}  // namespace
