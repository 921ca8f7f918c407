// The Debug builders and their indenting adapter.
#include "vorx/core/fmt/builders.hpp"

#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::fmt {

namespace {

// Writes the Debug text of structs, tuples, lists, sets and maps as a run of writes to one
// Formatter. The name or opening bracket is already out when a builder exists; the entry methods
// add separators and values, and a finish method closes the brackets and turns the failure flag
// into a Result. With ALTERNATE set, each item goes through a short-lived formatter over a
// PadAdapter, while closing brackets go to the outer formatter and so land one level further out.
// The shortcuts at the end chain the same builder calls.
constexpr u32 PRETTY = flags::ALTERNATE;

// Read afresh on each call, so the formatter's flags must stay the same from the first entry to
// the finish, or separators and closing bracket would not match.
inline bool pretty(const Formatter* f) noexcept { return (f->options().flags & PRETTY) != 0; }

// Writes `pieces` (a value and literal texts around it) through a PadAdapter
// with the given line state, using a formatter with the same options.
struct Indented {
  // Declared before `f`, because members are initialised in declaration order and `f` gets its
  // sink from the adapter.
  PadAdapter adapter;
  Formatter f;
  // Handing on the outer options keeps ALTERNATE set, so a nested builder wraps this sink in an
  // adapter of its own: text two levels deep gets eight spaces. `on_newline` must outlive the
  // object.
  Indented(Formatter* outer, bool* on_newline) noexcept
      : adapter(outer->sink(), on_newline), f(Write::of(adapter), outer->options()) {}
};

}  // namespace

// ------------------------------------------------------------------ PadAdapter

Result PadAdapter::write_str(Str text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // Each round passes on one piece, up to and including its newline. With the line state true,
  // "a\nb" becomes four spaces, "a\n", four spaces, "b", and the state ends false. Empty text
  // writes nothing and leaves the state alone.
  while (p != end) {
    const char* nl = static_cast<const char*>(__builtin_memchr(p, '\n', static_cast<usize>(end - p)));
    const char* piece_end = nl ? nl + 1 : end;
    // The indent waits until more text arrives, so a trailing newline leaves no stray spaces
    // behind. A blank line inside a value does get its four spaces.
    if (*on_newline_ && out_.write_str("    ").is_err()) return Err(Error{});
    *on_newline_ = nl != nullptr;
    if (out_.write_str(Str(p, static_cast<usize>(piece_end - p))).is_err()) return Err(Error{});
    p = piece_end;
  }
  return Ok();
}

Result PadAdapter::write_char(char32 c) {
  if (*on_newline_ && out_.write_str("    ").is_err()) return Err(Error{});
  *on_newline_ = c == U'\n';
  return out_.write_char(c);
}

// ------------------------------------------------------------------ DebugStruct

bool DebugStruct::is_pretty() const noexcept { return pretty(fmt_); }

DebugStruct& DebugStruct::field_value(Str name, DebugValue value) {
  if (failed_) return *this;
  if (pretty(fmt_)) {
    // The brace is held back until a first field arrives, so a struct without fields prints as its
    // bare name.
    if (!has_fields_ && fmt_->write_str(" {\n").is_err()) {
      failed_ = true;
      return *this;
    }
    // A fresh true state is right for each field: " {\n" or the previous field's ",\n" has just
    // ended the line.
    bool on_newline = true;
    Indented out(fmt_, &on_newline);
    // The chain stops at the first failing write. Field x with value 1 gives "    x: 1,\n".
    failed_ = out.f.write_str(name).is_err() || out.f.write_str(": ").is_err() ||
              value.call(out.f).is_err() || out.f.write_str(",\n").is_err();
  } else {
    // "Point" grows by " { x: 1", then ", y: 2", and finish() adds " }".
    const Str prefix = has_fields_ ? Str(", ") : Str(" { ");
    failed_ = fmt_->write_str(prefix).is_err() || fmt_->write_str(name).is_err() ||
              fmt_->write_str(": ").is_err() || value.call(*fmt_).is_err();
  }
  has_fields_ = true;
  return *this;
}

Result DebugStruct::finish() {
  // Without fields no brace was opened, so none is closed. The pretty form needs no space before
  // the brace, since it starts a new line.
  if (!failed_ && has_fields_) failed_ = fmt_->write_str(pretty(fmt_) ? Str("}") : Str(" }")).is_err();
  if (failed_) return Err(Error{});
  return Ok();
}

Result DebugStruct::finish_non_exhaustive() {
  if (!failed_) {
    // Nothing has been opened yet, so both forms write the whole " { .. }" on one line.
    if (!has_fields_) {
      failed_ = fmt_->write_str(" { .. }").is_err();
    } else if (pretty(fmt_)) {
      bool on_newline = true;
      Indented out(fmt_, &on_newline);
      // The dots go through the adapter and are indented; the brace goes to the outer formatter
      // and lines up with the start of the struct.
      failed_ = out.f.write_str("..\n").is_err() || fmt_->write_str("}").is_err();
    } else {
      failed_ = fmt_->write_str(", .. }").is_err();
    }
  }
  if (failed_) return Err(Error{});
  return Ok();
}

// ------------------------------------------------------------------ DebugTuple

DebugTuple& DebugTuple::field_value(DebugValue value) {
  if (!failed_) {
    if (pretty(fmt_)) {
      // The parenthesis is written for the first field only; the else branch runs for later fields
      // and after a successful opening.
      if (fields_ == 0 && fmt_->write_str("(\n").is_err()) {
        failed_ = true;
      } else {
        bool on_newline = true;
        Indented out(fmt_, &on_newline);
        failed_ = value.call(out.f).is_err() || out.f.write_str(",\n").is_err();
      }
    } else {
      const Str prefix = fields_ == 0 ? Str("(") : Str(", ");
      failed_ = fmt_->write_str(prefix).is_err() || value.call(*fmt_).is_err();
    }
  }
  ++fields_;
  return *this;
}

Result DebugTuple::finish() {
  if (!failed_ && fields_ > 0) {
    // A single field without a name gets a trailing comma, "(1,)", to tell it from a parenthesised
    // value. The pretty form already wrote one. When the comma succeeds, the condition is false
    // and the else branch still writes the parenthesis.
    if (fields_ == 1 && empty_name_ && !pretty(fmt_) && fmt_->write_str(",").is_err()) failed_ = true;
    else failed_ = fmt_->write_str(")").is_err();
  }
  if (failed_) return Err(Error{});
  return Ok();
}

Result DebugTuple::finish_non_exhaustive() {
  if (!failed_) {
    if (fields_ == 0) {
      failed_ = fmt_->write_str("(..)").is_err();
    } else if (pretty(fmt_)) {
      bool on_newline = true;
      Indented out(fmt_, &on_newline);
      failed_ = out.f.write_str("..\n").is_err() || fmt_->write_str(")").is_err();
    } else {
      failed_ = fmt_->write_str(", ..)").is_err();
    }
  }
  if (failed_) return Err(Error{});
  return Ok();
}

// ------------------------------------------------------------------ lists and sets

void DebugInner::entry(DebugValue value) {
  if (failed_) return;
  if (pretty(fmt_)) {
    // The opening bracket is already out, so only the line break is added here, and an empty list
    // stays "[]" in the pretty form too.
    if (!has_fields_ && fmt_->write_str("\n").is_err()) {
      failed_ = true;
      return;
    }
    bool on_newline = true;
    Indented out(fmt_, &on_newline);
    failed_ = value.call(out.f).is_err() || out.f.write_str(",\n").is_err();
  } else {
    failed_ = (has_fields_ && fmt_->write_str(", ").is_err()) || value.call(*fmt_).is_err();
  }
  has_fields_ = true;
}

void DebugInner::finish_non_exhaustive(Str close) {
  if (failed_) return;
  if (!has_fields_) {
    failed_ = fmt_->write_str("..").is_err() || fmt_->write_str(close).is_err();
  } else if (pretty(fmt_)) {
    bool on_newline = true;
    Indented out(fmt_, &on_newline);
    failed_ = out.f.write_str("..\n").is_err() || fmt_->write_str(close).is_err();
  } else {
    failed_ = fmt_->write_str(", ..").is_err() || fmt_->write_str(close).is_err();
  }
}

namespace {
// Closes even when there were no entries, unlike a struct or tuple, because the opening bracket
// was written at creation.
Result close_inner(DebugInner& inner, Str close) {
  if (!inner.failed()) inner.record(inner.fmt()->write_str(close).is_err());
  if (inner.failed()) return Err(Error{});
  return Ok();
}
Result result_of(const DebugInner& inner) {
  if (inner.failed()) return Err(Error{});
  return Ok();
}
}  // namespace

Result DebugList::finish() { return close_inner(inner_, "]"); }
Result DebugList::finish_non_exhaustive() {
  inner_.finish_non_exhaustive("]");
  return result_of(inner_);
}
Result DebugSet::finish() { return close_inner(inner_, "}"); }
Result DebugSet::finish_non_exhaustive() {
  inner_.finish_non_exhaustive("}");
  return result_of(inner_);
}

// ------------------------------------------------------------------ DebugMap

DebugMap& DebugMap::key_value(DebugValue k, const panicking::Location& loc) {
  // Failure is tested before misuse here and in the methods below, so after a failed write a wrong
  // call order no longer panics.
  if (failed_) return *this;
  if (has_key_) panicking::panic("attempted to begin a new map entry without completing the previous one", loc);
  if (pretty(fmt_)) {
    if (!has_fields_ && fmt_->write_str("\n").is_err()) {
      failed_ = true;
      return *this;
    }
    // The line state is a member because the adapter made here is gone when value_value() builds
    // its own. After the key and ": " it is false, so the value continues on the same line without
    // an indent.
    on_newline_ = true;
    Indented out(fmt_, &on_newline_);
    failed_ = k.call(out.f).is_err() || out.f.write_str(": ").is_err();
  } else {
    failed_ = (has_fields_ && fmt_->write_str(", ").is_err()) || k.call(*fmt_).is_err() ||
              fmt_->write_str(": ").is_err();
  }
  has_key_ = true;
  return *this;
}

DebugMap& DebugMap::value_value(DebugValue v, const panicking::Location& loc) {
  if (failed_) return *this;
  if (!has_key_) panicking::panic("attempted to format a map value before its key", loc);
  if (pretty(fmt_)) {
    Indented out(fmt_, &on_newline_);
    // Takes up the line state the key left; a line break inside the value is still indented.
    failed_ = v.call(out.f).is_err() || out.f.write_str(",\n").is_err();
  } else {
    failed_ = v.call(*fmt_).is_err();
  }
  // Completes the pair, which allows the next key or a finish.
  has_key_ = false;
  has_fields_ = true;
  return *this;
}

Result DebugMap::finish(const panicking::Location& loc) {
  if (!failed_) {
    if (has_key_) panicking::panic("attempted to finish a map with a partial entry", loc);
    failed_ = fmt_->write_str("}").is_err();
  }
  if (failed_) return Err(Error{});
  return Ok();
}

Result DebugMap::finish_non_exhaustive(const panicking::Location& loc) {
  if (!failed_) {
    if (has_key_) panicking::panic("attempted to finish a map with a partial entry", loc);
    if (!has_fields_) {
      failed_ = fmt_->write_str("..}").is_err();
    } else if (pretty(fmt_)) {
      bool on_newline = true;
      Indented out(fmt_, &on_newline);
      failed_ = out.f.write_str("..\n").is_err() || fmt_->write_str("}").is_err();
    } else {
      failed_ = fmt_->write_str(", ..}").is_err();
    }
  }
  if (failed_) return Err(Error{});
  return Ok();
}

// ------------------------------------------------------------------ one-call shortcuts

Result Formatter::debug_struct_field1_finish(Str name, Str n1, DebugValue v1) {
  return debug_struct(name).field_value(n1, v1).finish();
}
Result Formatter::debug_struct_field2_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2) {
  return debug_struct(name).field_value(n1, v1).field_value(n2, v2).finish();
}
Result Formatter::debug_struct_field3_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2,
                                             Str n3, DebugValue v3) {
  return debug_struct(name).field_value(n1, v1).field_value(n2, v2).field_value(n3, v3).finish();
}
Result Formatter::debug_struct_field4_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2,
                                             Str n3, DebugValue v3, Str n4, DebugValue v4) {
  return debug_struct(name)
      .field_value(n1, v1)
      .field_value(n2, v2)
      .field_value(n3, v3)
      .field_value(n4, v4)
      .finish();
}
Result Formatter::debug_struct_field5_finish(Str name, Str n1, DebugValue v1, Str n2, DebugValue v2,
                                             Str n3, DebugValue v3, Str n4, DebugValue v4, Str n5,
                                             DebugValue v5) {
  return debug_struct(name)
      .field_value(n1, v1)
      .field_value(n2, v2)
      .field_value(n3, v3)
      .field_value(n4, v4)
      .field_value(n5, v5)
      .finish();
}

Result Formatter::debug_struct_fields_finish(Str name, Slice<const Str> names,
                                             Slice<const DebugValue> values,
                                             const panicking::Location& location) {
  // The loop below indexes `values` by the size of `names`, so the two must match before anything
  // is written.
  if (names.size() != values.size()) {
    const usize left = names.size();
    const usize right = values.size();
    panicking::assert_failed_inner(panicking::AssertKind::Eq, &left, &erased_fmt<Debug, usize>, &right,
                                   &erased_fmt<Debug, usize>, nullptr, location);
  }
  DebugStruct b = debug_struct(name);
  // After a failed write the remaining calls do nothing, and finish() reports the error.
  for (usize i = 0; i < names.size(); ++i) b.field_value(names.data()[i], values.data()[i]);
  return b.finish();
}

Result Formatter::debug_tuple_field1_finish(Str name, DebugValue v1) {
  return debug_tuple(name).field_value(v1).finish();
}
Result Formatter::debug_tuple_field2_finish(Str name, DebugValue v1, DebugValue v2) {
  return debug_tuple(name).field_value(v1).field_value(v2).finish();
}
Result Formatter::debug_tuple_field3_finish(Str name, DebugValue v1, DebugValue v2, DebugValue v3) {
  return debug_tuple(name).field_value(v1).field_value(v2).field_value(v3).finish();
}
Result Formatter::debug_tuple_field4_finish(Str name, DebugValue v1, DebugValue v2, DebugValue v3,
                                            DebugValue v4) {
  return debug_tuple(name).field_value(v1).field_value(v2).field_value(v3).field_value(v4).finish();
}
Result Formatter::debug_tuple_field5_finish(Str name, DebugValue v1, DebugValue v2, DebugValue v3,
                                            DebugValue v4, DebugValue v5) {
  return debug_tuple(name)
      .field_value(v1)
      .field_value(v2)
      .field_value(v3)
      .field_value(v4)
      .field_value(v5)
      .finish();
}
Result Formatter::debug_tuple_fields_finish(Str name, Slice<const DebugValue> values) {
  DebugTuple b = debug_tuple(name);
  for (const DebugValue& v : values) b.field_value(v);
  return b.finish();
}

namespace internal {
// Reached from DebugOnce before its callable would run again; `location` is where the DebugOnce
// was constructed, not where it was reused.
void debug_once_reused(const panicking::Location& location) {
  panicking::panic("formatting closure called more than once", location);
}
}  // namespace internal

}  // namespace vorx::core::fmt
