// The personality routine's reading of a frame's language-specific data on
// arbitrary bytes: it answers or declines, and never reads outside the
// table it was given (the replay and the fuzzer hand the table over in a
// block of exactly its size, so a read past it is caught).
#include "fuzz/support/fuzz_input.hpp"
#include "vorx/panic_unwind/lsda.hpp"

namespace {
namespace lsda = vorx::panic_unwind::lsda;
using vorx::usize;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  vorx::fuzz::FuzzInput in(data, size);
  // Bases near the table's own address make pc-relative and base-relative
  // encodings land both inside and outside it.
  const unsigned shape = in.take<unsigned char>();
  const usize here = reinterpret_cast<usize>(data);
  lsda::Frame frame{};
  frame.func_start = (shape & 1) ? 0 : here + in.take<unsigned char>();
  frame.ip = frame.func_start + in.take<vorx::u16>();
  frame.text_base = (shape & 2) ? 0 : here + in.take<unsigned char>();
  frame.data_base = (shape & 4) ? 0 : here - in.take<unsigned char>();

  const size_t used = size - in.remaining();
  const unsigned char* table = data + used;
  const unsigned char* end = data + size;

  vorx::core::Option<lsda::Found> found = lsda::find_action(table, end, frame);
  if (found.is_some() && found->action == lsda::Action::Terminate)
    vorx::fuzz::check(found->landing_pad == 0, "a terminate answer carries a landing pad");

  // Every direct encoding on the same bytes: a pointer or none, inside the
  // table (an indirect one reads the word it points at, by design).
  for (unsigned enc = 0; enc < 0x80; enc += 1 + (shape >> 5)) {
    const unsigned char* pos = table;
    vorx::core::Option<usize> p = lsda::read_encoded_pointer(&pos, end, vorx::u8(enc), frame);
    vorx::fuzz::check(pos >= table && pos <= end, "an encoded pointer read moved outside the table");
    if (p.is_none()) vorx::fuzz::check(pos == table, "a failed read moved the position");
  }
  return 0;
}
