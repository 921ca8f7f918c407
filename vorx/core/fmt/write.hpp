// Write: the text-sink interface that formatting writes into.
//
// A sink is any object with a member
//
//   vorx::core::fmt::Result write_str(vorx::Str text);
//
// and, optionally, `write_char(char32)` and `write_fmt(const Arguments&)` when
// it can do better than the defaults (encode as UTF-8 and call write_str;
// render with core::fmt::write). The default write_char encodes a char32 that
// is not a Unicode scalar value as U+FFFD (see core/str/utf8.hpp). The engine reaches a sink through `Write`, a
// borrowed reference made of the object's address and an operation table in
// the library's type-erased layout (release, size, alignment, then write_str,
// write_char, write_fmt), so separately compiled code can pass sinks to each
// other:
//
//   struct Counter {
//     usize bytes = 0;
//     vorx::core::fmt::Result write_str(vorx::Str s) { bytes += s.size(); return vorx::Ok(); }
//   };
//   Counter c;
//   vorx::write<"{} items">(c, 42);   // any sink object, or a Write
//
// A sink that fails returns `Error`; the render stops at once and passes it on.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/fmt/traits.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/core/str/utf8.hpp"

namespace vorx::core::fmt {

// Renders `args` into `out`; returns the first error of the sink or of a
// formatting function. (Defined by the engine; declared here for the default
// write_fmt of every sink.)
struct Write;
VORX_API Result write(Write out, const Arguments& args);

// The operation table of a sink, in its binary order.
struct WriteTable {
  DynHeader header;
  Result (*write_str)(void* self, Str text);
  Result (*write_char)(void* self, char32 c);
  Result (*write_fmt)(void* self, const Arguments& args);
};

// What a type needs to be a sink.
template <class T>
concept Sink = requires(T& s, Str text) {
  { s.write_str(text) } -> std::same_as<Result>;
};

// A sink that can also lend its tail for writing in place: `reserve_tail(n)`
// returns room for n bytes, `commit_tail(k)` adds the k bytes written there,
// and `tail_room()` tells how many bytes the tail has without reserving.
// The C++ front end formats plain integers straight into such a sink.
template <class T>
concept DirectSink = Sink<T> && requires(T& s, const T& cs, usize n) {
  { s.reserve_tail(n) } -> std::same_as<char*>;
  s.commit_tail(n);
  { cs.tail_room() } -> std::same_as<usize>;
};

namespace internal {
template <class T>
Result sink_write_str(void* self, Str text) {
  return static_cast<T*>(self)->write_str(text);
}
template <class T>
Result sink_write_char(void* self, char32 c) {
  if constexpr (requires(T& s) { { s.write_char(c) } -> std::same_as<Result>; }) {
    return static_cast<T*>(self)->write_char(c);
  } else {
    char buf[str::utf8::MAX_LEN];
    return static_cast<T*>(self)->write_str(Str(buf, str::utf8::encode(c, buf)));
  }
}
template <class T>
Result sink_write_fmt(void* self, const Arguments& args);
}  // namespace internal

// The table of a sink type T.
template <class T>
inline constexpr WriteTable write_table_for{dyn_header<T>(), &internal::sink_write_str<T>,
                                            &internal::sink_write_char<T>,
                                            &internal::sink_write_fmt<T>};

// A borrowed sink: the object and its table. Cheap to copy.
struct Write {
  void* data;
  const WriteTable* table;

  template <Sink T>
  static Write of(T& sink) noexcept {
    return Write{&sink, &write_table_for<T>};
  }

  Result write_str(Str text) const { return table->write_str(data, text); }
  Result write_char(char32 c) const { return table->write_char(data, c); }
  Result write_fmt(const Arguments& args) const { return table->write_fmt(data, args); }
};

namespace internal {
template <class T>
Result sink_write_fmt(void* self, const Arguments& args) {
  if constexpr (requires(T& s) { { s.write_fmt(args) } -> std::same_as<Result>; }) {
    return static_cast<T*>(self)->write_fmt(args);
  } else {
    return fmt::write(Write{self, &write_table_for<T>}, args);
  }
}
}  // namespace internal

// The Write of anything that can be written into: a Write itself, a sink
// object, or a Formatter (which forwards to its own sink).
template <class T>
Write as_write(T& out) noexcept {
  if constexpr (std::is_same_v<std::remove_const_t<T>, Write>) return out;
  else return Write::of(out);
}

}  // namespace vorx::core::fmt
