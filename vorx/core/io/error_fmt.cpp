// Display and Debug of ErrorKind and of every form of Error.
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/decimal.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::core::fmt {

namespace {

using io::internal::ErrorAccess;

// The code as a plain decimal, whatever the formatter's options.
Result write_code(i32 code, Formatter& f) {
  // One byte beyond the longest u64 keeps room for a minus sign, since the digits are placed
  // against the end of the buffer.
  char buf[1 + MAX_U64_DIGITS];
  // Widening to 64 bits before negating avoids signed overflow at the lowest i32: -2147483648
  // gives 2147483648.
  const u64 magnitude = code < 0 ? 0 - static_cast<u64>(i64{code}) : static_cast<u64>(code);
  const Str digits = decimal_digits(magnitude, buf + sizeof buf);
  usize start = static_cast<usize>(digits.data() - buf);
  // For -5 the digit sits in the last byte and the sign goes into the byte before it, so start
  // moves back by one.
  if (code < 0) buf[--start] = '-';
  return f.write_str(Str(buf + start, sizeof buf - start));
}

// The installed text for an OS code.
Result write_os_text(i32 code, Formatter& f) {
  return io::error::os_functions::get().format(code, f);
}

}  // namespace

// Uses write_str and not pad, so the formatter's width does not apply to a kind.
Result Display<io::ErrorKind>::fmt(io::ErrorKind kind, Formatter& f) {
  return f.write_str(io::description(kind));
}

Result Debug<io::ErrorKind>::fmt(io::ErrorKind kind, Formatter& f) {
  return f.write_str(io::name(kind));
}

Result Display<io::Error>::fmt(const io::Error& error, Formatter& f) {
  switch (error.form()) {
    case io::Error::Form::StaticMessage:
      // The stored message goes through pad, unlike the OS and simple forms, which write their
      // text directly.
      return f.pad(ErrorAccess::static_message(error).message);
    case io::Error::Form::Custom: {
      const io::Custom& custom = ErrorAccess::custom(error);
      // The inner object writes the whole output; the record's own kind does not appear in it.
      return custom.error_table->display(custom.error, f);
    }
    case io::Error::Form::Os: {
      const i32 code = ErrorAccess::os_code(error);
      // VORX_TRY returns on the first failed write, so a sink may be left with the text but no
      // code. Code 2 ends in " (os error 2)".
      VORX_TRY(write_os_text(code, f));
      VORX_TRY(f.write_str(" (os error "));
      VORX_TRY(write_code(code, f));
      return f.write_str(")");
    }
    case io::Error::Form::Simple:
      break;
  }
  // Only the simple form gets here, as the other cases return; its kind is read from the word
  // itself.
  return f.write_str(io::description(error.kind()));
}

Result Debug<io::Error>::fmt(const io::Error& error, Formatter& f) {
  switch (error.form()) {
    case io::Error::Form::StaticMessage: {
      const io::StaticMessage& message = ErrorAccess::static_message(error);
      return f.debug_struct("Error").field("kind", message.kind).field("message", message.message).finish();
    }
    case io::Error::Form::Custom: {
      const io::Custom& custom = ErrorAccess::custom(error);
      return f.debug_struct("Custom")
          .field("kind", custom.kind)
          .field_with("error", [&](Formatter& g) { return custom.error_table->debug(custom.error, g); })
          .finish();
    }
    case io::Error::Form::Os: {
      const i32 code = ErrorAccess::os_code(error);
      // The text goes between quotes as it is, without escaping.
      return f.debug_struct("Os")
          .field("code", code)
          .field("kind", error.kind())
          .field_with("message",
                      [&](Formatter& g) -> Result {
                        // The installed record streams its text into g and hands back no Str, so
                        // the quotes are written by hand around that call.
                        VORX_TRY(g.write_str("\""));
                        VORX_TRY(write_os_text(code, g));
                        return g.write_str("\"");
                      })
          .finish();
    }
    case io::Error::Form::Simple:
      break;
  }
  // A simple NotFound error prints as Kind(NotFound), which sets it apart from the struct-like
  // output of the other forms.
  return f.debug_tuple("Kind").field(error.kind()).finish();
}

}  // namespace vorx::core::fmt
