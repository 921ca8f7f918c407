// IP addresses: Ipv4Addr (4 octets), Ipv6Addr (16 octets, seen as 8 groups
// of 16 bits) and IpAddr (either), plain values in network order.
//
//   vorx::net::Ipv4Addr a(192, 168, 0, 1);
//   a.is_private();                                   // true
//   auto b = vorx::parse<vorx::net::Ipv6Addr>("::1"); // Ok(::1)
//   vorx::format<"{}">(vorx::net::Ipv6Addr(0x2001, 0xdb8, 0, 0, 0, 0, 0, 1));  // "2001:db8::1"
//
// The classification queries follow the IANA special-purpose address
// registries (RFC 6890 and the RFCs they name); each says which blocks it
// covers. Parsing (parse_ascii, or vorx::parse<T>) accepts exactly the
// grammar of addr_parse.hpp; Display and Debug write the canonical text.
#pragma once

#include <array>
#include <compare>

#include "vorx/core/base/types.hpp"
#include "vorx/core/net/addr_parse_error.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::core::net {

class Ipv6Addr;

class Ipv4Addr {
 public:
  // 0.0.0.0.
  constexpr Ipv4Addr() noexcept = default;
  constexpr Ipv4Addr(u8 a, u8 b, u8 c, u8 d) noexcept : octets_{a, b, c, d} {}
  constexpr explicit Ipv4Addr(std::array<u8, 4> octets) noexcept : octets_(octets) {}
  // The address whose big-endian value is `bits` (0x7f000001 is 127.0.0.1).
  constexpr explicit Ipv4Addr(u32 bits) noexcept
      : octets_{u8(bits >> 24), u8(bits >> 16), u8(bits >> 8), u8(bits)} {}

  // The address the whole of `text` spells: four octets "a.b.c.d", each 0
  // to 255 in decimal without leading zeros.
  VORX_API static Result<Ipv4Addr, AddrParseError> parse_ascii(Slice<const u8> text) noexcept;

  static const Ipv4Addr LOCALHOST;    // 127.0.0.1
  static const Ipv4Addr UNSPECIFIED;  // 0.0.0.0
  static const Ipv4Addr BROADCAST;    // 255.255.255.255

  constexpr std::array<u8, 4> octets() const noexcept { return octets_; }
  constexpr u32 to_bits() const noexcept {
    return u32(octets_[0]) << 24 | u32(octets_[1]) << 16 | u32(octets_[2]) << 8 | octets_[3];
  }

  // 0.0.0.0.
  constexpr bool is_unspecified() const noexcept { return to_bits() == 0; }
  // 127.0.0.0/8.
  constexpr bool is_loopback() const noexcept { return octets_[0] == 127; }
  // 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16 (RFC 1918).
  constexpr bool is_private() const noexcept {
    return octets_[0] == 10 || (octets_[0] == 172 && (octets_[1] & 0xF0) == 16) ||
           (octets_[0] == 192 && octets_[1] == 168);
  }
  // 169.254.0.0/16 (RFC 3927).
  constexpr bool is_link_local() const noexcept { return octets_[0] == 169 && octets_[1] == 254; }
  // 100.64.0.0/10, shared address space for carrier-grade NAT (RFC 6598).
  constexpr bool is_shared() const noexcept { return octets_[0] == 100 && (octets_[1] & 0xC0) == 64; }
  // 198.18.0.0/15, benchmarking (RFC 2544).
  constexpr bool is_benchmarking() const noexcept { return octets_[0] == 198 && (octets_[1] & 0xFE) == 18; }
  // 240.0.0.0/4 without the broadcast address (RFC 1112).
  constexpr bool is_reserved() const noexcept { return (octets_[0] & 0xF0) == 240 && !is_broadcast(); }
  // 224.0.0.0/4 (RFC 5771).
  constexpr bool is_multicast() const noexcept { return (octets_[0] & 0xF0) == 224; }
  // 255.255.255.255 (RFC 919).
  constexpr bool is_broadcast() const noexcept { return to_bits() == 0xFFFFFFFF; }
  // 192.0.2.0/24, 198.51.100.0/24 and 203.0.113.0/24 (RFC 5737).
  constexpr bool is_documentation() const noexcept {
    return (octets_[0] == 192 && octets_[1] == 0 && octets_[2] == 2) ||
           (octets_[0] == 198 && octets_[1] == 51 && octets_[2] == 100) ||
           (octets_[0] == 203 && octets_[1] == 0 && octets_[2] == 113);
  }
  // Reachable on the public internet: none of the blocks the special-purpose
  // registry marks not globally reachable (0.0.0.0/8, the private, shared,
  // loopback, link-local, documentation, benchmarking and reserved blocks,
  // the broadcast address, and 192.0.0.0/24 except 192.0.0.9 and
  // 192.0.0.10, which are anycast services).
  constexpr bool is_global() const noexcept {
    if (octets_[0] == 192 && octets_[1] == 0 && octets_[2] == 0) return octets_[3] == 9 || octets_[3] == 10;
    return octets_[0] != 0 && !is_private() && !is_shared() && !is_loopback() && !is_link_local() &&
           !is_documentation() && !is_benchmarking() && !is_reserved() && !is_broadcast();
  }

  // ::a.b.c.d, the deprecated IPv4-compatible form.
  constexpr Ipv6Addr to_ipv6_compatible() const noexcept;
  // ::ffff:a.b.c.d.
  constexpr Ipv6Addr to_ipv6_mapped() const noexcept;

  constexpr Ipv4Addr& operator&=(const Ipv4Addr& other) noexcept {
    for (usize i = 0; i < 4; ++i) octets_[i] &= other.octets_[i];
    return *this;
  }
  constexpr Ipv4Addr& operator|=(const Ipv4Addr& other) noexcept {
    for (usize i = 0; i < 4; ++i) octets_[i] |= other.octets_[i];
    return *this;
  }
  friend constexpr Ipv4Addr operator&(Ipv4Addr a, const Ipv4Addr& b) noexcept { return a &= b; }
  friend constexpr Ipv4Addr operator|(Ipv4Addr a, const Ipv4Addr& b) noexcept { return a |= b; }
  constexpr Ipv4Addr operator~() const noexcept { return Ipv4Addr(~to_bits()); }

  friend constexpr bool operator==(const Ipv4Addr&, const Ipv4Addr&) noexcept = default;
  // In numeric order, which is the order of the octets.
  friend constexpr std::strong_ordering operator<=>(const Ipv4Addr& a, const Ipv4Addr& b) noexcept {
    return a.to_bits() <=> b.to_bits();
  }

 private:
  std::array<u8, 4> octets_{};
};

inline constexpr Ipv4Addr Ipv4Addr::LOCALHOST{127, 0, 0, 1};
inline constexpr Ipv4Addr Ipv4Addr::UNSPECIFIED{0, 0, 0, 0};
inline constexpr Ipv4Addr Ipv4Addr::BROADCAST{255, 255, 255, 255};

// The scope of an IPv6 multicast address (RFC 7346, RFC 4291).
enum class Ipv6MulticastScope : u8 {
  InterfaceLocal = 1,
  LinkLocal = 2,
  RealmLocal = 3,
  AdminLocal = 4,
  SiteLocal = 5,
  OrganizationLocal = 8,
  Global = 14,
};

class Ipv6Addr {
 public:
  // ::.
  constexpr Ipv6Addr() noexcept = default;
  constexpr Ipv6Addr(u16 s0, u16 s1, u16 s2, u16 s3, u16 s4, u16 s5, u16 s6, u16 s7) noexcept
      : Ipv6Addr(std::array<u16, 8>{s0, s1, s2, s3, s4, s5, s6, s7}) {}
  constexpr explicit Ipv6Addr(std::array<u16, 8> segments) noexcept {
    for (usize i = 0; i < 8; ++i) {
      octets_[2 * i] = u8(segments[i] >> 8);
      octets_[2 * i + 1] = u8(segments[i]);
    }
  }
  constexpr explicit Ipv6Addr(std::array<u8, 16> octets) noexcept : octets_(octets) {}
  // The address whose big-endian value is `bits`.
  constexpr explicit Ipv6Addr(u128 bits) noexcept {
    for (usize i = 0; i < 16; ++i) octets_[i] = u8(bits >> (8 * (15 - i)));
  }

  // The address the whole of `text` spells: eight groups of one to four
  // hexadecimal digits, "::" standing for one or more zero groups, and two
  // groups (the last two, in the usual form) as an IPv4 address.
  VORX_API static Result<Ipv6Addr, AddrParseError> parse_ascii(Slice<const u8> text) noexcept;

  static const Ipv6Addr LOCALHOST;    // ::1
  static const Ipv6Addr UNSPECIFIED;  // ::

  constexpr std::array<u8, 16> octets() const noexcept { return octets_; }
  constexpr std::array<u16, 8> segments() const noexcept {
    std::array<u16, 8> s{};
    for (usize i = 0; i < 8; ++i) s[i] = segment(i);
    return s;
  }
  constexpr u128 to_bits() const noexcept {
    u128 v = 0;
    for (u8 o : octets_) v = v << 8 | o;
    return v;
  }

  // ::.
  constexpr bool is_unspecified() const noexcept { return to_bits() == 0; }
  // ::1.
  constexpr bool is_loopback() const noexcept { return to_bits() == 1; }
  // ff00::/8.
  constexpr bool is_multicast() const noexcept { return octets_[0] == 0xFF; }
  // fc00::/7 (RFC 4193).
  constexpr bool is_unique_local() const noexcept { return (octets_[0] & 0xFE) == 0xFC; }
  // fe80::/10, unicast link-local (RFC 4291).
  constexpr bool is_unicast_link_local() const noexcept { return octets_[0] == 0xFE && (octets_[1] & 0xC0) == 0x80; }
  constexpr bool is_link_local() const noexcept { return is_unicast_link_local(); }
  // 2001:db8::/32 (RFC 3849) and 3fff::/20 (RFC 9637).
  constexpr bool is_documentation() const noexcept {
    return (segment(0) == 0x2001 && segment(1) == 0x0DB8) || (segment(0) == 0x3FFF && (segment(1) & 0xF000) == 0);
  }
  // 2001:2::/48 (RFC 5180).
  constexpr bool is_benchmarking() const noexcept {
    return segment(0) == 0x2001 && segment(1) == 0x0002 && segment(2) == 0;
  }
  // The multicast scope, for a multicast address with a defined scope.
  constexpr Option<Ipv6MulticastScope> multicast_scope() const noexcept {
    if (!is_multicast()) return None;
    switch (octets_[1] & 0x0F) {
      case 1: case 2: case 3: case 4: case 5: case 8: case 14:
        return Some(Ipv6MulticastScope(octets_[1] & 0x0F));
      default: return None;
    }
  }
  // Reachable on the public internet. A multicast address is global when
  // its scope is. A unicast address is global unless the special-purpose
  // registry marks its block not globally reachable: ::, ::1, ::ffff:0:0/96,
  // 64:ff9b:1::/48, 100::/64, 2001::/23 (but for the anycast and overlay
  // blocks in it that are: 2001:1::1 to 2001:1::3, 2001:3::/32, 2001:4:112::/48,
  // 2001:20::/28, 2001:30::/28), the documentation blocks, 5f00::/16,
  // fc00::/7 and fe80::/10.
  constexpr bool is_global() const noexcept {
    if (is_multicast()) {
      Option<Ipv6MulticastScope> scope = multicast_scope();
      return scope.is_some() && *scope == Ipv6MulticastScope::Global;
    }
    const auto s = segments();
    if (is_unspecified() || is_loopback()) return false;
    if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0 && s[4] == 0 && s[5] == 0xFFFF) return false;
    if (s[0] == 0x64 && s[1] == 0xFF9B && s[2] == 1) return false;
    if (s[0] == 0x100 && s[1] == 0 && s[2] == 0 && s[3] == 0) return false;
    if (s[0] == 0x2001 && s[1] < 0x200) {
      const bool anycast = s[1] == 1 && s[2] == 0 && s[3] == 0 && s[4] == 0 && s[5] == 0 && s[6] == 0 &&
                           (s[7] >= 1 && s[7] <= 3);
      const bool amt = s[1] == 3;
      const bool as112 = s[1] == 4 && s[2] == 0x112;
      const bool orchid_v2 = s[1] >= 0x20 && s[1] <= 0x2F;
      const bool drone_id = s[1] >= 0x30 && s[1] <= 0x3F;
      return anycast || amt || as112 || orchid_v2 || drone_id;
    }
    if (is_documentation() || s[0] == 0x5F00 || is_unique_local() || is_unicast_link_local()) return false;
    return true;
  }

  // The IPv4 address of ::ffff:a.b.c.d.
  constexpr Option<Ipv4Addr> to_ipv4_mapped() const noexcept {
    for (usize i = 0; i < 10; ++i)
      if (octets_[i] != 0) return None;
    if (octets_[10] != 0xFF || octets_[11] != 0xFF) return None;
    return Some(Ipv4Addr(octets_[12], octets_[13], octets_[14], octets_[15]));
  }
  // The IPv4 address of ::ffff:a.b.c.d or of the IPv4-compatible ::a.b.c.d
  // (which includes :: and ::1).
  constexpr Option<Ipv4Addr> to_ipv4() const noexcept {
    if (Option<Ipv4Addr> mapped = to_ipv4_mapped(); mapped.is_some()) return mapped;
    for (usize i = 0; i < 12; ++i)
      if (octets_[i] != 0) return None;
    return Some(Ipv4Addr(octets_[12], octets_[13], octets_[14], octets_[15]));
  }

  constexpr Ipv6Addr& operator&=(const Ipv6Addr& other) noexcept {
    for (usize i = 0; i < 16; ++i) octets_[i] &= other.octets_[i];
    return *this;
  }
  constexpr Ipv6Addr& operator|=(const Ipv6Addr& other) noexcept {
    for (usize i = 0; i < 16; ++i) octets_[i] |= other.octets_[i];
    return *this;
  }
  friend constexpr Ipv6Addr operator&(Ipv6Addr a, const Ipv6Addr& b) noexcept { return a &= b; }
  friend constexpr Ipv6Addr operator|(Ipv6Addr a, const Ipv6Addr& b) noexcept { return a |= b; }
  constexpr Ipv6Addr operator~() const noexcept { return Ipv6Addr(~to_bits()); }

  friend constexpr bool operator==(const Ipv6Addr&, const Ipv6Addr&) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(const Ipv6Addr& a, const Ipv6Addr& b) noexcept {
    return a.octets_ <=> b.octets_;
  }

 private:
  constexpr u16 segment(usize i) const noexcept { return u16(octets_[2 * i] << 8 | octets_[2 * i + 1]); }

  std::array<u8, 16> octets_{};
};

inline constexpr Ipv6Addr Ipv6Addr::LOCALHOST{0, 0, 0, 0, 0, 0, 0, 1};
inline constexpr Ipv6Addr Ipv6Addr::UNSPECIFIED{};

constexpr Ipv6Addr Ipv4Addr::to_ipv6_compatible() const noexcept {
  return Ipv6Addr(std::array<u8, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, octets_[0], octets_[1], octets_[2], octets_[3]});
}
constexpr Ipv6Addr Ipv4Addr::to_ipv6_mapped() const noexcept {
  return Ipv6Addr(
      std::array<u8, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, octets_[0], octets_[1], octets_[2], octets_[3]});
}

// An IPv4 or an IPv6 address. Ordered with every IPv4 address before every
// IPv6 one.
class IpAddr {
 public:
  constexpr IpAddr() noexcept : IpAddr(Ipv4Addr()) {}
  constexpr IpAddr(Ipv4Addr v4) noexcept : is_v6_(false), v4_(v4) {}
  constexpr IpAddr(Ipv6Addr v6) noexcept : is_v6_(true), v6_(v6) {}

  // The address the whole of `text` spells: an IPv4 address, else an IPv6
  // one.
  VORX_API static Result<IpAddr, AddrParseError> parse_ascii(Slice<const u8> text) noexcept;

  constexpr bool is_ipv4() const noexcept { return !is_v6_; }
  constexpr bool is_ipv6() const noexcept { return is_v6_; }
  constexpr Option<Ipv4Addr> v4() const noexcept {
    if (is_v6_) return None;
    return Some(v4_);
  }
  constexpr Option<Ipv6Addr> v6() const noexcept {
    if (!is_v6_) return None;
    return Some(v6_);
  }

  constexpr bool is_unspecified() const noexcept { return is_v6_ ? v6_.is_unspecified() : v4_.is_unspecified(); }
  constexpr bool is_loopback() const noexcept { return is_v6_ ? v6_.is_loopback() : v4_.is_loopback(); }
  constexpr bool is_multicast() const noexcept { return is_v6_ ? v6_.is_multicast() : v4_.is_multicast(); }
  constexpr bool is_global() const noexcept { return is_v6_ ? v6_.is_global() : v4_.is_global(); }
  constexpr bool is_documentation() const noexcept {
    return is_v6_ ? v6_.is_documentation() : v4_.is_documentation();
  }
  constexpr bool is_benchmarking() const noexcept { return is_v6_ ? v6_.is_benchmarking() : v4_.is_benchmarking(); }
  // An IPv4-mapped IPv6 address as the IPv4 address it stands for; any
  // other address unchanged.
  constexpr IpAddr to_canonical() const noexcept {
    if (is_v6_) {
      if (Option<Ipv4Addr> v4 = v6_.to_ipv4_mapped(); v4.is_some()) return *v4;
    }
    return *this;
  }

  friend constexpr bool operator==(const IpAddr& a, const IpAddr& b) noexcept {
    if (a.is_v6_ != b.is_v6_) return false;
    return a.is_v6_ ? a.v6_ == b.v6_ : a.v4_ == b.v4_;
  }
  friend constexpr std::strong_ordering operator<=>(const IpAddr& a, const IpAddr& b) noexcept {
    if (a.is_v6_ != b.is_v6_) return a.is_v6_ ? std::strong_ordering::greater : std::strong_ordering::less;
    return a.is_v6_ ? a.v6_ <=> b.v6_ : a.v4_ <=> b.v4_;
  }

 private:
  bool is_v6_;
  union {
    Ipv4Addr v4_;
    Ipv6Addr v6_;
  };
};

}  // namespace vorx::core::net

// Hashes consistent with ==.
template <>
struct std::hash<vorx::core::net::Ipv4Addr> {
  std::size_t operator()(const vorx::core::net::Ipv4Addr& v) const noexcept {
    return std::hash<vorx::u32>()(v.to_bits());
  }
};
template <>
struct std::hash<vorx::core::net::Ipv6Addr> {
  std::size_t operator()(const vorx::core::net::Ipv6Addr& v) const noexcept {
    const vorx::u128 bits = v.to_bits();
    const vorx::u64 hi = vorx::u64(bits >> 64), lo = vorx::u64(bits);
    return std::hash<vorx::u64>()(hi ^ (lo + 0x9e3779b97f4a7c15ull + (hi << 6) + (hi >> 2)));
  }
};
template <>
struct std::hash<vorx::core::net::IpAddr> {
  std::size_t operator()(const vorx::core::net::IpAddr& v) const noexcept {
    return v.is_ipv4() ? std::hash<vorx::core::net::Ipv4Addr>()(*v.v4())
                       : ~std::hash<vorx::core::net::Ipv6Addr>()(*v.v6());
  }
};
