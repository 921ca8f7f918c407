// Address parsing on arbitrary bytes: every entry point either accepts the
// whole text or refuses it with its own kind, never reads past the input,
// and every accepted address prints as a text that parses back to it.
#include <string>

#include "fuzz/support/fuzz_input.hpp"
#include "vorx/std/net/addr.hpp"

namespace {

using vorx::fuzz::check;
using vorx::fuzz::StringSink;
namespace fmt = vorx::core::fmt;
namespace net = vorx::core::net;

template <class T>
std::string display(const T& v) {
  StringSink sink;
  fmt::Formatter f(fmt::Write::of(sink));
  check(fmt::Display<T>::fmt(v, f).is_ok(), "an address failed to print");
  return sink.text;
}

template <class T>
void round_trip(const unsigned char* data, size_t size, net::AddrKind kind) {
  auto r = T::parse_ascii(vorx::core::Slice<const vorx::u8>(data, size));
  if (r.is_err()) {
    check(r.error().kind() == kind, "a refusal of another kind");
    return;
  }
  const std::string text = display(*r);
  auto again = T::parse_ascii(vorx::core::Slice<const vorx::u8>(reinterpret_cast<const vorx::u8*>(text.data()), text.size()));
  check(again.is_ok() && *again == *r, "an address that does not read back", text);
  // Padded output goes through the fixed buffers; it must hold the text.
  StringSink padded;
  fmt::FormattingOptions o;
  o.width_opt(vorx::core::Some<vorx::u16>(70));
  fmt::Formatter f(fmt::Write::of(padded), o);
  check(fmt::Display<T>::fmt(*r, f).is_ok(), "a padded address failed to print");
  check(padded.text.starts_with(text), "padding changed the text", padded.text, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  round_trip<net::Ipv4Addr>(data, size, net::AddrKind::Ipv4);
  round_trip<net::Ipv6Addr>(data, size, net::AddrKind::Ipv6);
  round_trip<net::IpAddr>(data, size, net::AddrKind::Ip);
  round_trip<net::SocketAddrV4>(data, size, net::AddrKind::SocketV4);
  round_trip<net::SocketAddrV6>(data, size, net::AddrKind::SocketV6);
  round_trip<net::SocketAddr>(data, size, net::AddrKind::Socket);
  return 0;
}
