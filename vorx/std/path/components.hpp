// Component and Components: a path split into its parts.
//
//   for (vorx::path::Component c : vorx::path::Path("/usr//lib/./x/").components())
//     ...                                   // RootDir, Normal("usr"), Normal("lib"), Normal("x")
//   auto it = p.components();
//   while (auto c = it.next_back()) ...     // from the end; next() and next_back() meet
//
// The split is lexical: repeated separators, "." components after the start
// and trailing separators disappear; a leading "." stays as CurDir; ".."
// is kept as ParentDir (it cannot be resolved without the file system).
// There are no prefixes on this platform, so ComponentKind::Prefix is never
// produced.
#pragma once

#include <compare>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/iter/next_cursor.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/std/ffi/os_str.hpp"

namespace vorx::path {

class Path;
using ffi::OsStr;

// In the order components sort by.
enum class ComponentKind : u8 { Prefix, RootDir, CurDir, ParentDir, Normal };

class Component {
 public:
  constexpr Component(ComponentKind kind, OsStr bytes) noexcept : kind_(kind), bytes_(bytes) {}
  static Component root_dir() noexcept { return Component(ComponentKind::RootDir, "/"); }
  static Component cur_dir() noexcept { return Component(ComponentKind::CurDir, "."); }
  static Component parent_dir() noexcept { return Component(ComponentKind::ParentDir, ".."); }
  static Component normal(OsStr name) noexcept { return Component(ComponentKind::Normal, name); }

  constexpr ComponentKind kind() const noexcept { return kind_; }
  // The component's bytes: "/", ".", ".." or the name.
  constexpr OsStr as_os_str() const noexcept { return bytes_; }
  VORX_API Path as_path() const noexcept;

  // The kind first, then the bytes of Normal components.
  friend bool operator==(Component a, Component b) noexcept { return a.kind_ == b.kind_ && a.bytes_ == b.bytes_; }
  friend std::strong_ordering operator<=>(Component a, Component b) noexcept {
    if (a.kind_ != b.kind_) return a.kind_ <=> b.kind_;
    return a.bytes_ <=> b.bytes_;
  }

 private:
  ComponentKind kind_;
  OsStr bytes_;
};

class Components;
// The order of two paths by their components: equal paths compare equal
// even when spelled differently ("a//b/" and "a/b"); fewer components first
// on a common prefix.
VORX_API std::strong_ordering compare_components(Components a, Components b) noexcept;

// The iterator over the components of a path, from both ends.
class Components {
 public:
  // Where each end stands; an end is finished at Done, or when the two
  // ends have passed each other (front > back).
  enum class State : u8 { Prefix = 0, StartDir = 1, Body = 2, Done = 3 };

  explicit Components(OsStr path) noexcept
      : rest_(path),
        has_physical_root_(!path.is_empty() && path.data()[0] == '/'),
        front_(State::StartDir),
        back_(State::Body) {}

  VORX_API Option<Component> next() noexcept;
  VORX_API Option<Component> next_back() noexcept;
  // The path that the components not yet taken span.
  VORX_API Path as_path() const noexcept;

  // Range-for over what remains (forward).
  using Cursor = core::iter::NextCursor<Components>;
  Cursor begin() { return Cursor(*this); }
  core::iter::NextSentinel end() const noexcept { return {}; }

  // Equality and order of the remaining components (see compare_components).
  friend std::strong_ordering compare_components(Components a, Components b) noexcept;
  friend bool operator==(const Components& a, const Components& b) noexcept {
    return compare_components(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const Components& a, const Components& b) noexcept {
    return compare_components(a, b);
  }

 private:
  bool finished() const noexcept { return front_ == State::Done || back_ == State::Done || front_ > back_; }
  bool include_cur_dir() const noexcept;
  usize len_before_body() const noexcept;
  // The bytes to consume from one end and the component they hold (None
  // for an empty piece or ".").
  struct Step {
    usize size;
    Option<Component> component;
  };
  Step parse_next() const noexcept;
  Option<Component> next_in_body() noexcept;
  Step parse_next_back() const noexcept;
  void trim_left() noexcept;
  void trim_right() noexcept;

  OsStr rest_;
  bool has_physical_root_;
  State front_;
  State back_;
};

// The components as byte strings.
class Iter {
 public:
  explicit Iter(Components inner) noexcept : inner_(inner) {}
  Option<OsStr> next() noexcept {
    Option<Component> c = inner_.next();
    if (c.is_none()) return None;
    return Some(c->as_os_str());
  }
  Option<OsStr> next_back() noexcept {
    Option<Component> c = inner_.next_back();
    if (c.is_none()) return None;
    return Some(c->as_os_str());
  }
  VORX_API Path as_path() const noexcept;
  const Components& components() const noexcept { return inner_; }

  using Cursor = core::iter::NextCursor<Iter>;
  Cursor begin() { return Cursor(*this); }
  core::iter::NextSentinel end() const noexcept { return {}; }

 private:
  Components inner_;
};

}  // namespace vorx::path

namespace vorx::core::fmt {
// RootDir, CurDir, ParentDir, Normal("name")
template <>
struct Debug<vorx::path::Component> {
  VORX_API static Result fmt(const vorx::path::Component& c, Formatter& f);
};
// Components([RootDir, Normal("a")])
template <>
struct Debug<vorx::path::Components> {
  VORX_API static Result fmt(const vorx::path::Components& c, Formatter& f);
};
// Iter(["/", "a"])
template <>
struct Debug<vorx::path::Iter> {
  VORX_API static Result fmt(const vorx::path::Iter& it, Formatter& f);
};
}  // namespace vorx::core::fmt
