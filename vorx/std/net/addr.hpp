// The address types as programs name them: vorx::net::Ipv4Addr, Ipv6Addr,
// IpAddr, SocketAddrV4, SocketAddrV6, SocketAddr and AddrParseError, with
// parsing through vorx::parse<T>, Display and Debug, std::hash, and
// conversion to and from the C library's socket address structures.
//
//   auto addr = vorx::parse<vorx::net::SocketAddr>("127.0.0.1:8080").unwrap();
//   sockaddr_in raw = vorx::net::to_sockaddr_in(*addr.v4());
#pragma once

#include <netinet/in.h>
#include <string.h>

#include "vorx/core/net/addr_fmt.hpp"
#include "vorx/core/net/addr_from_str.hpp"
#include "vorx/core/net/ip_addr.hpp"
#include "vorx/core/net/socket_addr.hpp"

namespace vorx::net {

using core::net::AddrKind;
using core::net::AddrParseError;
using core::net::IpAddr;
using core::net::Ipv4Addr;
using core::net::Ipv6Addr;
using core::net::Ipv6MulticastScope;
using core::net::SocketAddr;
using core::net::SocketAddrV4;
using core::net::SocketAddrV6;

inline in_addr to_in_addr(const Ipv4Addr& ip) noexcept {
  in_addr out;
  const auto o = ip.octets();
  memcpy(&out.s_addr, o.data(), 4);
  return out;
}
inline Ipv4Addr from_in_addr(const in_addr& in) noexcept {
  std::array<u8, 4> o;
  memcpy(o.data(), &in.s_addr, 4);
  return Ipv4Addr(o);
}
inline in6_addr to_in6_addr(const Ipv6Addr& ip) noexcept {
  in6_addr out;
  const auto o = ip.octets();
  memcpy(out.s6_addr, o.data(), 16);
  return out;
}
inline Ipv6Addr from_in6_addr(const in6_addr& in) noexcept {
  std::array<u8, 16> o;
  memcpy(o.data(), in.s6_addr, 16);
  return Ipv6Addr(o);
}

// AF_INET, the address, the port in network order; the rest zero.
inline sockaddr_in to_sockaddr_in(const SocketAddrV4& a) noexcept {
  sockaddr_in out;
  memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(a.port());
  out.sin_addr = to_in_addr(a.ip());
  return out;
}
inline SocketAddrV4 from_sockaddr_in(const sockaddr_in& in) noexcept {
  return SocketAddrV4(from_in_addr(in.sin_addr), ntohs(in.sin_port));
}
// AF_INET6 with the flow information and scope carried over.
inline sockaddr_in6 to_sockaddr_in6(const SocketAddrV6& a) noexcept {
  sockaddr_in6 out;
  memset(&out, 0, sizeof out);
  out.sin6_family = AF_INET6;
  out.sin6_port = htons(a.port());
  out.sin6_flowinfo = a.flowinfo();
  out.sin6_addr = to_in6_addr(a.ip());
  out.sin6_scope_id = a.scope_id();
  return out;
}
inline SocketAddrV6 from_sockaddr_in6(const sockaddr_in6& in) noexcept {
  return SocketAddrV6(from_in6_addr(in.sin6_addr), ntohs(in.sin6_port), in.sin6_flowinfo, in.sin6_scope_id);
}

}  // namespace vorx::net
