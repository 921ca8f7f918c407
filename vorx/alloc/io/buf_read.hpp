// BufRead: a reader with an internal buffer that it lends out, which makes
// line and delimiter reads cheap.
//
//   vorx::String line;
//   while (in.read_line(line).unwrap() != 0) { use(line); line.clear(); }
//
//   auto lines = in.lines();
//   while (auto l = lines.next()) { vorx::String text = std::move(*l).unwrap(); ... }
#pragma once

#include <utility>

#include "vorx/alloc/io/read.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/iter/next_cursor.hpp"

namespace vorx::alloc::io {

class VORX_API BufRead : public Read {
 public:
  // The buffered bytes, reading more first when there are none. Empty means
  // end of input.
  virtual Result<Slice<const u8>> fill_buf() = 0;

  // Marks `n` bytes of what fill_buf lent as used.
  virtual void consume(usize n) = 0;

  // Appends bytes to `buf` up to and including `delim` or the end of input;
  // returns the count appended (0 at end of input). Interrupted fills are
  // retried.
  virtual Result<usize> read_until(u8 delim, Vec<u8>& buf);

  // read_until a newline, into a String: on bytes that are not UTF-8 the
  // String is left as it was and the call fails with InvalidData.
  Result<usize> read_line(String& buf);

 protected:
  BufRead() = default;
  BufRead(const BufRead&) = default;
  BufRead& operator=(const BufRead&) = default;
  ~BufRead() = default;
};

VORX_API Result<usize> read_until(BufRead& r, u8 delim, Vec<u8>& buf);
VORX_API Result<usize> read_line(BufRead& r, String& buf);

inline Result<usize> BufRead::read_line(String& buf) { return io::read_line(*this, buf); }

// The lines of a buffered reader, without their "\n" or "\r\n"; owns the
// reader (a lock, a BufReader ...).
template <class B>
class Lines {
 public:
  explicit Lines(B reader) : reader_(std::move(reader)) {}

  // The next line; None at end of input.
  Option<Result<String>> next() {
    String line;
    Result<usize> n = reader_.read_line(line);
    if (n.is_err()) return Some(Result<String>(core::Err(std::move(n.error()))));
    if (n.value() == 0) return core::None;
    Vec<u8>& bytes = line.as_mut_vec();
    if (!bytes.is_empty() && bytes.data()[bytes.len() - 1] == '\n') {
      bytes.set_len(bytes.len() - 1);
      if (!bytes.is_empty() && bytes.data()[bytes.len() - 1] == '\r') bytes.set_len(bytes.len() - 1);
    }
    return Some(Result<String>(core::Ok(std::move(line))));
  }

  // Range-for: `for (auto line : reader.lines())`, each a Result<String>.
  using Cursor = core::iter::NextCursor<Lines>;
  Cursor begin() { return Cursor(*this); }
  core::iter::NextSentinel end() const noexcept { return {}; }

  B& get_mut() noexcept { return reader_; }

 private:
  B reader_;
};

}  // namespace vorx::alloc::io
