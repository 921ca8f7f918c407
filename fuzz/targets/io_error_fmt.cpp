// Display and Debug of I/O errors made from any raw OS code, any kind and
// the library's static messages, under any options: never a crash, the two
// forms agree on what they share, and the OS and simple forms allocate
// nothing.
#include <string_view>

#include "fuzz/support/allocation_count.hpp"
#include "fuzz/support/fuzz_input.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/io/messages.hpp"

namespace {

using vorx::fuzz::FuzzInput;
namespace fmt = vorx::core::fmt;
namespace io = vorx::core::io;

// A fixed buffer: writing into it allocates nothing.
struct FixedSink {
  char bytes[4096];
  size_t size = 0;
  fmt::Result write_str(vorx::core::Str s) {
    if (s.size() > sizeof bytes - size) return vorx::core::Err(fmt::Error{});
    memcpy(bytes + size, s.data(), s.size());
    size += s.size();
    return vorx::core::Ok();
  }
  std::string_view text() const { return {bytes, size}; }
};

const io::StaticMessage* const MESSAGES[] = {
    &io::messages::WRITE_ALL_EOF, &io::messages::READ_EXACT_EOF, &io::messages::INVALID_UTF8,
    &io::messages::BUFFERED_WRITE_ZERO, &io::messages::READ_BUFFER_ALLOC};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  FuzzInput in(data, size);
  const unsigned form = in.below(3);
  const vorx::i32 code = in.take<vorx::i32>();
  const unsigned kind = in.below(unsigned(io::ERROR_KIND_COUNT));
  const io::Error e = form == 0   ? io::Error::from_raw_os_error(code)
                      : form == 1 ? io::Error::from(io::ErrorKind(kind))
                                  : io::Error(*MESSAGES[kind % (sizeof MESSAGES / sizeof *MESSAGES)]);

  fmt::FormattingOptions o;
  o.flags = (in.take<vorx::u32>() & ~fmt::flags::FILL_MASK) | vorx::u32(vorx::fuzz::scalar_from(in.take<vorx::u32>()));
  o.width = in.take<vorx::u16>() % 200;
  o.precision = in.take<vorx::u16>() % 200;

  FixedSink display, debug, plain_debug;
  const size_t before = vorx::fuzz::allocations();
  fmt::Formatter fd(fmt::Write::of(display), o);
  const bool display_ok = fmt::Display<io::Error>::fmt(e, fd).is_ok();
  fmt::Formatter fg(fmt::Write::of(debug), o);
  const bool debug_ok = fmt::Debug<io::Error>::fmt(e, fg).is_ok();
  fmt::Formatter fp(fmt::Write::of(plain_debug));
  const bool plain_ok = fmt::Debug<io::Error>::fmt(e, fp).is_ok();
  const size_t made = vorx::fuzz::allocations() - before;

  vorx::fuzz::check(display_ok && debug_ok && plain_ok, "formatting an error failed");
  vorx::fuzz::check(made == 0, "formatting an OS, simple or static error allocated");
  // A static message is padded, so a precision of 0 may leave nothing of it.
  if (form != 2 || o.get_precision().is_none() || *o.get_precision() > 0)
    vorx::fuzz::check(!display.text().empty(), "an error's Display is empty", debug.text());
  vorx::fuzz::check(!debug.text().empty(), "an error's Debug is empty", display.text());
  if (form == 0) {
    // "{description} (os error {code})", and (without options, which the
    // record's fields honour) a Debug record naming the code and a message.
    char tail[32];
    const int n = snprintf(tail, sizeof tail, " (os error %d)", code);
    vorx::fuzz::check(display.text().ends_with(std::string_view(tail, size_t(n))), "OS error Display tail",
                      display.text());
    char head[32];
    const int m = snprintf(head, sizeof head, "Os { code: %d, kind: ", code);
    vorx::fuzz::check(plain_debug.text().starts_with(std::string_view(head, size_t(m))), "OS error Debug head",
                      plain_debug.text());
    vorx::fuzz::check(plain_debug.text().find("message: \"\"") == std::string_view::npos,
                      "an OS error without its message", plain_debug.text());
  }
  return 0;
}
