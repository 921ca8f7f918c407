// The entry points whose messages carry numbers.
//
// Interim: until the formatting engine exists, the message is assembled on
// the stack and raised as a plain text. The frame that holds the text is
// never left, since the panic either aborts or unwinds past it only after
// the handler has taken the message.
#include "vorx/core/fmt/decimal.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::panicking {

namespace {

struct Line {
  char bytes[256];
  usize size = 0;

  Line& operator<<(Str piece) {
    const usize n = piece.size() < sizeof bytes - size ? piece.size() : sizeof bytes - size;
    __builtin_memcpy(bytes + size, piece.data(), n);
    size += n;
    return *this;
  }
  Line& dec(u64 v) {
    char digits[fmt::kMaxU64Digits];
    return *this << fmt::decimal_digits(v, digits + sizeof digits);
  }
  Line& hex(u128 v) {
    char digits[34];
    char* p = digits + sizeof digits;
    do {
      *--p = "0123456789abcdef"[static_cast<unsigned>(v & 15)];
      v >>= 4;
    } while (v != 0);
    *this << "0x";
    return *this << Str(p, static_cast<usize>(digits + sizeof digits - p));
  }
  Str text() const { return Str(bytes, size); }
};

}  // namespace

void panic_bounds_check(usize index, usize len, const Location& location) {
  Line line;
  line << "index out of bounds: the len is ";
  line.dec(len) << " but the index is ";
  line.dec(index);
  panic(line.text(), location);
}

void panic_misaligned_pointer_dereference(usize required, usize found, const Location& location) {
  Line line;
  line << "misaligned pointer dereference: address must be a multiple of ";
  line.hex(required) << " but is ";
  line.hex(found);
  panic_nounwind_fmt(fmt::Arguments::from_str(line.text()), false, location);
}

void panic_invalid_enum_construction(u128 value, const Location& location) {
  Line line;
  line << "trying to construct an enum from an invalid value ";
  line.hex(value);
  panic_nounwind_fmt(fmt::Arguments::from_str(line.text()), false, location);
}

}  // namespace vorx::core::panicking
