// Socket addresses: an IP address with a port. SocketAddrV6 also carries the
// flow information and scope identifier of the operating system's IPv6
// socket address (the scope names the interface of a link-local address).
//
//   vorx::net::SocketAddr a(vorx::net::Ipv4Addr::LOCALHOST, 8080);   // 127.0.0.1:8080
//   auto b = vorx::parse<vorx::net::SocketAddr>("[fe80::1%2]:443");   // scope 2
#pragma once

#include <compare>

#include "vorx/core/net/ip_addr.hpp"

namespace vorx::core::net {

class SocketAddrV4 {
 public:
  constexpr SocketAddrV4() noexcept = default;
  constexpr SocketAddrV4(Ipv4Addr ip, u16 port) noexcept : ip_(ip), port_(port) {}

  // The socket address the whole of `text` spells: "a.b.c.d:port", the port
  // 0 to 65535 in decimal (leading zeros allowed).
  VORX_API static Result<SocketAddrV4, AddrParseError> parse_ascii(Slice<const u8> text) noexcept;

  constexpr const Ipv4Addr& ip() const noexcept { return ip_; }
  constexpr u16 port() const noexcept { return port_; }
  constexpr void set_ip(Ipv4Addr ip) noexcept { ip_ = ip; }
  constexpr void set_port(u16 port) noexcept { port_ = port; }

  friend constexpr bool operator==(const SocketAddrV4&, const SocketAddrV4&) noexcept = default;
  // By address, then port.
  friend constexpr std::strong_ordering operator<=>(const SocketAddrV4&, const SocketAddrV4&) noexcept = default;

 private:
  Ipv4Addr ip_;
  u16 port_ = 0;
};

class SocketAddrV6 {
 public:
  constexpr SocketAddrV6() noexcept = default;
  constexpr SocketAddrV6(Ipv6Addr ip, u16 port, u32 flowinfo = 0, u32 scope_id = 0) noexcept
      : ip_(ip), port_(port), flowinfo_(flowinfo), scope_id_(scope_id) {}

  // The socket address the whole of `text` spells: "[ipv6]:port" or
  // "[ipv6%scope]:port", the port 0 to 65535 and the scope a 32-bit number,
  // both in decimal (leading zeros allowed); the flow information is 0.
  VORX_API static Result<SocketAddrV6, AddrParseError> parse_ascii(Slice<const u8> text) noexcept;

  constexpr const Ipv6Addr& ip() const noexcept { return ip_; }
  constexpr u16 port() const noexcept { return port_; }
  constexpr u32 flowinfo() const noexcept { return flowinfo_; }
  constexpr u32 scope_id() const noexcept { return scope_id_; }
  constexpr void set_ip(Ipv6Addr ip) noexcept { ip_ = ip; }
  constexpr void set_port(u16 port) noexcept { port_ = port; }
  constexpr void set_flowinfo(u32 flowinfo) noexcept { flowinfo_ = flowinfo; }
  constexpr void set_scope_id(u32 scope_id) noexcept { scope_id_ = scope_id; }

  friend constexpr bool operator==(const SocketAddrV6&, const SocketAddrV6&) noexcept = default;
  // By address, port, flow information, then scope.
  friend constexpr std::strong_ordering operator<=>(const SocketAddrV6&, const SocketAddrV6&) noexcept = default;

 private:
  Ipv6Addr ip_;
  u16 port_ = 0;
  u32 flowinfo_ = 0;
  u32 scope_id_ = 0;
};

// An IPv4 or an IPv6 socket address; every IPv4 one orders first.
class SocketAddr {
 public:
  constexpr SocketAddr() noexcept : SocketAddr(SocketAddrV4()) {}
  constexpr SocketAddr(SocketAddrV4 v4) noexcept : is_v6_(false), v4_(v4) {}
  constexpr SocketAddr(SocketAddrV6 v6) noexcept : is_v6_(true), v6_(v6) {}
  // An IPv6 address gets flow information and scope 0.
  constexpr SocketAddr(IpAddr ip, u16 port) noexcept : is_v6_(ip.is_ipv6()), v4_() {
    if (is_v6_) v6_ = SocketAddrV6(*ip.v6(), port);
    else v4_ = SocketAddrV4(*ip.v4(), port);
  }

  // The socket address the whole of `text` spells: an IPv4 socket address,
  // else an IPv6 one.
  VORX_API static Result<SocketAddr, AddrParseError> parse_ascii(Slice<const u8> text) noexcept;

  constexpr bool is_ipv4() const noexcept { return !is_v6_; }
  constexpr bool is_ipv6() const noexcept { return is_v6_; }
  constexpr Option<SocketAddrV4> v4() const noexcept {
    if (is_v6_) return None;
    return Some(v4_);
  }
  constexpr Option<SocketAddrV6> v6() const noexcept {
    if (!is_v6_) return None;
    return Some(v6_);
  }

  constexpr IpAddr ip() const noexcept { return is_v6_ ? IpAddr(v6_.ip()) : IpAddr(v4_.ip()); }
  constexpr u16 port() const noexcept { return is_v6_ ? v6_.port() : v4_.port(); }
  constexpr void set_port(u16 port) noexcept {
    if (is_v6_) v6_.set_port(port);
    else v4_.set_port(port);
  }
  // Replaces the address, keeping the port (and, within IPv6, the flow
  // information and scope; a change of family starts them at 0).
  constexpr void set_ip(IpAddr ip) noexcept {
    if (is_v6_ && ip.is_ipv6()) v6_.set_ip(*ip.v6());
    else if (!is_v6_ && ip.is_ipv4()) v4_.set_ip(*ip.v4());
    else *this = SocketAddr(ip, port());
  }

  friend constexpr bool operator==(const SocketAddr& a, const SocketAddr& b) noexcept {
    if (a.is_v6_ != b.is_v6_) return false;
    return a.is_v6_ ? a.v6_ == b.v6_ : a.v4_ == b.v4_;
  }
  friend constexpr std::strong_ordering operator<=>(const SocketAddr& a, const SocketAddr& b) noexcept {
    if (a.is_v6_ != b.is_v6_) return a.is_v6_ ? std::strong_ordering::greater : std::strong_ordering::less;
    return a.is_v6_ ? a.v6_ <=> b.v6_ : a.v4_ <=> b.v4_;
  }

 private:
  bool is_v6_;
  union {
    SocketAddrV4 v4_;
    SocketAddrV6 v6_;
  };
};

}  // namespace vorx::core::net

// Hashes consistent with ==.
template <>
struct std::hash<vorx::core::net::SocketAddrV4> {
  std::size_t operator()(const vorx::core::net::SocketAddrV4& v) const noexcept {
    return std::hash<vorx::u64>()(vorx::u64(v.ip().to_bits()) << 16 | v.port());
  }
};
template <>
struct std::hash<vorx::core::net::SocketAddrV6> {
  std::size_t operator()(const vorx::core::net::SocketAddrV6& v) const noexcept {
    const std::size_t ip = std::hash<vorx::core::net::Ipv6Addr>()(v.ip());
    const vorx::u64 rest = vorx::u64(v.port()) << 48 ^ vorx::u64(v.flowinfo()) << 20 ^ v.scope_id();
    return ip ^ (std::hash<vorx::u64>()(rest) + 0x9e3779b97f4a7c15ull + (ip << 6) + (ip >> 2));
  }
};
template <>
struct std::hash<vorx::core::net::SocketAddr> {
  std::size_t operator()(const vorx::core::net::SocketAddr& v) const noexcept {
    return v.is_ipv4() ? std::hash<vorx::core::net::SocketAddrV4>()(*v.v4())
                       : ~std::hash<vorx::core::net::SocketAddrV6>()(*v.v6());
  }
};
