// The address types as programs name them: vorx::net::Ipv4Addr, Ipv6Addr,
// IpAddr, SocketAddrV4, SocketAddrV6, SocketAddr and AddrParseError, with
// parsing through vorx::parse<T>, Display and Debug, std::hash, and
// conversion to and from the C library's socket address structures.
//
//   #include <netinet/in.h>
//   auto addr = vorx::parse<vorx::net::SocketAddr>("127.0.0.1:8080").unwrap();
//   sockaddr_in raw = vorx::net::to_sockaddr_in(*addr.v4());
//
// The structures are the C library's, and a program that converts to or
// from them includes <netinet/in.h> (this header does not, so as to keep
// the system's names out of every program). The conversions are templates
// on their structure only so that they are compiled where it is complete;
// the one structure each of them takes is fixed.
#pragma once

#include <string.h>

#include <type_traits>

#include "vorx/core/net/addr_fmt.hpp"
#include "vorx/core/net/addr_from_str.hpp"
#include "vorx/core/net/ip_addr.hpp"
#include "vorx/core/net/socket_addr.hpp"
#include "vorx/std/sys/io/sockaddr.hpp"

struct in_addr;
struct in6_addr;
struct sockaddr_in;
struct sockaddr_in6;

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

// The address bytes are the whole of in_addr and in6_addr, in network order
// as the octets are.
template <class InAddr = ::in_addr>
inline InAddr to_in_addr(const Ipv4Addr& ip) noexcept {
  static_assert(std::is_same_v<InAddr, ::in_addr> && sizeof(InAddr) == sys::io::IN_ADDR_SIZE);
  InAddr out;
  const auto o = ip.octets();
  memcpy(&out, o.data(), sys::io::IN_ADDR_SIZE);
  return out;
}
template <class InAddr = ::in_addr>
inline Ipv4Addr from_in_addr(const std::type_identity_t<InAddr>& in) noexcept {
  static_assert(std::is_same_v<InAddr, ::in_addr> && sizeof(InAddr) == sys::io::IN_ADDR_SIZE);
  std::array<u8, 4> o;
  memcpy(o.data(), &in, sys::io::IN_ADDR_SIZE);
  return Ipv4Addr(o);
}
template <class In6Addr = ::in6_addr>
inline In6Addr to_in6_addr(const Ipv6Addr& ip) noexcept {
  static_assert(std::is_same_v<In6Addr, ::in6_addr> && sizeof(In6Addr) == sys::io::IN6_ADDR_SIZE);
  In6Addr out;
  const auto o = ip.octets();
  memcpy(&out, o.data(), sys::io::IN6_ADDR_SIZE);
  return out;
}
template <class In6Addr = ::in6_addr>
inline Ipv6Addr from_in6_addr(const std::type_identity_t<In6Addr>& in) noexcept {
  static_assert(std::is_same_v<In6Addr, ::in6_addr> && sizeof(In6Addr) == sys::io::IN6_ADDR_SIZE);
  std::array<u8, 16> o;
  memcpy(o.data(), &in, sys::io::IN6_ADDR_SIZE);
  return Ipv6Addr(o);
}

// AF_INET, the address, the port in network order; the rest zero.
template <class SockaddrIn = ::sockaddr_in>
inline SockaddrIn to_sockaddr_in(const SocketAddrV4& a) noexcept {
  static_assert(std::is_same_v<SockaddrIn, ::sockaddr_in>);
  SockaddrIn out;
  memset(&out, 0, sizeof out);
  out.sin_family = sys::io::INET_FAMILY;
  out.sin_port = sys::io::network_order(a.port());
  out.sin_addr = to_in_addr<decltype(out.sin_addr)>(a.ip());
  return out;
}
template <class SockaddrIn = ::sockaddr_in>
inline SocketAddrV4 from_sockaddr_in(const std::type_identity_t<SockaddrIn>& in) noexcept {
  static_assert(std::is_same_v<SockaddrIn, ::sockaddr_in>);
  return SocketAddrV4(from_in_addr(in.sin_addr), sys::io::network_order(in.sin_port));
}
// AF_INET6 with the flow information and scope carried over.
template <class SockaddrIn6 = ::sockaddr_in6>
inline SockaddrIn6 to_sockaddr_in6(const SocketAddrV6& a) noexcept {
  static_assert(std::is_same_v<SockaddrIn6, ::sockaddr_in6>);
  SockaddrIn6 out;
  memset(&out, 0, sizeof out);
  out.sin6_family = sys::io::INET6_FAMILY;
  out.sin6_port = sys::io::network_order(a.port());
  out.sin6_flowinfo = a.flowinfo();
  out.sin6_addr = to_in6_addr<decltype(out.sin6_addr)>(a.ip());
  out.sin6_scope_id = a.scope_id();
  return out;
}
template <class SockaddrIn6 = ::sockaddr_in6>
inline SocketAddrV6 from_sockaddr_in6(const std::type_identity_t<SockaddrIn6>& in) noexcept {
  static_assert(std::is_same_v<SockaddrIn6, ::sockaddr_in6>);
  return SocketAddrV6(from_in6_addr(in.sin6_addr), sys::io::network_order(in.sin6_port), in.sin6_flowinfo,
                      in.sin6_scope_id);
}

}  // namespace vorx::net
