/*
 * Answers questions about a path by walking its components, and edits an owned path in place. The
 * Path queries return views into the same bytes, and the PathBuf editors use the length or end of
 * such a view as the point at which to truncate before appending. Editors that take bytes first
 * copy an argument that lies in their own buffer, because truncating or growing it could destroy
 * the argument. The join and with_ functions build a new buffer and leave the work to those
 * editors.
 */
#include "vorx/std/path/path.hpp"

#include <cstring>

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::path {

namespace {

// The file name split at its last "." that is not its first byte: the
// stem, and the extension when there is one. ".." is all stem.
struct StemSplit {
  OsStr stem;
  Option<OsStr> extension;
};
StemSplit split_at_last_dot(OsStr name) noexcept {
  const u8* p = name.data();
  const usize n = name.size();
  if (n == 2 && p[0] == '.' && p[1] == '.') return {name, None};
  // In "a.tar.gz" i stops at 6, which gives the stem "a.tar" and the extension "gz". A final dot,
  // as in "a.", gives an extension that is present but empty.
  usize i = n;
  while (i > 0 && p[i - 1] != '.') --i;
  if (i <= 1) return {name, None};  // no ".", or only a leading one
  return {name.slice_unchecked(0, i - 1), Some(name.slice_unchecked(i, n - i))};
}

// Walks `prefix` against `path`; the rest of `path` when every component of
// `prefix` matched.
template <class Step>
Option<Components> iter_after(Components path, Components prefix, Step step) noexcept {
  for (;;) {
    // The step is taken on a copy, so when `prefix` runs out the returned iterator still holds the
    // component just read. Testing y before x also lets two lists of equal length match.
    Components ahead = path;
    const Option<Component> x = step(ahead);
    const Option<Component> y = step(prefix);
    if (y.is_none()) return Some(path);
    if (x.is_none() || !(*x == *y)) return None;
    path = ahead;
  }
}

constexpr auto forward = [](Components& c) noexcept { return c.next(); };
constexpr auto backward = [](Components& c) noexcept { return c.next_back(); };

// The offset of the end of `piece` (a view into `whole`) within `whole`.
usize end_offset(OsStr whole, OsStr piece) noexcept {
  // `piece` must point into `whole`; the subtraction has no meaning for unrelated buffers.
  return static_cast<usize>(piece.data() + piece.size() - whole.data());
}

[[noreturn]] VORX_COLD void panic_separator_in_extension(OsStr extension, const core::panicking::Location& loc) {
  core::panicking::panic_fmt(vorx::format_args<"extension cannot contain path separators: {:?}">(extension), loc);
}

// The editors call this before they change anything, so a rejected extension leaves the path as it
// was. A separator would split the file name in two: "a" with "b/c" would become "a.b/c".
void check_extension(OsStr extension, const core::panicking::Location& loc) {
  if (extension.size() != 0 && std::memchr(extension.data(), '/', extension.size()) != nullptr)
    panic_separator_in_extension(extension, loc);
}

}  // namespace

Path Path::trim_trailing_sep() const noexcept {
  // A path that is nothing but root, such as "/" or "//", has no parent and is returned whole;
  // trimming it would leave an empty relative path.
  if (!has_trailing_sep() || (has_root() && parent().is_none())) return *this;
  usize n = bytes_.size();
  while (n > 0 && bytes_.data()[n - 1] == '/') --n;
  return Path(bytes_.slice_unchecked(0, n));
}

Option<Path> Path::parent() const noexcept {
  Components c = components();
  const Option<Component> last = c.next_back();
  if (last.is_none() || last->kind() == ComponentKind::RootDir || last->kind() == ComponentKind::Prefix) return None;
  // as_path also drops the separators before the removed component, so "a//b" gives "a". A single
  // name such as "a" has the empty path as its parent, not None.
  return Some(c.as_path());
}

Option<OsStr> Path::file_name() const noexcept {
  const Option<Component> last = components().next_back();
  // "a/.." has no file name because its last component is ParentDir, whereas "a/." gives "a",
  // since the iterator skips the final ".".
  if (last.is_none() || last->kind() != ComponentKind::Normal) return None;
  return Some(last->as_os_str());
}

Option<OsStr> Path::file_stem() const noexcept {
  const Option<OsStr> name = file_name();
  if (name.is_none()) return None;
  return Some(split_at_last_dot(*name).stem);
}

Option<OsStr> Path::extension() const noexcept {
  const Option<OsStr> name = file_name();
  if (name.is_none()) return None;
  return split_at_last_dot(*name).extension;
}

Option<OsStr> Path::file_prefix() const noexcept {
  const Option<OsStr> name = file_name();
  if (name.is_none()) return None;
  const u8* p = name->data();
  const usize n = name->size();
  if (n == 2 && p[0] == '.' && p[1] == '.') return name;
  // Starting at 1 keeps a leading dot in the prefix: ".a.b" gives ".a", and "a.tar.gz" gives "a".
  for (usize i = 1; i < n; ++i)
    if (p[i] == '.') return Some(name->slice_unchecked(0, i));
  return name;
}

bool Path::starts_with(Path base) const noexcept {
  // Whole components are compared, not bytes, so "/usrx" does not start with "/usr".
  return iter_after(components(), base.components(), forward).is_some();
}

bool Path::ends_with(Path child) const noexcept {
  // Walking from the back, a rooted child has to match the entire path: "/a/b" ends with "b" but
  // not with "/b".
  return iter_after(components(), child.components(), backward).is_some();
}

Result<Path, StripPrefixError> Path::strip_prefix(Path base) const noexcept {
  const Option<Components> rest = iter_after(components(), base.components(), forward);
  if (rest.is_none()) return Err(StripPrefixError{});
  // Stripping "/a" from "/a//b/" leaves "b", and stripping a path from itself leaves the empty
  // path.
  return Ok(rest->as_path());
}

Result<PathBuf, NormalizeError> Path::normalize_lexically() const {
  PathBuf out;
  Components c = components();
  Components first = c;
  const Option<Component> head = first.next();
  if (head.is_none()) return Ok(std::move(out));
  // base is the length of the leading "/" or "." in out, or 0 without one. It is the floor that
  // ".." may not go below.
  usize base = 0;
  if (head->kind() == ComponentKind::RootDir || head->kind() == ComponentKind::CurDir) {
    out.push(head->as_path());
    base = out.as_bytes().size();
    c = first;
  }
  while (const Option<Component> x = c.next()) {
    switch (x->kind()) {
      case ComponentKind::CurDir: break;
      case ComponentKind::Normal: out.push(x->as_path()); break;
      case ComponentKind::ParentDir:
        // At the floor there is no name left to cancel, so "/.." and "a/../.." fail, while
        // "/a/../b" becomes "/b".
        if (out.as_bytes().size() == base) return Err(NormalizeError{});
        out.pop();
        break;
      case ComponentKind::RootDir:
      case ComponentKind::Prefix: return Err(NormalizeError{});
    }
  }
  return Ok(std::move(out));
}

PathBuf Path::join(Path path) const {
  // Room for both paths and one separator, enough for the two pushes without growing again.
  PathBuf out = PathBuf::with_capacity(bytes_.size() + 1 + path.bytes_.size());
  out.push(*this);
  out.push(path);
  return out;
}

PathBuf Path::with_file_name(OsStr name) const {
  PathBuf out(*this);
  out.set_file_name(name);
  return out;
}

PathBuf Path::with_extension(OsStr extension, core::panicking::Location loc) const {
  PathBuf out = PathBuf::with_capacity(bytes_.size() + 1 + extension.size());
  out.push(*this);
  out.set_extension(extension, loc);
  return out;
}

PathBuf Path::with_added_extension(OsStr extension, core::panicking::Location loc) const {
  PathBuf out = PathBuf::with_capacity(bytes_.size() + 1 + extension.size());
  out.push(*this);
  out.add_extension(extension, loc);
  return out;
}

u64 hash_path(Path p) noexcept {
  u64 h = 0xCBF29CE484222325ull;
  Components c = p.components();
  while (const Option<Component> x = c.next()) {
    // Hashing components instead of raw bytes gives "a//b/" and "a/b", which compare equal, the
    // same hash.
    h ^= static_cast<u64>(x->kind()) + core::ffi::hash_bytes(x->as_os_str().as_bytes());
    h *= 0x100000001B3ull;
    h ^= h >> 31;
  }
  return h;
}

// ---------------------------------------------------------------- PathBuf

bool PathBuf::views_self(OsStr bytes) const noexcept {
  // The addresses are compared as integers because ordering pointers into unrelated buffers is
  // unspecified. Without capacity there is no storage that a view could lie in.
  const auto at = reinterpret_cast<uintptr_t>(bytes.data());
  const auto base = reinterpret_cast<uintptr_t>(inner_.data());
  return inner_.capacity() != 0 && at >= base && at < base + inner_.capacity();
}

void PathBuf::push(Path path) {
  if (views_self(path.as_os_str())) {
    const PathBuf copy(path);
    return push_own(copy.as_path());
  }
  push_own(path);
}

void PathBuf::push_own(Path path) {
  const OsStr bytes = path.as_os_str();
  // Read before the buffer is changed. "a" and "b" give "a/b", a rooted "/b" replaces the old
  // content, and pushing an empty path onto "a" gives "a/".
  const bool need_sep = !inner_.is_empty() && inner_.data()[inner_.size() - 1] != '/';
  if (path.has_root()) {
    inner_.clear();
  } else if (need_sep) {
    inner_.reserve(1 + bytes.size());
    inner_.push("/");
  }
  inner_.push(bytes);
}

bool PathBuf::pop() {
  const Option<Path> parent = as_path().parent();
  if (parent.is_none()) return false;
  // The parent view starts at the first byte of the buffer, so its size is the length to keep: 4
  // for "/usr/lib".
  inner_.truncate(parent->as_os_str().size());
  return true;
}

void PathBuf::set_file_name(OsStr name) {
  if (views_self(name)) {
    const OsString copy(name);
    return set_file_name(copy.as_os_str());
  }
  // pop runs just when the last component is a normal name. "/" and "a/.." keep what they have,
  // and the new name is added after it.
  if (as_path().file_name().is_some()) pop();
  push_own(Path(name));
}

bool PathBuf::set_extension(OsStr extension, core::panicking::Location loc) {
  check_extension(extension, loc);
  if (views_self(extension)) {
    const OsString copy(extension);
    return set_extension(copy.as_os_str(), loc);
  }
  const Option<OsStr> stem = as_path().file_stem();
  if (stem.is_none()) return false;
  // Cuts the old extension along with any trailing separators: "a/b.txt/" is cut to length 3, and
  // "md" then makes it "a/b.md". An empty extension stops after the cut.
  inner_.truncate(end_offset(inner_.as_os_str(), *stem));
  if (!extension.is_empty()) {
    inner_.reserve_exact(1 + extension.size());
    inner_.push(".");
    inner_.push(extension);
  }
  return true;
}

bool PathBuf::add_extension(OsStr extension, core::panicking::Location loc) {
  check_extension(extension, loc);
  if (views_self(extension)) {
    const OsString copy(extension);
    return add_extension(copy.as_os_str(), loc);
  }
  const Option<OsStr> name = as_path().file_name();
  if (name.is_none()) return false;
  if (!extension.is_empty()) {
    // Cutting at the end of the name removes trailing separators but keeps the present extension,
    // so "a.tar/" with "gz" becomes "a.tar.gz". An empty extension leaves the path untouched,
    // separators included.
    inner_.truncate(end_offset(inner_.as_os_str(), *name));
    inner_.reserve_exact(1 + extension.size());
    inner_.push(".");
    inner_.push(extension);
  }
  return true;
}

void PathBuf::push_trailing_sep() {
  // An empty path stays empty, since adding "/" would turn it into the root.
  if (!inner_.is_empty() && !has_trailing_sep()) inner_.push("/");
}

void PathBuf::pop_trailing_sep() { inner_.truncate(as_path().trim_trailing_sep().as_os_str().size()); }

void PathBuf::set_trailing_sep(bool trailing_sep) {
  if (trailing_sep) push_trailing_sep();
  else pop_trailing_sep();
}

Result<String, PathBuf> PathBuf::into_string() && {
  Result<String, OsString> r = std::move(inner_).into_string();
  if (r.is_ok()) return Ok(std::move(r.value()));
  // When the conversion fails, the bytes go back to the caller as a PathBuf, so the path is not
  // lost.
  return Err(PathBuf(std::move(r.error())));
}

}  // namespace vorx::path

namespace vorx::core::fmt {

Result Display<vorx::path::StripPrefixError>::fmt(const vorx::path::StripPrefixError&, Formatter& f) {
  return f.write_str("prefix not found");
}
Result Debug<vorx::path::StripPrefixError>::fmt(const vorx::path::StripPrefixError&, Formatter& f) {
  return f.write_str("StripPrefixError(())");
}
Result Display<vorx::path::NormalizeError>::fmt(const vorx::path::NormalizeError&, Formatter& f) {
  return f.write_str("parent reference `..` points outside of base directory");
}
Result Debug<vorx::path::NormalizeError>::fmt(const vorx::path::NormalizeError&, Formatter& f) {
  return f.write_str("NormalizeError");
}

}  // namespace vorx::core::fmt
