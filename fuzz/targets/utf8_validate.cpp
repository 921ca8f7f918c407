// The UTF-8 validator against a plain reference that decodes one byte at a
// time: the same verdict, the same valid prefix, the same error length.
// Also checks the well-formed prefix at each of the first 64 positions.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "fuzz/support/fuzz_input.hpp"
#include "fuzz/support/utf8_reference.hpp"
#include "vorx/core/str/from_utf8.hpp"

namespace {

struct Verdict {
  bool ok;
  size_t valid_up_to;
  int error_len;  // 0: the input ends inside a sequence
};

Verdict reference(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const vorx::fuzz::ReferenceSequence seq = vorx::fuzz::reference_sequence(p + i, n - i);
    if (seq.len == 0) return {false, i, seq.cut_short ? 0 : int(seq.subpart)};
    i += seq.len;
  }
  return {true, 0, 0};
}

std::string describe(bool ok, size_t valid_up_to, int error_len) {
  if (ok) return "ok";
  return "error at " + std::to_string(valid_up_to) + ", length " + std::to_string(error_len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Verdict want = reference(data, size);
  const auto got = vorx::str::from_utf8(vorx::Slice<const uint8_t>(data, size));
  const size_t got_up_to = got.is_ok() ? 0 : got.error().valid_up_to();
  const int got_len = got.is_ok() ? 0 : (got.error().error_len().is_some() ? int(*got.error().error_len()) : 0);
  vorx::fuzz::check(got.is_ok() == want.ok && got_up_to == want.valid_up_to && got_len == want.error_len,
                    "from_utf8 agrees with the reference", describe(got.is_ok(), got_up_to, got_len),
                    describe(want.ok, want.valid_up_to, want.error_len));
  if (got.is_ok())
    vorx::fuzz::check(got.value().size() == size && got.value().bytes() == data, "the text is the input itself");
  for (size_t i = 0; i < size && i < 64; ++i) {
    const size_t avail = size - i < 4 ? size - i : 4;
    const size_t len = vorx::fuzz::reference_sequence(data + i, avail).len;
    const size_t ours = vorx::core::str::well_formed_prefix(vorx::Slice<const uint8_t>(data + i, avail));
    vorx::fuzz::check(ours == len, "well_formed_prefix agrees with the reference", std::to_string(ours),
                      std::to_string(len));
  }
  return 0;
}
