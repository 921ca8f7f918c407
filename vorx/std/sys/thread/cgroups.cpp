#include "vorx/std/sys/thread/cgroups.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>

#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/num/int_parse.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::thread::cgroups {

namespace {

using alloc::String;
using alloc::Vec;
using core::None;
using core::Some;
using pal::unix::cvt;
using pal::unix::cvt_r;

// Starting capacities of the buffers: enough for the usual contents.
constexpr usize CGROUP_FILE_CAPACITY = 128;
constexpr usize PATH_CAPACITY = 128;
constexpr usize QUOTA_FILE_CAPACITY = 20;
constexpr usize MOUNT_INFO_BUFFER = 8192;
constexpr usize MOUNT_INFO_LINE_CAPACITY = 256;

// `path` as a C string for one call: a terminator is added and taken off.
template <class F>
auto with_cstr(String& path, F&& f) {
  path.push('\0');
  auto r = f(path.data());
  path.as_mut_vec().set_len(path.size() - 1);
  return r;
}

bool exists(String& path) {
  struct stat64 st;
  return with_cstr(path, [&](const char* p) { return cvt("stat64", [&] { return ::stat64(p, &st); }).is_ok(); });
}

core::io::Result<int> open_read(String& path) {
  return with_cstr(path, [](const char* p) { return cvt_r("open", [&] { return ::open64(p, O_RDONLY | O_CLOEXEC); }); });
}

// Closes a descriptor when the scope ends.
struct Fd {
  int fd;
  ~Fd() { (void)cvt("close", [&] { return ::close(fd); }); }
};

// Appends the whole file to `out`; false on any failure.
bool read_to_end(String& path, Vec<u8>& out) {
  core::io::Result<int> opened = open_read(path);
  if (opened.is_err()) return false;
  const Fd fd{opened.value()};
  for (;;) {
    if (out.capacity() - out.size() < 32) out.reserve(out.capacity() > 32 ? out.capacity() : 32);
    u8* tail = out.data() + out.size();
    const usize room = out.capacity() - out.size();
    core::io::Result<ssize_t> n = cvt_r("read", [&] { return ::read(fd.fd, tail, room); });
    if (n.is_err()) return false;
    if (n.value() == 0) return true;
    out.set_len(out.size() + static_cast<usize>(n.value()));
  }
}

Str as_str(const Vec<u8>& bytes) { return Str(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// `base` with `rest` appended as further components.
String join(Str base, Str rest) {
  String path = String::with_capacity(PATH_CAPACITY);
  path.push_str(base);
  if (!rest.is_empty()) {
    if (!path.as_str().ends_with("/")) path.push('/');
    path.push_str(rest);
  }
  return path;
}

// `path` lies at or below `prefix`, component by component.
bool starts_with(Str path, Str prefix) {
  if (!path.starts_with(prefix)) return false;
  if (path.size() == prefix.size() || prefix.ends_with("/")) return true;
  return path.data()[prefix.size()] == '/';
}

// Goes up one directory; false at the root (or for a bare name).
bool pop(String& path) {
  const std::string_view view = path;
  const usize slash = view.find_last_of('/');
  if (slash == std::string_view::npos || view.size() == 1) return false;
  path.as_mut_vec().set_len(slash == 0 ? 1 : slash);
  return true;
}

Str trim(Str text) {
  std::string_view v = text;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!v.empty() && blank(v.front())) v.remove_prefix(1);
  while (!v.empty() && blank(v.back())) v.remove_suffix(1);
  return Str(v);
}

// Splits `text` at the first `sep`: the part before, and after it (None
// without a separator).
std::pair<Str, Option<Str>> split_once(Str text, char sep) {
  const std::string_view v = text;
  const usize at = v.find(sep);
  if (at == std::string_view::npos) return {text, None};
  return {text.substr_unchecked(0, at), Some(text.substr_unchecked(at + 1, text.size() - at - 1))};
}

// The quota a "<limit> <period>" pair gives, if both are numbers.
void lower_quota(usize& quota, u64 limit, u64 period) {
  if (period == 0) return;
  if (limit / period < quota) quota = static_cast<usize>(limit / period);
}

// Parses the unsigned decimal `text` (an optional "+", then digits) into
// `out`; false when it is not one.
bool parse_into(Str text, u64& out) {
  core::Result<u64, core::num::ParseIntError> r = vorx::parse<u64>(text);
  if (r.is_err()) return false;
  out = r.value();
  return true;
}

// Reads a small file into a string buffer.
bool read_small(String& dir, Str name, Vec<u8>& buffer) {
  buffer.clear();
  String path = join(dir.as_str(), name);
  return read_to_end(path, buffer);
}

usize quota_v2(Str cgroup_root, Str group) {
  usize quota = UNLIMITED;
  String path = join(cgroup_root, group);
  String controllers = join(path.as_str(), "cgroup.controllers");
  if (!exists(controllers)) return quota;
  Vec<u8> contents = Vec<u8>::with_capacity(QUOTA_FILE_CAPACITY);
  while (starts_with(path.as_str(), cgroup_root)) {
    if (read_small(path, "cpu.max", contents)) {
      const Str line = split_once(as_str(contents), '\n').first;
      auto [limit_text, period_text] = split_once(line, ' ');
      u64 limit = 0;
      u64 period = 0;
      if (period_text.is_some() && parse_into(limit_text, limit) && parse_into(*period_text, period))
        lower_quota(quota, limit, period);
    }
    if (!pop(path)) break;
  }
  return quota;
}

// The quota under one v1 mount; None when the group's directory is not
// there (the next candidate is tried).
Option<usize> quota_v1_at(Str mount, Str group) {
  String path = join(mount, group);
  if (!exists(path)) return None;
  usize quota = UNLIMITED;
  Vec<u8> contents = Vec<u8>::with_capacity(QUOTA_FILE_CAPACITY);
  while (starts_with(path.as_str(), mount)) {
    u64 limit = 0;
    u64 period = 0;
    if (read_small(path, "cpu.cfs_quota_us", contents) && parse_into(trim(as_str(contents)), limit) &&
        read_small(path, "cpu.cfs_period_us", contents) && parse_into(trim(as_str(contents)), period))
      lower_quota(quota, limit, period);
    if (!pop(path)) break;
  }
  return Some(quota);
}

usize quota_v1(Str proc_root, Str cgroup_root, Str group) {
  for (Str name : {Str("cpu"), Str("cpu,cpuacct")}) {
    const String mount = join(cgroup_root, name);
    if (Option<usize> q = quota_v1_at(mount.as_str(), group); q.is_some()) return *q;
  }
  if (Option<Mount> m = find_mountpoint(proc_root, group); m.is_some()) {
    if (Option<usize> q = quota_v1_at(m->mount_point.as_str(), m->group.as_str()); q.is_some()) return *q;
  }
  return UNLIMITED;
}

// Whether the comma-separated `list` names `item`.
bool list_contains(Str list, Str item) {
  Str rest = list;
  for (;;) {
    auto [head, tail] = split_once(rest, ',');
    if (head == item) return true;
    if (tail.is_none()) return false;
    rest = *tail;
  }
}

bool is_utf8(Str text) {
  const u8* p = text.bytes();
  const u8* end = p + text.size();
  while (p < end) {
    const u8 b = *p;
    usize n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || static_cast<usize>(end - p) < n) return false;
    for (usize i = 1; i < n; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += n;
  }
  return true;
}

// Calls f(line) for each line of `fd`, read through a fixed buffer.
template <class F>
void for_each_line(int fd, F&& f) {
  char buffer[MOUNT_INFO_BUFFER];
  String line = String::with_capacity(MOUNT_INFO_LINE_CAPACITY);
  for (;;) {
    core::io::Result<ssize_t> n = cvt_r("read", [&] { return ::read(fd, buffer, sizeof buffer); });
    if (n.is_err()) return;
    if (n.value() == 0) break;
    std::string_view chunk(buffer, static_cast<usize>(n.value()));
    for (;;) {
      const usize nl = chunk.find('\n');
      if (nl == std::string_view::npos) {
        line.push_str(Str(chunk));
        break;
      }
      line.push_str(Str(chunk.data(), nl));
      if (f(line.as_str())) return;
      line.clear();
      chunk.remove_prefix(nl + 1);
    }
  }
  if (!line.is_empty()) (void)f(line.as_str());
}

}  // namespace

Option<Mount> find_mountpoint(Str proc_root, Str group) {
  String path = join(proc_root, "self/mountinfo");
  core::io::Result<int> opened = open_read(path);
  if (opened.is_err()) return None;
  const Fd fd{opened.value()};
  Option<Mount> found;
  for_each_line(fd.fd, [&](Str raw) {
    // "36 35 98:0 <root> <mount point> <options> [optional fields] - <type> <source> <super options>"
    Str items[64];
    usize count = 0;
    Str rest = trim(raw);
    for (;;) {
      auto [head, tail] = split_once(rest, ' ');
      if (count < 64) items[count++] = head;
      if (tail.is_none()) break;
      rest = *tail;
    }
    if (count < 5) return false;
    // The file-system type follows the "-" that ends the optional fields.
    usize dash = 5;
    while (dash < count && items[dash] != Str("-")) ++dash;
    if (dash + 1 >= count) return false;
    const Str fs_type = items[dash + 1];
    const Str super_options = items[count - 1];
    if (fs_type != Str("cgroup") || !list_contains(super_options, "cpu")) return false;
    const Str root = items[3];
    if (!root.starts_with("/")) return true;  // gives nothing
    const Str sub = root.substr_unchecked(1, root.size() - 1);
    if (!sub.is_empty() && !starts_with(group, sub)) return false;  // another subtree
    Str below = group.substr_unchecked(sub.size(), group.size() - sub.size());
    if (below.starts_with("/")) below = below.substr_unchecked(1, below.size() - 1);
    found = Some(Mount{String::from(items[4]), String::from(below)});
    return true;
  });
  return found;
}

usize quota(Str proc_root, Str cgroup_root) {
  String path = join(proc_root, "self/cgroup");
  Vec<u8> contents = Vec<u8>::with_capacity(CGROUP_FILE_CAPACITY);
  if (!read_to_end(path, contents)) return UNLIMITED;

  enum class Version { V1, V2 };
  Option<std::pair<Version, Str>> chosen;
  Str rest = as_str(contents);
  for (bool more = true; more;) {
    auto [line, tail] = split_once(rest, '\n');
    more = tail.is_some();
    if (more) rest = *tail;
    auto [id, after_id] = split_once(line, ':');
    (void)id;
    if (after_id.is_none()) continue;
    auto [controllers, group] = split_once(*after_id, ':');
    Version version;
    if (controllers.is_empty()) {
      version = Version::V2;
    } else if (is_utf8(controllers) && list_contains(controllers, "cpu")) {
      version = Version::V1;
    } else {
      continue;
    }
    if (version == Version::V2 && chosen.is_some()) continue;
    if (group.is_none()) {
      chosen = None;
      continue;
    }
    // The kernel writes the path with a leading "/"; an empty one is the root.
    const Str g = group->is_empty() ? *group : group->substr_unchecked(1, group->size() - 1);
    chosen.emplace(version, g);
  }
  if (chosen.is_none()) return UNLIMITED;
  if (chosen->first == Version::V2) return quota_v2(cgroup_root, chosen->second);
  return quota_v1(proc_root, cgroup_root, chosen->second);
}

}  // namespace vorx::sys::thread::cgroups
