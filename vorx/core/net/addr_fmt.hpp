// Display and Debug (the same text) of the address types.
//
//   Ipv4Addr      "127.0.0.1"
//   Ipv6Addr      "2001:db8::1": lower-case groups without leading zeros,
//                 the longest run of two or more zero groups (the first of
//                 equal runs) written "::"; an IPv4-mapped address as
//                 "::ffff:a.b.c.d" (no other form uses dotted text)
//   SocketAddrV4  "127.0.0.1:80"
//   SocketAddrV6  "[::1]:80", "[fe80::1%2]:80" with a scope; the flow
//                 information is never shown
//
// A width or precision pads the whole text, as for any text.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/net/ip_addr.hpp"
#include "vorx/core/net/socket_addr.hpp"

namespace vorx::core::net {
VORX_API fmt::Result fmt_ipv4(const Ipv4Addr& ip, fmt::Formatter& f);
VORX_API fmt::Result fmt_ipv6(const Ipv6Addr& ip, fmt::Formatter& f);
VORX_API fmt::Result fmt_socket_v4(const SocketAddrV4& addr, fmt::Formatter& f);
VORX_API fmt::Result fmt_socket_v6(const SocketAddrV6& addr, fmt::Formatter& f);

// The longest texts, which the padded forms render into first.
inline constexpr usize IPV4_TEXT_MAX = 15;         // 255.255.255.255
inline constexpr usize IPV6_TEXT_MAX = 39;         // eight groups of four digits
inline constexpr usize SOCKET_V4_TEXT_MAX = 21;     // 255.255.255.255:65535
inline constexpr usize SOCKET_V6_TEXT_MAX = 58;     // [ipv6%4294967295]:65535
}  // namespace vorx::core::net

namespace vorx::core::fmt {

#define VORX_NET_FORMAT(Type, fn)                                                          \
  template <>                                                                              \
  struct Display<net::Type> {                                                              \
    static Result fmt(const net::Type& v, Formatter& f) { return net::fn(v, f); }          \
  };                                                                                       \
  template <>                                                                              \
  struct Debug<net::Type> {                                                                \
    static Result fmt(const net::Type& v, Formatter& f) { return net::fn(v, f); }          \
  };
VORX_NET_FORMAT(Ipv4Addr, fmt_ipv4)
VORX_NET_FORMAT(Ipv6Addr, fmt_ipv6)
VORX_NET_FORMAT(SocketAddrV4, fmt_socket_v4)
VORX_NET_FORMAT(SocketAddrV6, fmt_socket_v6)
#undef VORX_NET_FORMAT

template <>
struct Display<net::IpAddr> {
  static Result fmt(const net::IpAddr& v, Formatter& f) {
    return v.is_ipv4() ? net::fmt_ipv4(*v.v4(), f) : net::fmt_ipv6(*v.v6(), f);
  }
};
template <>
struct Debug<net::IpAddr> : Display<net::IpAddr> {};
template <>
struct Display<net::SocketAddr> {
  static Result fmt(const net::SocketAddr& v, Formatter& f) {
    return v.is_ipv4() ? net::fmt_socket_v4(*v.v4(), f) : net::fmt_socket_v6(*v.v6(), f);
  }
};
template <>
struct Debug<net::SocketAddr> : Display<net::SocketAddr> {};

}  // namespace vorx::core::fmt
