/*
 * Turns the receive errors into text: display forms go through the formatter's pad, debug forms
 * write the bare name with write_str.
 */
#include "vorx/std/sync/mpsc/recv_errors.hpp"

namespace vorx::sync::mpsc {

namespace {
// Shared by RecvError and a disconnected TryRecvError, so the two read alike; RecvTimeoutError has
// its own wording.
constexpr const char* CLOSED = "receiving on a closed channel";
}  // namespace

core::fmt::Result RecvError::fmt(core::fmt::Formatter& f) const { return f.pad(CLOSED); }
core::fmt::Result RecvError::fmt_debug(core::fmt::Formatter& f) const { return f.write_str("RecvError"); }

core::fmt::Result TryRecvError::fmt(core::fmt::Formatter& f) const {
  return f.pad(kind == Empty ? "receiving on an empty channel" : CLOSED);
}
core::fmt::Result TryRecvError::fmt_debug(core::fmt::Formatter& f) const {
  return f.write_str(kind == Empty ? "Empty" : "Disconnected");
}

core::fmt::Result RecvTimeoutError::fmt(core::fmt::Formatter& f) const {
  // Only Timeout is tested, here and in fmt_debug, so a kind added later would print as
  // Disconnected.
  return f.pad(kind == Timeout ? "timed out waiting on channel" : "channel is empty and sending half is closed");
}
core::fmt::Result RecvTimeoutError::fmt_debug(core::fmt::Formatter& f) const {
  return f.write_str(kind == Timeout ? "Timeout" : "Disconnected");
}

}  // namespace vorx::sync::mpsc
