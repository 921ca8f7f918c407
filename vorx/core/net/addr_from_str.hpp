// vorx::parse<T>(text) for the address types: the same as T::parse_ascii on
// the text's bytes.
#pragma once

#include "vorx/core/net/ip_addr.hpp"
#include "vorx/core/net/socket_addr.hpp"
#include "vorx/core/str/from_str.hpp"

namespace vorx::core::net::internal {
// Shared base of the specialisations below, which differ only in the address type. T needs a
// static parse_ascii that takes a byte slice.
template <class T>
struct AddrFromStr {
  using Err = AddrParseError;
  static Result<T, AddrParseError> from_str(Str text) noexcept {
    return T::parse_ascii(Slice<const u8>(text.bytes(), text.size()));
  }
};
}  // namespace vorx::core::net::internal

namespace vorx::core::str {
template <>
struct FromStr<net::Ipv4Addr> : net::internal::AddrFromStr<net::Ipv4Addr> {};
template <>
struct FromStr<net::Ipv6Addr> : net::internal::AddrFromStr<net::Ipv6Addr> {};
// Takes either family, trying IPv4 first; a failure reports AddrKind::Ip, not the family that was
// tried.
template <>
struct FromStr<net::IpAddr> : net::internal::AddrFromStr<net::IpAddr> {};
template <>
struct FromStr<net::SocketAddrV4> : net::internal::AddrFromStr<net::SocketAddrV4> {};
template <>
struct FromStr<net::SocketAddrV6> : net::internal::AddrFromStr<net::SocketAddrV6> {};
template <>
struct FromStr<net::SocketAddr> : net::internal::AddrFromStr<net::SocketAddr> {};
}  // namespace vorx::core::str
