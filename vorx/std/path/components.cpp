/*
 * Splits a path lazily from both ends over one shared view, rest_, which shrinks as either end
 * takes bytes. front_ and back_ record how far the ends have come, and iteration stops when one is
 * Done or they have crossed. The parse functions only measure a piece; next, next_back and the
 * trim functions then cut it off. Comparison, as_path and the Debug output work on copies, so the
 * caller's iterator keeps its position.
 */
#include "vorx/std/path/components.hpp"

#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/path/path.hpp"

namespace vorx::path {

namespace {

inline bool is_sep(u8 b) noexcept { return b == '/'; }

// "." and the empty piece are no components; ".." is ParentDir.
Option<Component> classify(OsStr piece) noexcept {
  const usize n = piece.size();
  const u8* p = piece.data();
  if (n == 0 || (n == 1 && p[0] == '.')) return None;
  if (n == 2 && p[0] == '.' && p[1] == '.') return Some(Component::parent_dir());
  return Some(Component::normal(piece));
}

}  // namespace

Path Component::as_path() const noexcept { return Path(bytes_); }

// A leading "." (alone or before a separator) of a relative path is kept.
bool Components::include_cur_dir() const noexcept {
  if (has_physical_root_) return false;
  const u8* p = rest_.data();
  const usize n = rest_.size();
  return n >= 1 && p[0] == '.' && (n == 1 || is_sep(p[1]));
}

// The bytes at the start that belong to the root or the leading CurDir,
// while the front has not taken them.
usize Components::len_before_body() const noexcept {
  // Once the front has left StartDir, the root or "." is gone from rest_ and no bytes are
  // reserved. Before that the result is 1 for "/a" and "./a" and 0 for "a"; it cannot be 2,
  // because include_cur_dir is false for a rooted path.
  if (front_ > State::StartDir) return 0;
  return (has_physical_root_ ? 1 : 0) + (include_cur_dir() ? 1 : 0);
}

Components::Step Components::parse_next() const noexcept {
  const u8* p = rest_.data();
  const usize n = rest_.size();
  usize i = 0;
  while (i < n && !is_sep(p[i])) ++i;
  // The separator is consumed with the piece before it: "usr/lib" gives size 4 and Normal("usr"),
  // while "/lib" gives size 1 and no component.
  const usize extra = i < n ? 1 : 0;
  return Step{i + extra, classify(rest_.slice_unchecked(0, i))};
}

Components::Step Components::parse_next_back() const noexcept {
  // The scan stops at the reserved start bytes so that the root or leading "." is left for
  // next_back's StartDir step. In "/usr/lib" the first call gives size 4 for "/lib"; the second
  // stops at index 1 and gives size 3 for "usr", leaving "/".
  const usize start = len_before_body();
  const u8* p = rest_.data();
  const usize n = rest_.size();
  usize i = n;
  while (i > start && !is_sep(p[i - 1])) --i;
  const usize extra = i > start ? 1 : 0;
  return Step{n - i + extra, classify(rest_.slice_unchecked(i, n - i))};
}

void Components::trim_left() noexcept {
  while (!rest_.is_empty()) {
    const Step s = parse_next();
    if (s.component.is_some()) return;
    rest_ = rest_.slice_unchecked(s.size, rest_.size() - s.size);
  }
}

void Components::trim_right() noexcept {
  while (rest_.size() > len_before_body()) {
    const Step s = parse_next_back();
    if (s.component.is_some()) return;
    rest_ = rest_.slice_unchecked(0, rest_.size() - s.size);
  }
}

// Past the start: the piece up to the next separator, skipping empty
// pieces and ".".
Option<Component> Components::next_in_body() noexcept {
  // The scan runs on local copies and writes rest_ back when a component is found or the bytes run
  // out, so skipped pieces cost no store.
  const char* p = rest_.data_chars();
  usize n = rest_.size();
  while (n != 0) {
    usize len = 0;
    while (len < n && p[len] != '/') ++len;
    const char* piece = p;
    const usize used = len < n ? len + 1 : n;
    p += used;
    n -= used;
    if (len == 0 || (len == 1 && piece[0] == '.')) continue;
    rest_ = OsStr::from_raw(p, n);
    if (len == 2 && piece[0] == '.' && piece[1] == '.') return Some(Component::parent_dir());
    return Some(Component::normal(OsStr::from_raw(piece, len)));
  }
  // An empty rest_ together with Done ends the iteration for next_back too.
  rest_ = OsStr::from_raw(p, 0);
  front_ = State::Done;
  return None;
}

Option<Component> Components::next() noexcept {
  // With both ends in Body, finished() is certain to be false, so the common case skips that
  // check.
  if (front_ == State::Body && back_ == State::Body) return next_in_body();
  if (finished()) return None;
  // The front is at the start (the back, still in the body, has not
  // reached it).
  front_ = State::Body;
  if (has_physical_root_) {
    rest_ = rest_.slice_unchecked(1, rest_.size() - 1);
    return Some(Component::root_dir());
  }
  // Just the "." byte is taken. The separator after it stays in rest_ and is skipped as an empty
  // piece by the next call.
  if (include_cur_dir()) {
    rest_ = rest_.slice_unchecked(1, rest_.size() - 1);
    return Some(Component::cur_dir());
  }
  return next_in_body();
}

Option<Component> Components::next_back() noexcept {
  while (!finished()) {
    switch (back_) {
      case State::Body: {
        // No body bytes are left. If the front has already taken the start, moving to StartDir
        // puts front_ past back_ and the loop ends; otherwise the next round returns the pending
        // root or ".".
        if (rest_.size() <= len_before_body()) {
          back_ = State::StartDir;
          break;
        }
        const Step s = parse_next_back();
        rest_ = rest_.slice_unchecked(0, rest_.size() - s.size);
        if (s.component.is_some()) return s.component;
        break;
      }
      case State::StartDir:
        back_ = State::Done;
        if (has_physical_root_) {
          // At this point rest_ is the single byte "/", so the slice leaves it empty.
          rest_ = rest_.slice_unchecked(0, rest_.size() - 1);
          return Some(Component::root_dir());
        }
        if (include_cur_dir()) {
          rest_ = rest_.slice_unchecked(0, rest_.size() - 1);
          return Some(Component::cur_dir());
        }
        return None;
      case State::Prefix:
      case State::Done:
        back_ = State::Done;
        return None;
    }
  }
  return None;
}

Path Components::as_path() const noexcept {
  // Trimming is limited to ends that stand in the body, because a pending root or leading "."
  // still belongs to the path. After one next() on "/a//b/" the result is "a//b": the outer
  // separators go, the inner ones stay.
  Components c = *this;
  if (c.front_ == State::Body) c.trim_left();
  if (c.back_ == State::Body) c.trim_right();
  return Path(c.rest_);
}

Path Iter::as_path() const noexcept { return inner_.as_path(); }

std::strong_ordering compare_components(Components a, Components b) noexcept {
  // Equal leading bytes up to the last separator before the first
  // difference hold equal components: skip them.
  if (a.front_ == b.front_) {
    const u8* pa = a.rest_.data();
    const u8* pb = b.rest_.data();
    const usize na = a.rest_.size();
    const usize nb = b.rest_.size();
    const usize common = na < nb ? na : nb;
    usize diff = 0;
    while (diff < common && pa[diff] == pb[diff]) ++diff;
    if (diff == common && na == nb) return na <=> nb;  // equal
    usize sep = diff;
    while (sep > 0 && !is_sep(pa[sep - 1])) --sep;
    // For "a/./b" and "a/c" the first difference is at 2, so both resume there with "./b" and "c".
    // The front must move to Body with the cut, or the "." would be read as a leading CurDir, and
    // a rooted path would lose another byte as its root.
    if (sep > 0) {
      a.rest_ = a.rest_.slice_unchecked(sep, na - sep);
      b.rest_ = b.rest_.slice_unchecked(sep, nb - sep);
      a.front_ = Components::State::Body;
      b.front_ = Components::State::Body;
    }
  }
  for (;;) {
    const Option<Component> x = a.next();
    const Option<Component> y = b.next();
    // The shorter list first; both ended: equal.
    if (x.is_none() || y.is_none()) return x.is_some() <=> y.is_some();
    if (const auto c = *x <=> *y; c != 0) return c;
  }
}

}  // namespace vorx::path

namespace vorx::core::fmt {

Result Debug<vorx::path::Component>::fmt(const vorx::path::Component& c, Formatter& f) {
  switch (c.kind()) {
    case vorx::path::ComponentKind::Prefix: return f.write_str("Prefix");
    case vorx::path::ComponentKind::RootDir: return f.write_str("RootDir");
    case vorx::path::ComponentKind::CurDir: return f.write_str("CurDir");
    case vorx::path::ComponentKind::ParentDir: return f.write_str("ParentDir");
    case vorx::path::ComponentKind::Normal: break;
  }
  const vorx::ffi::OsStr name = c.as_os_str();
  return f.debug_tuple_field1_finish("Normal", DebugValue::of(name));
}

Result Debug<vorx::path::Components>::fmt(const vorx::path::Components& c, Formatter& f) {
  return f.debug_tuple("Components")
      .field_with([&](Formatter& g) {
        // next() consumes, so the listing walks a copy and c remains as it was.
        vorx::path::Components rest = c;
        DebugList list = g.debug_list();
        while (const Option<vorx::path::Component> x = rest.next()) list.entry(*x);
        return list.finish();
      })
      .finish();
}

Result Debug<vorx::path::Iter>::fmt(const vorx::path::Iter& it, Formatter& f) {
  return f.debug_tuple("Iter")
      .field_with([&](Formatter& g) {
        vorx::path::Iter rest = it;
        DebugList list = g.debug_list();
        while (const Option<vorx::ffi::OsStr> x = rest.next()) list.entry(*x);
        return list.finish();
      })
      .finish();
}

}  // namespace vorx::core::fmt
