/*
 * Turns a sink's single-attempt writes into complete ones. The virtual members forward to free
 * functions, which call back through the same sink's virtual members, so an overridden write or
 * write_all is picked up by the defaults built on it. Formatted text travels from the formatting
 * engine through Adapter into write_all. Progress lives in local variables, except that vectored
 * writes also modify the caller's slice array.
 */
#include "vorx/alloc/io/write.hpp"

#include "vorx/core/fmt/write.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::alloc::io {

using core::Err;
using core::Ok;

Result<void> default_write_all(Write& out, Slice<const u8> buf) {
  const u8* p = buf.data();
  usize left = buf.size();
  while (left > 0) {
    Result<usize> n = out.write(Slice<const u8>(p, left));
    if (n.is_err()) {
      // Neither p nor left has changed, so the retry offers the same remaining bytes.
      if (n.error().is_interrupted()) continue;
      return std::move(n).err();
    }
    if (n.value() == 0) return Err(Error(core::io::messages::WRITE_ALL_EOF));
    p += n.value();
    left -= n.value();
  }
  return Ok();
}

Result<usize> default_write_vectored(Write& out, Slice<const IoSlice> bufs) {
  for (const IoSlice& b : bufs)
    if (b.size() != 0) return out.write(b.as_slice());
  // With no bytes to send, the sink is still called once, so its own result is returned.
  return out.write(Slice<const u8>());
}

Slice<IoSlice> advance_slices(Slice<IoSlice> bufs, usize n) {
  usize skip = 0;
  // Using >= also drops empty slices: for sizes 3, 0, 5 and n = 4, the first two go, n becomes 1,
  // and the third keeps its last 4 bytes.
  while (skip < bufs.size() && n >= bufs.data()[skip].size()) {
    n -= bufs.data()[skip].size();
    ++skip;
  }
  Slice<IoSlice> rest(bufs.data() + skip, bufs.size() - skip);
  if (!rest.is_empty()) {
    rest.data()[0].advance(n);
  } else if (n != 0) {
    // Reached when a sink reports more bytes than the slices held.
    core::panicking::panic("advancing io slices beyond their length", core::panicking::Location::caller());
  }
  return rest;
}

Result<void> default_write_all_vectored(Write& out, Slice<IoSlice> bufs) {
  // Empty slices would make a successful write of 0 look like a refusal.
  bufs = advance_slices(bufs, 0);
  while (!bufs.is_empty()) {
    Result<usize> n = out.write_vectored(Slice<const IoSlice>(bufs.data(), bufs.size()));
    if (n.is_err()) {
      if (n.error().is_interrupted()) continue;
      return std::move(n).err();
    }
    if (n.value() == 0) return Err(Error(core::io::messages::WRITE_ALL_EOF));
    bufs = advance_slices(bufs, n.value());
  }
  return Ok();
}

Result<usize> Write::write_vectored(Slice<const IoSlice> bufs) { return default_write_vectored(*this, bufs); }
Result<void> Write::write_all(Slice<const u8> buf) { return default_write_all(*this, buf); }
Result<void> Write::write_all_vectored(Slice<IoSlice> bufs) { return default_write_all_vectored(*this, bufs); }
Result<void> Write::write_fmt(const core::fmt::Arguments& args) { return default_write_fmt(*this, args); }

namespace {

// The string sink the formatting engine writes into: write_all on the
// target, keeping the first error for the caller.
struct Adapter {
  Write* inner;
  Option<Error> error;

  core::fmt::Result write_str(Str text) {
    Result<void> r = inner->write_all(as_bytes(text));
    if (r.is_ok()) return Ok();
    // The formatting error returned below carries no detail, so the sink's error is kept here for
    // default_write_fmt.
    error = Some(std::move(r.error()));
    return Err(core::fmt::Error{});
  }
};

}  // namespace

Result<void> default_write_fmt(Write& out, const core::fmt::Arguments& args) {
  Adapter adapter{&out, core::None};
  if (core::fmt::write(core::fmt::Write::of(adapter), args).is_ok()) return Ok();
  if (adapter.error.is_some()) return Err(std::move(*adapter.error));
  // This call does not return, so no result is needed after it.
  formatting_failed_without_error();
}

void formatting_failed_without_error() {
  static constexpr core::panicking::Location WHERE{"core/src/io/write", 411, 17};
  core::panicking::panic("a formatting trait implementation returned an error when the underlying stream did not",
                         WHERE);
}

}  // namespace vorx::alloc::io
