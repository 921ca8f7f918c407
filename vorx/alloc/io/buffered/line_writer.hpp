// LineWriter<W>: a BufWriter that sends each complete line on at once.
//
//   vorx::io::LineWriter log(file);
//   vorx::write<"step {} done\n">(log, n);   // reaches `file` now
//   log.write_all(vorx::io::as_bytes("partial"));  // waits for its newline
//
// Standard output is a LineWriter of 1024 bytes over descriptor 1.
#pragma once

#include "vorx/alloc/io/buffered/buf_writer.hpp"
#include "vorx/alloc/io/buffered/line_writer_shim.hpp"

namespace vorx::alloc::io {

template <class W>
class LineWriter final : public Write {
 public:
  static constexpr usize DEFAULT_CAPACITY = 1024;

  explicit LineWriter(W inner) : LineWriter(DEFAULT_CAPACITY, std::move(inner)) {}
  LineWriter(usize capacity, W inner) : inner_(capacity, std::move(inner)) {}
  LineWriter(LineWriter&&) = default;

  Result<usize> write(Slice<const u8> buf) override { return LineWriterShim<W>(inner_).write(buf); }
  Result<void> write_all(Slice<const u8> buf) override { return LineWriterShim<W>(inner_).write_all(buf); }
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override {
    return LineWriterShim<W>(inner_).write_vectored(bufs);
  }
  Result<void> flush() override { return inner_.flush(); }

  BufWriter<W>& buffered() noexcept { return inner_; }
  const W& get_ref() const noexcept { return inner_.get_ref(); }
  W& get_mut() noexcept { return inner_.get_mut(); }

 private:
  BufWriter<W> inner_;
};

}  // namespace vorx::alloc::io
