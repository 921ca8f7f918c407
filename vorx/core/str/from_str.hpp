// Reading values from text: one entry point, vorx::parse<T>(text), for every
// type that can be read (numbers, network addresses, ...).
//
//   vorx::Result<u16, vorx::core::num::ParseIntError> port = vorx::parse<u16>("8080");
//   auto ip = vorx::parse<vorx::net::Ipv4Addr>("127.0.0.1");
//
// A type becomes parseable by specialising FromStr:
//
//   template <> struct vorx::core::str::FromStr<Celsius> {
//     using Err = ParseCelsiusError;
//     static vorx::core::Result<Celsius, Err> from_str(vorx::core::Str text);
//   };
#pragma once

#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::str {

// How a T is read from text; specialised by each parseable type.
template <class T>
struct FromStr;

template <class T>
concept Parseable = requires(Str text) {
  typename FromStr<T>::Err;
  { FromStr<T>::from_str(text) } -> std::same_as<Result<T, typename FromStr<T>::Err>>;
};

// The T that `text` spells, or why it spells none.
template <class T>
  requires Parseable<T>
inline Result<T, typename FromStr<T>::Err> parse(Str text) {
  return FromStr<T>::from_str(text);
}

}  // namespace vorx::core::str

namespace vorx {
using core::str::FromStr;
using core::str::parse;
}  // namespace vorx
