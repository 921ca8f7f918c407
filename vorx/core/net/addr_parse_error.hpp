// AddrParseError: why a text is not an address of the type asked for. It
// names only the type being parsed, never a more specific reason, and its
// Display is the message below, padded as text.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::net {

// What was being parsed.
enum class AddrKind : u8 {
  Ip = 0,        // "invalid IP address syntax"
  Ipv4 = 1,      // "invalid IPv4 address syntax"
  Ipv6 = 2,      // "invalid IPv6 address syntax"
  Socket = 3,    // "invalid socket address syntax"
  SocketV4 = 4,  // "invalid IPv4 socket address syntax"
  SocketV6 = 5,  // "invalid IPv6 socket address syntax"
};

class AddrParseError {
 public:
  constexpr explicit AddrParseError(AddrKind kind) noexcept : kind_(kind) {}
  constexpr AddrKind kind() const noexcept { return kind_; }
  VORX_API Str message() const noexcept;

  VORX_API fmt::Result fmt(fmt::Formatter& f) const;
  // "AddrParseError(Ipv4)".
  VORX_API fmt::Result fmt_debug(fmt::Formatter& f) const;

  friend constexpr bool operator==(const AddrParseError&, const AddrParseError&) noexcept = default;

 private:
  AddrKind kind_;
};

}  // namespace vorx::core::net
