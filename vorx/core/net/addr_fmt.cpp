/*
 * Turns IPv4, IPv6 and socket addresses into text, and gives the parse error its message and debug
 * form. The put_ functions append at a raw pointer and return the new end, so the socket renderers
 * can chain an address, separators and a decimal port. They do not check for room: render supplies
 * an array whose size N the fmt_ functions take from the _TEXT_MAX constants, then hands the
 * finished text to the formatter.
 */
#include "vorx/core/net/addr_fmt.hpp"

#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/net/display_buffer.hpp"

namespace vorx::core::net {

namespace {

// Each renderer writes its text at `out` and returns the end; the caller's
// buffer holds the type's longest text.
char* put_decimal(char* out, u32 v) noexcept {
  // Ten digits hold the largest u32, 4294967295. They come out lowest first and are copied back in
  // reverse.
  char digits[10];
  int n = 0;
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* put_ipv4(char* out, const std::array<u8, 4>& o) noexcept {
  for (int i = 0; i < 4; ++i) {
    if (i > 0) *out++ = '.';
    const unsigned v = o[i];
    if (v >= 100) *out++ = char('0' + v / 100);
    // Tests the whole value, not the digit, so an inner zero is kept: 105 gives '1', '0', '5'.
    if (v >= 10) *out++ = char('0' + v / 10 % 10);
    *out++ = char('0' + v % 10);
  }
  return out;
}

char* put_hex_group(char* out, u16 v) noexcept {
  constexpr char DIGITS[] = "0123456789abcdef";
  // Skips leading zero digits but stops at the last one: 0x0db8 gives "db8" and 0 gives "0".
  int shift = 12;
  while (shift > 0 && (v >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) *out++ = DIGITS[(v >> shift) & 0xF];
  return out;
}

char* put_ipv6(char* out, const Ipv6Addr& ip) noexcept {
  if (Option<Ipv4Addr> mapped = ip.to_ipv4_mapped(); mapped.is_some()) {
    for (char c : {':', ':', 'f', 'f', 'f', 'f', ':'}) *out++ = c;
    return put_ipv4(out, mapped->octets());
  }
  const std::array<u16, 8> g = ip.segments();
  // The longest run of zero groups; the first of equal runs wins.
  int best_start = -1, best_len = 0;
  for (int i = 0; i < 8;) {
    if (g[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && g[j] == 0) ++j;
    if (j - i > best_len) best_start = i, best_len = j - i;
    i = j;
  }
  // A lone zero group is written as "0". With best_start at -1, the separator test below still
  // holds for every i above 0.
  if (best_len < 2) best_start = -1;
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      *out++ = ':';
      *out++ = ':';
      // Together with the loop's ++i this lands on the first group after the run. For 2001:db8::1
      // the run is groups 2 to 6, so i goes to 7, which gets no extra ':' because "::" already
      // ends in one.
      i += best_len - 1;
      continue;
    }
    if (i > 0 && i != best_start + best_len) *out++ = ':';
    out = put_hex_group(out, g[i]);
  }
  return out;
}

char* put_socket_v4(char* out, const SocketAddrV4& a) noexcept {
  out = put_ipv4(out, a.ip().octets());
  *out++ = ':';
  return put_decimal(out, a.port());
}

char* put_socket_v6(char* out, const SocketAddrV6& a) noexcept {
  *out++ = '[';
  out = put_ipv6(out, a.ip());
  if (a.scope_id() != 0) {
    *out++ = '%';
    out = put_decimal(out, a.scope_id());
  }
  *out++ = ']';
  *out++ = ':';
  return put_decimal(out, a.port());
}

// Unpadded, the text goes to the sink in one write; padded, it goes through
// a buffer of the type's longest length into pad().
template <usize N, class T, char* (*Put)(char*, const T&)>
fmt::Result render(const T& value, fmt::Formatter& f) {
  char text[N];
  const Str s(text, usize(Put(text, value) - text));
  const u32 sized = fmt::flags::WIDTH_GIVEN | fmt::flags::PRECISION_GIVEN;
  if ((f.options().flags & sized) == 0) return f.write_str(s);
  DisplayBuffer<N> buf;
  // Cannot fail, since the text was rendered into an array of the same N.
  buf.write_str(s).unwrap();
  return f.pad(buf.as_str());
}

// Adapts put_ipv4, which takes octets, to the signature render expects.
char* put_ipv4_addr(char* out, const Ipv4Addr& ip) noexcept { return put_ipv4(out, ip.octets()); }

}  // namespace

fmt::Result fmt_ipv4(const Ipv4Addr& ip, fmt::Formatter& f) {
  return render<IPV4_TEXT_MAX, Ipv4Addr, put_ipv4_addr>(ip, f);
}
fmt::Result fmt_ipv6(const Ipv6Addr& ip, fmt::Formatter& f) { return render<IPV6_TEXT_MAX, Ipv6Addr, put_ipv6>(ip, f); }
fmt::Result fmt_socket_v4(const SocketAddrV4& a, fmt::Formatter& f) {
  return render<SOCKET_V4_TEXT_MAX, SocketAddrV4, put_socket_v4>(a, f);
}
fmt::Result fmt_socket_v6(const SocketAddrV6& a, fmt::Formatter& f) {
  return render<SOCKET_V6_TEXT_MAX, SocketAddrV6, put_socket_v6>(a, f);
}

Str AddrParseError::message() const noexcept {
  switch (kind_) {
    case AddrKind::Ip: return "invalid IP address syntax";
    case AddrKind::Ipv4: return "invalid IPv4 address syntax";
    case AddrKind::Ipv6: return "invalid IPv6 address syntax";
    case AddrKind::Socket: return "invalid socket address syntax";
    case AddrKind::SocketV4: return "invalid IPv4 socket address syntax";
    case AddrKind::SocketV6: return "invalid IPv6 socket address syntax";
  }
  __builtin_unreachable();
}

fmt::Result AddrParseError::fmt(fmt::Formatter& f) const { return f.pad(message()); }

fmt::Result AddrParseError::fmt_debug(fmt::Formatter& f) const {
  // Indexed by the numeric value of AddrKind, so the order must match the enumerators.
  static constexpr const char* NAMES[] = {"Ip", "Ipv4", "Ipv6", "Socket", "SocketV4", "SocketV6"};
  VORX_TRY(f.write_str("AddrParseError("));
  VORX_TRY(f.write_str(Str(NAMES[u8(kind_)])));
  return f.write_str(")");
}

}  // namespace vorx::core::net
