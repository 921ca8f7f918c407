// Debug of the clock readings and Display of the wall-clock error.
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/time/time.hpp"

namespace vorx::core::fmt {

namespace {
// Both clock types print through here, so their Debug output differs only in the name.
Result debug_timespec(Str name, const sys::time::Timespec& t, Formatter& f) {
  // Seconds are signed but nanoseconds are not, so half a second before the epoch prints as
  // tv_sec: -1, tv_nsec: 500000000.
  const i64 sec = t.tv_sec();
  const u32 nsec = t.tv_nsec();
  return f.debug_struct(name).field("tv_sec", sec).field("tv_nsec", nsec).finish();
}
}  // namespace

Result Debug<vorx::time::Instant>::fmt(const vorx::time::Instant& i, Formatter& f) {
  return debug_timespec("Instant", i.as_timespec(), f);
}

Result Debug<vorx::time::SystemTime>::fmt(const vorx::time::SystemTime& t, Formatter& f) {
  return debug_timespec("SystemTime", t.as_timespec(), f);
}

// The text is fixed, so the error goes unread; the amount shows only through Debug or duration().
Result Display<vorx::time::SystemTimeError>::fmt(const vorx::time::SystemTimeError&, Formatter& f) {
  return f.write_str("second time provided was later than self");
}

Result Debug<vorx::time::SystemTimeError>::fmt(const vorx::time::SystemTimeError& e, Formatter& f) {
  // The span is printed by Duration's own Debug, which supplies the unit.
  const core::time::Duration d = e.duration();
  return f.debug_tuple("SystemTimeError").field(d).finish();
}

}  // namespace vorx::core::fmt
