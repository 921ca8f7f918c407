/*
 * Checks how an I/O error turns into text, which cause it reports and how it owns the object it
 * carries. Small helpers render an error in its display, debug and multi-line forms, and tables
 * compare the results with exact strings. Expected system messages mostly come from strerror in
 * the same process, so they follow the C library in use. Two local types act as carried objects:
 * Wrapped exposes a cause, Counted records its own destruction. The last test moves on to results,
 * whose failing unwrap ends the process and so runs in a death test.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <string_view>

#include "vorx/alloc/io/error_new.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/io/error.hpp"
#include "vorx/std/sys/pal/unix/os_error.hpp"
#include "tests/support/default_os_functions.hpp"

namespace {

using vorx::io::Error;
using vorx::io::ErrorKind;
namespace messages = vorx::io::messages;
namespace os = vorx::sys::pal::unix::os;
namespace osf = vorx::core::io::error::os_functions;

// The string_view looks into the temporary that format returns, which dies at the end of the full
// expression. The outer std::string copies the text before that, so the caller never holds a
// dangling view.
std::string display(const Error& e) { return std::string(std::string_view(vorx::format<"{}">(e))); }
std::string debug(const Error& e) { return std::string(std::string_view(vorx::format<"{:?}">(e))); }
std::string pretty(const Error& e) { return std::string(std::string_view(vorx::format<"{:#?}">(e))); }

// Returning a std::string copies the text at once, because a later strerror call may overwrite the
// buffer it handed out.
std::string c_text(int code) { return strerror(code); }

// An error object that names its cause.
struct Wrapped {
  Error cause;
  // Offers the stored cause as a type-erased reference. The ErrorSource test reaches it through
  // the outer error and downcasts it back to Error.
  vorx::Option<vorx::core::error::ErrorRef> source() const {
    return vorx::Some(vorx::core::error::error_ref(cause));
  }
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const { return f.write_str("wrapped"); }
  vorx::core::fmt::Result fmt_debug(vorx::core::fmt::Formatter& f) const {
    return f.write_str("Wrapped");
  }
};

// A bare kind prints its description and a static message prints its text. An OS code prints the
// system text followed by the number, even when the code is negative or unknown. A custom error
// prints only what its object prints, so its kind does not show and an empty text gives empty
// output.
TEST(ErrorDisplay, EveryForm) {
  struct Case {
    int line;
    Error error;
    std::string want;
  };
  Case cases[] = {
      {__LINE__, Error(ErrorKind::NotFound), "entity not found"},
      {__LINE__, Error(ErrorKind::Uncategorized), "uncategorized error"},
      {__LINE__, Error(messages::WRITE_ALL_EOF), "failed to write whole buffer"},
      {__LINE__, Error::from_raw_os_error(ENOENT), c_text(ENOENT) + " (os error 2)"},
      {__LINE__, Error::from_raw_os_error(ENFILE), c_text(ENFILE) + " (os error 23)"},
      {__LINE__, Error::from_raw_os_error(EMFILE), c_text(EMFILE) + " (os error 24)"},
      {__LINE__, Error::from_raw_os_error(4242), "Unknown error 4242 (os error 4242)"},
      {__LINE__, Error::from_raw_os_error(-3), "Unknown error -3 (os error -3)"},
      {__LINE__, Error::make(ErrorKind::InvalidData, "bad header"), "bad header"},
      {__LINE__, Error::make(ErrorKind::Other, ""), ""},
      {__LINE__, Error::make(ErrorKind::Other, Error(messages::INVALID_UTF8)),
       "stream did not contain valid UTF-8"},
      {__LINE__, Error::other(Wrapped{Error(ErrorKind::BrokenPipe)}), "wrapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(display(c.error), c.want);
  }
  // The rows above compare strerror with itself, so they would pass with any wording. This pins
  // one real message.
  EXPECT_EQ(c_text(ENOENT), "No such file or directory");
}

// Width, fill and precision apply only to an error built from a static message. The other forms
// write straight through and ignore them.
TEST(ErrorDisplay, OnlyTheStaticFormPadsAsAWhole) {
  // The message has 18 characters, so a width of 12 adds nothing and cuts nothing, while the width
  // of 20 below adds two spaces.
  EXPECT_EQ(std::string_view(vorx::format<"[{:>12}]">(Error(messages::INVALID_PORT))), "[invalid port value]");
  EXPECT_EQ(std::string_view(vorx::format<"[{:>20}]">(Error(messages::INVALID_PORT))),
            "[  invalid port value]");
  // Precision cuts first, leaving the 7 characters of "invalid". The remaining 22 - 7 = 15 fill
  // characters are centred as 7 on the left and 8 on the right.
  EXPECT_EQ(std::string_view(vorx::format<"[{:-^22.7}]">(Error(messages::INVALID_PORT))),
            "[-------invalid--------]");
  EXPECT_EQ(std::string_view(vorx::format<"[{:>20}]">(Error(ErrorKind::TimedOut))), "[timed out]");
  EXPECT_EQ(std::string_view(vorx::format<"[{:>20}]">(Error::make(ErrorKind::Other, "abc"))), "[abc]");
  EXPECT_EQ(std::string_view(vorx::format<"[{:>40}]">(Error::from_raw_os_error(EPIPE))),
            "[" + c_text(EPIPE) + " (os error 32)]");
}

// Each form has its own outer shape: Kind, Error, Os or Custom. The Custom form prints the debug
// text of its object, so a plain string comes out quoted and escaped, and a carried Error shows
// its own full shape inside. Code 58 shows that a number without a specific kind is still printed
// with its message.
TEST(ErrorDebug, EveryForm) {
  struct Case {
    int line;
    Error error;
    std::string want;
  };
  Case cases[] = {
      {__LINE__, Error(ErrorKind::NotFound), "Kind(NotFound)"},
      {__LINE__, Error(messages::NUL_IN_DATA),
       "Error { kind: InvalidInput, message: \"nul byte found in provided data\" }"},
      {__LINE__, Error::from_raw_os_error(ENOENT),
       "Os { code: 2, kind: NotFound, message: \"" + c_text(ENOENT) + "\" }"},
      {__LINE__, Error::from_raw_os_error(58),
       "Os { code: 58, kind: Uncategorized, message: \"" + c_text(58) + "\" }"},
      {__LINE__, Error::make(ErrorKind::InvalidData, "say \"hi\"\n"),
       "Custom { kind: InvalidData, error: \"say \\\"hi\\\"\\n\" }"},
      {__LINE__, Error::make(ErrorKind::Other, ""), "Custom { kind: Other, error: \"\" }"},
      {__LINE__, Error::make(ErrorKind::Other, Error(messages::WRITE_ALL_EOF)),
       "Custom { kind: Other, error: Error { kind: WriteZero, message: \"failed to write whole buffer\" } }"},
      {__LINE__, Error::make(ErrorKind::TimedOut, Error(ErrorKind::Interrupted)),
       "Custom { kind: TimedOut, error: Kind(Interrupted) }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(debug(c.error), c.want);
  }
}

TEST(ErrorDebug, AlternateFormIsMultiLine) {
  EXPECT_EQ(pretty(Error(ErrorKind::NotFound)), "Kind(\n    NotFound,\n)");
  EXPECT_EQ(pretty(Error(messages::INVALID_TIMESTAMP)),
            "Error {\n    kind: InvalidData,\n    message: \"invalid timestamp\",\n}");
  EXPECT_EQ(pretty(Error::from_raw_os_error(EACCES)),
            "Os {\n    code: 13,\n    kind: PermissionDenied,\n    message: \"" + c_text(EACCES) + "\",\n}");
  // The multi-line style must reach the carried error too: its fields sit 8 spaces in, one level
  // below the outer ones, and each level closes with a trailing comma.
  EXPECT_EQ(pretty(Error::make(ErrorKind::Other, Error(messages::NO_PIDFD))),
            "Custom {\n"
            "    kind: Other,\n"
            "    error: Error {\n"
            "        kind: Uncategorized,\n"
            "        message: \"no pidfd was created.\",\n"
            "    },\n"
            "}");
}

TEST(ErrorDebug, ErrorKindTexts) {
  EXPECT_EQ(std::string_view(vorx::format<"{:?} / {}">(ErrorKind::FilesystemLoop, ErrorKind::FilesystemLoop)),
            "FilesystemLoop / filesystem loop or indirection limit (e.g. symlink loop)");
  // Written straight through: no padding.
  EXPECT_EQ(std::string_view(vorx::format<"[{:>12}]">(ErrorKind::Other)), "[other error]");
}

// The defaults: no text at all, kind Uncategorized.
class DefaultOsFunctions : public vorx::testing::DefaultOsFunctions {};

// The space before the bracket is written even when the message is empty. The kind comes from the
// replaceable functions as well, so ENOENT is no longer NotFound here.
TEST_F(DefaultOsFunctions, OsFormPrintsOnlyTheCode) {
  EXPECT_EQ(display(Error::from_raw_os_error(ENOENT)), " (os error 2)");
  EXPECT_EQ(debug(Error::from_raw_os_error(ENOENT)), "Os { code: 2, kind: Uncategorized, message: \"\" }");
}

// A custom error passes the question on to the object it carries and does not name that object as
// the cause. For Wrapped, source therefore yields the zero-timeout error inside it, while get_ref
// yields Wrapped itself.
TEST(ErrorSource, ForwardsToTheInnerObject) {
  EXPECT_TRUE(Error(ErrorKind::NotFound).source().is_none());
  EXPECT_TRUE(Error(messages::WRITE_ALL_EOF).source().is_none());
  EXPECT_TRUE(Error::from_raw_os_error(2).source().is_none());
  // A text has no cause; neither does an inner simple error.
  EXPECT_TRUE(Error::make(ErrorKind::Other, "x").source().is_none());
  EXPECT_TRUE(Error::make(ErrorKind::Other, Error(ErrorKind::NotFound)).source().is_none());

  const Error wrapped = Error::other(Wrapped{Error(messages::ZERO_TIMEOUT)});
  auto source = wrapped.source();
  ASSERT_TRUE(source.is_some());
  EXPECT_EQ(std::string_view(vorx::format<"{} / {:?}">(*source, *source)),
            "cannot set a 0 duration timeout / Error { kind: InvalidInput, message: \"cannot set a 0 "
            "duration timeout\" }");
  // A downcast gives null when the type does not match, so this proves the cause is still a real
  // Error and not just its text.
  ASSERT_NE(source->downcast<Error>(), nullptr);
  EXPECT_EQ(source->downcast<Error>()->kind(), ErrorKind::InvalidInput);
  EXPECT_TRUE(wrapped.cause().is_some());
  ASSERT_TRUE(wrapped.get_ref().is_some());
  EXPECT_NE(wrapped.get_ref()->downcast<Wrapped>(), nullptr);
  EXPECT_EQ(wrapped.get_ref()->downcast<Error>(), nullptr);
}

// A broken sequence gives one replacement for its longest valid beginning. For E2 82 x, the first
// two bytes could start a character, so they share one mark and x is kept. For ED A0 80, A0 may
// not follow ED, so each of the three bytes gets its own mark.
TEST(Utf8Lossy, ReplacesEachIllFormedSequence) {
  struct Case {
    int line;
    std::string_view bytes;
    std::string_view want;
  };
  // The literal after \xff is split because a hex escape takes in every hex digit that follows,
  // and b is one.
  const Case cases[] = {
      {__LINE__, "plain", "plain"},
      {__LINE__, "caf\xc3\xa9", "caf\u00e9"},
      {__LINE__, "a\xff" "b", "a\ufffd" "b"},
      {__LINE__, "\xc3", "\ufffd"},                       // truncated at the end
      {__LINE__, "\xe2\x82" "x", "\ufffd" "x"},           // one replacement for the prefix
      {__LINE__, "\xed\xa0\x80", "\ufffd\ufffd\ufffd"},   // a surrogate is three bad bytes
      {__LINE__, "\xf4\x90\x80\x80", "\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
      {__LINE__, "\xc0\xaf", "\ufffd\ufffd"},             // overlong
      {__LINE__, "\xf0\x9f\x98\x80!", "\U0001F600!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Wraps the raw writer as a printable value so it can run through format. The lambda holds c
    // by reference, which is fine because text is used only within this iteration.
    auto text = vorx::core::fmt::from_fn([&](vorx::core::fmt::Formatter& f) {
      return os::write_utf8_lossy(reinterpret_cast<const vorx::u8*>(c.bytes.data()), c.bytes.size(), f);
    });
    EXPECT_EQ(std::string_view(vorx::format<"{}">(text)), c.want);
  }
}

// Counts the releases of an inner object.
struct Counted {
  // Null marks an object that has been moved from and must count nothing.
  int* drops;
  explicit Counted(int* d) : drops(d) {}
  // Hands the counter over and clears the source, so a chain of moves ends in one count. Declaring
  // this constructor also removes copying, which would otherwise count the same object twice.
  Counted(Counted&& o) noexcept : drops(std::exchange(o.drops, nullptr)) {}
  ~Counted() {
    if (drops != nullptr) ++*drops;
  }
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const { return f.write_str("counted"); }
  vorx::core::fmt::Result fmt_debug(vorx::core::fmt::Formatter& f) const { return f.write_str("Counted"); }
};

// The object travels from a to b, into r and then into s. Nothing may be released on the way, so
// the count is still 0 before the block ends and exactly 1 after it, although four owners have
// been destroyed.
TEST(CustomError, ReleasesItsObjectOnceWhoeverEndsUpOwningIt) {
  int drops = 0;
  {
    Error a = Error::make(ErrorKind::Other, Counted(&drops));
    Error b = std::move(a);
    vorx::io::Result<void> r = vorx::Err(std::move(b));
    vorx::io::Result<int> s = vorx::Err(std::move(r).unwrap_err());
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(s.error().kind(), ErrorKind::Other);
  }
  EXPECT_EQ(drops, 1);
  {
    Error a = Error::make(ErrorKind::Other, Counted(&drops));
    a = Error(ErrorKind::NotFound);  // the old value goes at once
    EXPECT_EQ(drops, 2);
  }
  // Still 2: by the end of the block a holds a bare kind, so destroying it releases no counted
  // object.
  EXPECT_EQ(drops, 2);
}

TEST(CustomError, KeepsItsKindAndTheTextCapacity) {
  const Error e = Error::make(ErrorKind::ResourceBusy, "busy now");
  EXPECT_EQ(e.kind(), ErrorKind::ResourceBusy);
  EXPECT_EQ(e.form(), Error::Form::Custom);
  EXPECT_TRUE(e.raw_os_error().is_none());
  EXPECT_FALSE(e.is_interrupted());
  // The interrupted check follows the kind given at creation, so it also holds for an error that
  // carries text and has no OS code.
  EXPECT_TRUE(Error::make(ErrorKind::Interrupted, "again").is_interrupted());
  const auto* inner = e.get_ref()->downcast<vorx::alloc::io::StringError>();
  ASSERT_NE(inner, nullptr);
  // "busy now" is 8 bytes long and the capacity must equal that, so the text is stored without
  // spare room.
  EXPECT_EQ(inner->text.capacity(), 8u);
}

}  // namespace

namespace {

// A failing unwrap ends the process, so those calls run in a child whose standard error is matched
// as a regular expression; that is why brackets and braces are escaped. The successful unwrap runs
// directly and simply returns.
TEST(IoResultVoidFmt, DebugAndUnwrap) {
  const vorx::io::Result<void> ok = vorx::Ok();
  const vorx::io::Result<void> failed = vorx::Err(ErrorKind::NotFound);
  EXPECT_EQ(std::string_view(vorx::format<"{:?} {:?}">(ok, failed)), "Ok(()) Err(Kind(NotFound))");
  ok.unwrap();
  EXPECT_DEATH(failed.unwrap(), "called `Result::unwrap\\(\\)` on an `Err` value: Kind\\(NotFound\\)");
  // The pattern begins with this file's name, so the failure must be reported at the caller. The
  // given text takes the place of the standard unwrap wording, and the error's debug form follows
  // it.
  EXPECT_DEATH(failed.expect("opening the log"),
               "error_fmt_test.cpp:[0-9]+:[0-9]+:\nopening the log: Kind\\(NotFound\\)");
  vorx::io::Result<int> os = vorx::Err(Error::from_raw_os_error(EEXIST));
  EXPECT_DEATH(os.unwrap(), "called `Result::unwrap\\(\\)` on an `Err` value: Os \\{ code: 17, kind: "
                            "AlreadyExists, message: \"File exists\" \\}");
}

}  // namespace
