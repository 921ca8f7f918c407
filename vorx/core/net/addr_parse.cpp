// The address grammar. Every sub-parser is all-or-nothing: on failure it
// leaves the position where it started, so the caller can try another form.
// An entry point succeeds only when it consumed the whole input.
#include "vorx/core/net/ip_addr.hpp"
#include "vorx/core/net/socket_addr.hpp"

namespace vorx::core::net {

namespace {

// The value of each hexadecimal digit, -1 for every other byte.
constexpr std::array<i8, 256> HEX_VALUE = [] {
  std::array<i8, 256> t{};
  for (auto& v : t) v = -1;
  for (int c = 0; c < 10; ++c) t['0' + c] = i8(c);
  for (int c = 0; c < 6; ++c) t['a' + c] = t['A' + c] = i8(10 + c);
  return t;
}();

class Parser {
 public:
  explicit Parser(Slice<const u8> text) noexcept : pos_(text.data()), end_(text.data() + text.size()) {}

  bool at_end() const noexcept { return pos_ == end_; }

  Option<Ipv4Addr> read_ipv4_addr() noexcept {
    const u8* start = pos_;
    u8 octets[4];
    for (int i = 0; i < 4; ++i) {
      if ((i > 0 && !read_given_char('.')) || !read_ipv4_octet(octets[i])) {
        pos_ = start;
        return None;
      }
    }
    return Some(Ipv4Addr(octets[0], octets[1], octets[2], octets[3]));
  }

  Option<Ipv6Addr> read_ipv6_addr() noexcept {
    const u8* start = pos_;
    u16 head[8] = {};
    const usize head_count = read_groups(head, 8);
    if (head_count == 8) return Some(Ipv6Addr(to_array(head)));
    // "::" stands for at least one zero group, so the tail has at most
    // 7 - head groups.
    if (!read_given_char(':') || !read_given_char(':')) {
      pos_ = start;
      return None;
    }
    u16 tail[7] = {};
    const usize tail_count = read_groups(tail, 7 - head_count);
    u16 groups[8] = {};
    for (usize i = 0; i < head_count; ++i) groups[i] = head[i];
    for (usize i = 0; i < tail_count; ++i) groups[8 - tail_count + i] = tail[i];
    return Some(Ipv6Addr(to_array(groups)));
  }

  Option<SocketAddrV4> read_socket_addr_v4() noexcept {
    const u8* start = pos_;
    Option<Ipv4Addr> ip = read_ipv4_addr();
    Option<u16> port = ip.is_some() ? read_port() : None;
    if (port.is_none()) {
      pos_ = start;
      return None;
    }
    return Some(SocketAddrV4(*ip, *port));
  }

  Option<SocketAddrV6> read_socket_addr_v6() noexcept {
    const u8* start = pos_;
    if (read_given_char('[')) {
      if (Option<Ipv6Addr> ip = read_ipv6_addr(); ip.is_some()) {
        u32 scope = 0;
        bool scope_ok = true;
        if (read_given_char('%')) {
          Option<u32> s = read_decimal<u32>();
          scope_ok = s.is_some();
          if (scope_ok) scope = *s;
        }
        if (scope_ok && read_given_char(']')) {
          if (Option<u16> port = read_port(); port.is_some()) return Some(SocketAddrV6(*ip, *port, 0, scope));
        }
      }
    }
    pos_ = start;
    return None;
  }

 private:
  static std::array<u16, 8> to_array(const u16 (&g)[8]) noexcept {
    return {g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]};
  }

  Option<u8> peek() const noexcept {
    if (pos_ == end_) return None;
    return Some(*pos_);
  }

  bool read_given_char(char c) noexcept {
    if (pos_ == end_ || *pos_ != u8(c)) return false;
    ++pos_;
    return true;
  }

  static bool is_digit(u8 c) noexcept { return u8(c - '0') < 10; }
  static int hex_value(u8 c) noexcept { return HEX_VALUE[c]; }

  // One to three decimal digits, no leading zero unless alone, at most 255.
  bool read_ipv4_octet(u8& out) noexcept {
    const u8* p = pos_;
    if (p == end_ || !is_digit(*p)) return false;
    unsigned value = unsigned(*p++ - '0');
    if (value != 0) {
      for (int n = 1; n < 3 && p != end_ && is_digit(*p); ++n) value = value * 10 + unsigned(*p++ - '0');
    }
    // A digit after a leading zero, a fourth digit, or too large a value.
    if ((p != end_ && is_digit(*p)) || value > 255) return false;
    pos_ = p;
    out = u8(value);
    return true;
  }

  // One to four hexadecimal digits; a fifth fails the group.
  bool read_hex_group(u16& out) noexcept {
    const u8* p = pos_;
    unsigned value = 0;
    int digits = 0;
    for (int d; p != end_ && (d = hex_value(*p)) >= 0; ++p) {
      if (++digits > 4) return false;
      value = value << 4 | unsigned(d);
    }
    if (digits == 0) return false;
    pos_ = p;
    out = u16(value);
    return true;
  }

  // Up to `limit` groups, each after a ":" but the first; where two slots
  // remain an IPv4 address may take them, and ends the groups. Stops before
  // a separator that no group follows.
  usize read_groups(u16* groups, usize limit) noexcept {
    for (usize i = 0; i < limit; ++i) {
      const u8* before = pos_;
      if (i > 0 && !read_given_char(':')) return i;
      const u8* group = pos_;
      const bool hex = read_hex_group(groups[i]);
      // An IPv4 address starts as digits and a "." (which no group takes),
      // so it is tried only where a group would be followed by one.
      if (i + 1 < limit && (hex ? peek_is('.') : ipv4_may_start(group))) {
        const u8* after_group = pos_;
        pos_ = group;
        if (Option<Ipv4Addr> v4 = read_ipv4_addr(); v4.is_some()) {
          const auto o = v4->octets();
          groups[i] = u16(o[0] << 8 | o[1]);
          groups[i + 1] = u16(o[2] << 8 | o[3]);
          return i + 2;
        }
        pos_ = after_group;
      }
      if (!hex) {
        pos_ = before;
        return i;
      }
    }
    return limit;
  }

  bool peek_is(char c) const noexcept { return pos_ != end_ && *pos_ == u8(c); }
  // Whether an IPv4 address could start at `p` where no group could (too
  // many digits for one): up to three digits and a ".".
  bool ipv4_may_start(const u8* p) const noexcept {
    const u8* q = p;
    for (int n = 0; n < 3 && q != end_ && is_digit(*q); ++n) ++q;
    return q != p && q != end_ && *q == '.';
  }

  // At least one decimal digit, accumulated in T without overflow.
  template <class T>
  Option<T> read_decimal() noexcept {
    const u8* start = pos_;
    T value = 0;
    for (; pos_ != end_ && is_digit(*pos_); ++pos_) {
      const T d = T(*pos_ - '0');
      if (value > (T(~T(0)) - d) / 10) {
        pos_ = start;
        return None;
      }
      value = T(value * 10 + d);
    }
    if (pos_ == start) return None;
    return Some(value);
  }

  Option<u16> read_port() noexcept {
    const u8* start = pos_;
    if (read_given_char(':')) {
      if (Option<u16> port = read_decimal<u16>(); port.is_some()) return port;
    }
    pos_ = start;
    return None;
  }

  const u8* pos_;
  const u8* end_;
};

// The value when the parser produced one and consumed everything.
template <class T>
Result<T, AddrParseError> whole(Option<T> value, const Parser& p, AddrKind kind) noexcept {
  if (value.is_some() && p.at_end()) return Ok(*value);
  return Err(AddrParseError(kind));
}

}  // namespace

Result<Ipv4Addr, AddrParseError> Ipv4Addr::parse_ascii(Slice<const u8> text) noexcept {
  // The longest address is "255.255.255.255".
  if (text.size() > 15) return Err(AddrParseError(AddrKind::Ipv4));
  Parser p(text);
  return whole(p.read_ipv4_addr(), p, AddrKind::Ipv4);
}

Result<Ipv6Addr, AddrParseError> Ipv6Addr::parse_ascii(Slice<const u8> text) noexcept {
  Parser p(text);
  return whole(p.read_ipv6_addr(), p, AddrKind::Ipv6);
}

Result<IpAddr, AddrParseError> IpAddr::parse_ascii(Slice<const u8> text) noexcept {
  Parser p(text);
  // Text that starts as an IPv4 address is one or nothing.
  if (Option<Ipv4Addr> v4 = p.read_ipv4_addr(); v4.is_some()) {
    if (p.at_end()) return Ok(IpAddr(*v4));
    return Err(AddrParseError(AddrKind::Ip));
  }
  Option<Ipv6Addr> v6 = p.read_ipv6_addr();
  if (v6.is_some() && p.at_end()) return Ok(IpAddr(*v6));
  return Err(AddrParseError(AddrKind::Ip));
}

Result<SocketAddrV4, AddrParseError> SocketAddrV4::parse_ascii(Slice<const u8> text) noexcept {
  Parser p(text);
  return whole(p.read_socket_addr_v4(), p, AddrKind::SocketV4);
}

Result<SocketAddrV6, AddrParseError> SocketAddrV6::parse_ascii(Slice<const u8> text) noexcept {
  Parser p(text);
  return whole(p.read_socket_addr_v6(), p, AddrKind::SocketV6);
}

Result<SocketAddr, AddrParseError> SocketAddr::parse_ascii(Slice<const u8> text) noexcept {
  Parser p(text);
  if (Option<SocketAddrV4> v4 = p.read_socket_addr_v4(); v4.is_some()) {
    if (p.at_end()) return Ok(SocketAddr(*v4));
    return Err(AddrParseError(AddrKind::Socket));
  }
  Option<SocketAddrV6> v6 = p.read_socket_addr_v6();
  if (v6.is_some() && p.at_end()) return Ok(SocketAddr(*v6));
  return Err(AddrParseError(AddrKind::Socket));
}

}  // namespace vorx::core::net
