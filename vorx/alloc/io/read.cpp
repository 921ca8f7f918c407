#include "vorx/alloc/io/read.hpp"

#include <limits>

#include "vorx/core/io/messages.hpp"
#include "vorx/core/str/from_utf8.hpp"

namespace vorx::alloc::io {

using core::Err;
using core::Ok;

namespace {

// Reads are at most this large unless a hint says more is coming.
constexpr usize DEFAULT_READ_LIMIT = 8192;
// A hint is rounded up to whole default reads, with this much headroom so
// that the read which sees the end of input fits in the same allocation.
constexpr usize HINT_HEADROOM = 1024;
// The probe: small enough for the stack, large enough for most short inputs.
constexpr usize PROBE_SIZE = 32;
// read() takes at most the largest signed size.
constexpr usize MAX_READ_CALL = static_cast<usize>(std::numeric_limits<isize>::max());

usize read_limit(Option<usize> hint) {
  if (hint.is_none()) return DEFAULT_READ_LIMIT;
  const usize h = *hint;
  if (h > std::numeric_limits<usize>::max() - HINT_HEADROOM) return DEFAULT_READ_LIMIT;
  const usize want = h + HINT_HEADROOM;
  const usize rem = want % DEFAULT_READ_LIMIT;
  if (rem == 0) return want;
  if (want > std::numeric_limits<usize>::max() - (DEFAULT_READ_LIMIT - rem)) return DEFAULT_READ_LIMIT;
  return want + (DEFAULT_READ_LIMIT - rem);
}

// One read into `dst`, retrying interrupted calls.
Result<usize> read_retrying(Read& r, Slice<u8> dst) {
  for (;;) {
    Result<usize> n = r.read(dst);
    if (n.is_err() && n.error().is_interrupted()) continue;
    return n;
  }
}

// Reads up to PROBE_SIZE bytes on the stack and appends them.
Result<usize> probe_read(Read& r, Vec<u8>& buf) {
  u8 probe[PROBE_SIZE];
  Result<usize> n = read_retrying(r, Slice<u8>(probe, sizeof probe));
  if (n.is_ok()) buf.extend_from_slice(Slice<const u8>(probe, n.value()));
  return n;
}

}  // namespace

Result<usize> default_read_to_end(Read& r, Vec<u8>& buf, Option<usize> size_hint) {
  const usize start_len = buf.len();
  const usize start_cap = buf.capacity();
  usize limit = read_limit(size_hint);
  const bool no_hint = size_hint.is_none() || *size_hint == 0;

  if (no_hint && buf.capacity() - buf.len() < PROBE_SIZE) {
    const usize n = VORX_TRY(probe_read(r, buf));
    if (n == 0) return Ok(usize{0});
  }

  for (;;) {
    if (buf.capacity() - buf.len() < PROBE_SIZE && buf.capacity() == start_cap) {
      const usize n = VORX_TRY(probe_read(r, buf));
      if (n == 0) return Ok(buf.len() - start_len);
    }
    if (buf.capacity() - buf.len() < PROBE_SIZE) {
      const usize cap = buf.capacity();
      const usize doubled = cap > std::numeric_limits<usize>::max() / 2 ? std::numeric_limits<usize>::max() : 2 * cap;
      const usize min = buf.len() > std::numeric_limits<usize>::max() - PROBE_SIZE ? std::numeric_limits<usize>::max()
                                                                                    : buf.len() + PROBE_SIZE;
      const usize target = doubled > min ? doubled : min;
      if (target == std::numeric_limits<usize>::max() || buf.try_reserve(target - buf.len()).is_err())
        return Err(Error(ErrorKind::OutOfMemory));
    }
    usize want = buf.capacity() - buf.len();
    if (want > limit) want = limit;
    if (want > MAX_READ_CALL) want = MAX_READ_CALL;
    Result<usize> n = read_retrying(r, Slice<u8>(buf.data() + buf.len(), want));
    if (n.is_err()) return std::move(n).err();
    if (n.value() == 0) return Ok(buf.len() - start_len);
    buf.set_len(buf.len() + n.value());
    if (size_hint.is_none()) limit = std::numeric_limits<usize>::max();
  }
}

Result<usize> Read::read_vectored(Slice<IoSliceMut> bufs) { return default_read_vectored(*this, bufs); }
Result<usize> Read::read_to_end(Vec<u8>& buf) { return default_read_to_end(*this, buf); }
Result<usize> Read::read_to_string(String& buf) { return default_read_to_string(*this, buf); }
Result<void> Read::read_exact(Slice<u8> buf) { return default_read_exact(*this, buf); }
Result<void> Read::read_buf(BorrowedCursor cursor) { return default_read_buf(*this, cursor); }
Result<void> Read::read_buf_exact(BorrowedCursor cursor) { return default_read_buf_exact(*this, cursor); }

// Only the appended bytes are checked. This happens after a failed read too: valid text that
// arrived before the error stays, otherwise the string returns to its old length, and the read
// error is reported rather than the UTF-8 one.
Result<usize> append_to_string(String& s, Result<usize> (*append)(void*, Vec<u8>&), void* ctx) {
  Vec<u8>& bytes = s.as_mut_vec();
  const usize old_len = bytes.len();
  Result<usize> r = append(ctx, bytes);
  if (core::str::from_utf8(Slice<const u8>(bytes.data() + old_len, bytes.len() - old_len)).is_ok()) return r;
  bytes.truncate(old_len);
  if (r.is_err()) return r;
  return Err(Error(core::io::messages::INVALID_UTF8));
}

Result<usize> default_read_to_string(Read& r, String& buf) {
  return append_to_string(
      buf, [](void* self, Vec<u8>& bytes) { return static_cast<Read*>(self)->read_to_end(bytes); }, &r);
}

Result<usize> default_read_vectored(Read& r, Slice<IoSliceMut> bufs) {
  for (IoSliceMut& b : bufs)
    if (b.size() != 0) return r.read(b.as_slice());
  return r.read(Slice<u8>());
}

// An empty buf succeeds without calling the reader. On failure the bytes already stored stay in
// buf, but their count is not reported.
Result<void> default_read_exact(Read& r, Slice<u8> buf) {
  u8* p = buf.data();
  usize left = buf.size();
  while (left > 0) {
    Result<usize> n = r.read(Slice<u8>(p, left));
    if (n.is_err()) {
      if (n.error().is_interrupted()) continue;
      return std::move(n).err();
    }
    if (n.value() == 0) return Err(Error(core::io::messages::READ_EXACT_EOF));
    p += n.value();
    left -= n.value();
  }
  return Ok();
}

Result<void> default_read_buf(Read& r, BorrowedCursor cursor) {
  const usize n = VORX_TRY(r.read(cursor.ensure_init().init_mut()));
  // A reader claiming more than it was lent is broken; advance() says so.
  cursor.advance(n);
  return Ok();
}

Result<void> default_read_buf_exact(Read& r, BorrowedCursor cursor) {
  while (cursor.capacity() > 0) {
    const usize before = cursor.written();
    // read_buf() returns no count, so progress is seen by comparing written() before and after the
    // call.
    Result<void> res = r.read_buf(cursor.reborrow());
    if (res.is_err()) {
      if (res.error().is_interrupted()) continue;
      return res;
    }
    if (cursor.written() == before) return Err(Error(core::io::messages::READ_EXACT_EOF));
  }
  return Ok();
}

}  // namespace vorx::alloc::io
