// What the socket address structures hold beyond the address bytes: the
// family numbers and the byte order of ports, by the kernel's definitions,
// for code that fills those structures without the C library's headers
// (sockaddr.cpp checks the numbers and sizes against them).
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::sys::io {

inline constexpr u16 INET_FAMILY = 2;    // AF_INET
inline constexpr u16 INET6_FAMILY = 10;  // AF_INET6

// The sizes of in_addr, in6_addr, sockaddr_in and sockaddr_in6.
inline constexpr usize IN_ADDR_SIZE = 4;
inline constexpr usize IN6_ADDR_SIZE = 16;
inline constexpr usize SOCKADDR_IN_SIZE = 16;
inline constexpr usize SOCKADDR_IN6_SIZE = 28;

// A port or other 16-bit field between host and network (big-endian) order;
// the same operation both ways.
constexpr u16 network_order(u16 value) noexcept {
  if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) return __builtin_bswap16(value);
  return value;
}

}  // namespace vorx::sys::io
