// Debug builders: structured Debug output in the library's standard shapes.
//
//   f.debug_struct("Point").field("x", x).field("y", y).finish();  // Point { x: 1, y: 2 }
//   f.debug_tuple("Some").field(v).finish();                       // Some(3)
//   f.debug_list().entries(vec).finish();                          // [1, 2, 3]
//   f.debug_set().entry(a).entry(b).finish();                      // {1, 2}
//   f.debug_map().entry(k, v).finish();                            // {"a": 1}
//
// With "{:#?}" the same calls give the pretty, indented form, one item per
// line with a trailing comma; nested values gain four spaces per level.
// `finish_non_exhaustive` ends with "..". The first failing write is kept:
// later calls write nothing and `finish` returns the error.
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/panicking/location.hpp"

namespace vorx::core::fmt {

namespace internal {
// Adapts a callable `Result(Formatter&)` to a DebugValue.
template <class F>
Result call_fmt_fn(const void* fn, Formatter& f) {
  return (*static_cast<const F*>(fn))(f);
}
template <class F>
DebugValue debug_value_from_fn(const F& fn) noexcept {
  return DebugValue{&fn, &call_fmt_fn<F>};
}
}  // namespace internal

// PadAdapter: a sink that indents every line it passes on by four spaces.
// `on_newline` is the line state (true at the start of a line); it may be
// shared by several adapters in turn, as DebugMap does for key and value.
class PadAdapter {
 public:
  PadAdapter(Write out, bool* on_newline) noexcept : out_(out), on_newline_(on_newline) {}

  VORX_API Result write_str(Str text);
  VORX_API Result write_char(char32 c);

 private:
  Write out_;
  bool* on_newline_;
};

class DebugStruct {
 public:
  // Adds a field `name: value`.
  template <class T>
  DebugStruct& field(Str name, const T& value) {
    return field_value(name, DebugValue::of(value));
  }
  // Adds a field whose value is written by `fn(Formatter&)`.
  template <class F>
  DebugStruct& field_with(Str name, const F& fn) {
    return field_value(name, internal::debug_value_from_fn(fn));
  }
  VORX_API DebugStruct& field_value(Str name, DebugValue value);
  VORX_API Result finish();
  VORX_API Result finish_non_exhaustive();

 private:
  friend class Formatter;
  DebugStruct(Formatter* f, bool failed) noexcept : fmt_(f), failed_(failed) {}
  bool is_pretty() const noexcept;

  Formatter* fmt_;
  bool failed_;
  bool has_fields_ = false;
};

class DebugTuple {
 public:
  template <class T>
  DebugTuple& field(const T& value) {
    return field_value(DebugValue::of(value));
  }
  template <class F>
  DebugTuple& field_with(const F& fn) {
    return field_value(internal::debug_value_from_fn(fn));
  }
  VORX_API DebugTuple& field_value(DebugValue value);
  VORX_API Result finish();
  VORX_API Result finish_non_exhaustive();

 private:
  friend class Formatter;
  DebugTuple(Formatter* f, bool failed, bool empty_name) noexcept
      : fmt_(f), failed_(failed), empty_name_(empty_name) {}

  usize fields_ = 0;
  Formatter* fmt_;
  bool failed_;
  bool empty_name_;
};

namespace internal {
template <class Builder>
class DebugEntries;
}

// The part that lists and sets share.
class DebugInner {
 public:
  VORX_API void entry(DebugValue value);
  VORX_API void finish_non_exhaustive(Str close);
  Formatter* fmt() const noexcept { return fmt_; }
  bool failed() const noexcept { return failed_; }
  void record(bool failed) noexcept { failed_ = failed_ || failed; }

 private:
  template <class Builder>
  friend class internal::DebugEntries;
  DebugInner(Formatter* f, bool failed) noexcept : fmt_(f), failed_(failed) {}

  Formatter* fmt_;
  bool failed_;
  bool has_fields_ = false;
};

namespace internal {
// The entry operations of DebugList and DebugSet, which differ only in how
// they close; each returns the builder itself for chaining.
template <class Builder>
class DebugEntries {
 public:
  template <class T>
  Builder& entry(const T& value) {
    inner_.entry(DebugValue::of(value));
    return self();
  }
  template <class F>
  Builder& entry_with(const F& fn) {
    inner_.entry(debug_value_from_fn(fn));
    return self();
  }
  // Adds every element of a range.
  template <class Range>
  Builder& entries(const Range& range) {
    for (const auto& item : range) entry(item);
    return self();
  }
  Builder& entry_value(DebugValue value) {
    inner_.entry(value);
    return self();
  }

 protected:
  DebugEntries(Formatter* f, bool failed) noexcept : inner_(f, failed) {}
  DebugInner inner_;

 private:
  Builder& self() noexcept { return static_cast<Builder&>(*this); }
};
}  // namespace internal

class DebugList : public internal::DebugEntries<DebugList> {
 public:
  VORX_API Result finish();
  VORX_API Result finish_non_exhaustive();

 private:
  friend class Formatter;
  DebugList(Formatter* f, bool failed) noexcept : DebugEntries(f, failed) {}
};

class DebugSet : public internal::DebugEntries<DebugSet> {
 public:
  VORX_API Result finish();
  VORX_API Result finish_non_exhaustive();

 private:
  friend class Formatter;
  DebugSet(Formatter* f, bool failed) noexcept : DebugEntries(f, failed) {}
};

// A map: `key` then `value` (or `entry` for both). Beginning a key while one
// is waiting, a value without a key, and finishing with a key waiting are
// misuse and panic.
class DebugMap {
 public:
  template <class K, class V>
  DebugMap& entry(const K& k, const V& v, const panicking::Location& loc = panicking::Location::caller()) {
    key_value(DebugValue::of(k), loc);
    return value_value(DebugValue::of(v), loc);
  }
  template <class K>
  DebugMap& key(const K& k, const panicking::Location& loc = panicking::Location::caller()) {
    return key_value(DebugValue::of(k), loc);
  }
  template <class V>
  DebugMap& value(const V& v, const panicking::Location& loc = panicking::Location::caller()) {
    return value_value(DebugValue::of(v), loc);
  }
  // Adds every (key, value) pair of a range whose elements have `first` and
  // `second`, or `key` and `value` members.
  template <class Range>
  DebugMap& entries(const Range& range, const panicking::Location& loc = panicking::Location::caller()) {
    for (const auto& item : range) {
      if constexpr (requires { item.first; item.second; }) entry(item.first, item.second, loc);
      else entry(item.key, item.value, loc);
    }
    return *this;
  }
  VORX_API DebugMap& key_value(DebugValue k, const panicking::Location& loc = panicking::Location::caller());
  VORX_API DebugMap& value_value(DebugValue v, const panicking::Location& loc = panicking::Location::caller());
  VORX_API Result finish(const panicking::Location& loc = panicking::Location::caller());
  VORX_API Result finish_non_exhaustive(const panicking::Location& loc = panicking::Location::caller());

 private:
  friend class Formatter;
  DebugMap(Formatter* f, bool failed) noexcept : fmt_(f), failed_(failed) {}

  Formatter* fmt_;
  bool failed_;
  bool has_fields_ = false;
  bool has_key_ = false;
  bool on_newline_ = true;  // the line state of the pretty form's adapter
};

inline DebugStruct Formatter::debug_struct(Str name) {
  return DebugStruct(this, write_str(name).is_err());
}
inline DebugTuple Formatter::debug_tuple(Str name) {
  return DebugTuple(this, write_str(name).is_err(), name.is_empty());
}
inline DebugList Formatter::debug_list() { return DebugList(this, write_str("[").is_err()); }
inline DebugSet Formatter::debug_set() { return DebugSet(this, write_str("{").is_err()); }
inline DebugMap Formatter::debug_map() { return DebugMap(this, write_str("{").is_err()); }

// FromFn: a value whose Display and Debug are a callable `Result(Formatter&)`.
//
//   auto v = from_fn([&](Formatter& f) { return f.write_str("custom"); });
template <class F>
struct FromFn {
  F fn;
  Result fmt(Formatter& f) const { return fn(f); }
  Result fmt_debug(Formatter& f) const { return fn(f); }
};
template <class F>
FromFn<F> from_fn(F fn) {
  return FromFn<F>{std::move(fn)};
}

namespace internal {
[[noreturn]] VORX_API VORX_COLD void debug_once_reused(const panicking::Location& location);
}

// DebugOnce: formats with a callable that may run only once (it may consume
// what it captured); a second use panics with "formatting closure called more
// than once".
template <class F>
class DebugOnce {
 public:
  explicit DebugOnce(F fn, const panicking::Location& loc = panicking::Location::caller())
      : fn_(std::move(fn)), loc_(loc) {}
  Result fmt(Formatter& f) const { return call(f); }
  Result fmt_debug(Formatter& f) const { return call(f); }

 private:
  Result call(Formatter& f) const {
    if (used_) internal::debug_once_reused(loc_);
    used_ = true;
    return fn_(f);
  }
  mutable F fn_;
  panicking::Location loc_;
  mutable bool used_ = false;
};

}  // namespace vorx::core::fmt
