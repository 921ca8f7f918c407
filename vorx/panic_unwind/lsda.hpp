// Reading the language-specific data area (LSDA) of a frame: which landing
// pad, if any, applies to an instruction pointer, and what kind it is.
//
// The format is the one of the platform's zero-cost unwinding ABI:
//
//   header      landing-pad base encoding (0xff: the function start,
//               otherwise an encoded pointer follows); type-table encoding
//               (when not 0xff, a ULEB128 offset to the end of the type
//               table follows); call-site encoding; call-site table length
//   call sites  start, length, landing pad (offsets in the call-site
//               encoding's value format) and an action index (ULEB128)
//   actions     records of a SLEB128 type index and a SLEB128 link
//   type table  ending at the offset given in the header
//
// A malformed table yields no answer, never a read outside it: every read
// of the call-site table stays within the length the header gives, and an
// action record must lie between the end of the call-site table and the
// end of the type table. Without a type table an action record may only
// say clean-up (type index 0). For a catch or filter the whole chain of
// action records is read, with the type-table entries its catch clauses
// name, and a broken record or entry anywhere in it makes the table
// malformed.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::panic_unwind::lsda {

// The pointer encodings of the unwinding ABI (DW_EH_PE_*).
namespace encoding {
inline constexpr u8 ABS_PTR = 0x00;
inline constexpr u8 ULEB128 = 0x01;
inline constexpr u8 UDATA2 = 0x02;
inline constexpr u8 UDATA4 = 0x03;
inline constexpr u8 UDATA8 = 0x04;
inline constexpr u8 SLEB128 = 0x09;
inline constexpr u8 SDATA2 = 0x0a;
inline constexpr u8 SDATA4 = 0x0b;
inline constexpr u8 SDATA8 = 0x0c;
inline constexpr u8 PC_REL = 0x10;
inline constexpr u8 TEXT_REL = 0x20;
inline constexpr u8 DATA_REL = 0x30;
inline constexpr u8 FUNC_REL = 0x40;
inline constexpr u8 ALIGNED = 0x50;
inline constexpr u8 INDIRECT = 0x80;
inline constexpr u8 OMIT = 0xff;
}  // namespace encoding

// What the frame wants done for the exception.
enum class Action : u8 {
  None,       // no landing pad here: keep unwinding
  Cleanup,    // run the landing pad, which resumes unwinding
  Catch,      // the landing pad catches
  Filter,     // the landing pad checks an exception specification
  Terminate,  // the instruction pointer is in no call site
};

struct Found {
  Action action;
  usize landing_pad;  // the address to resume at, for Cleanup, Catch, Filter
  // For Catch and Filter, what the rest of the pad's action chain says (a
  // forced unwind needs it: it runs a pad's clean-up but is never caught):
  // a clean-up record (type index 0) follows, and a catch clause of the
  // chain takes every exception (a null type-table entry).
  bool has_cleanup = false;
  bool catches_all = false;
};

// The frame being unwound.
struct Frame {
  usize ip;          // inside the call instruction (a return address minus 1)
  usize func_start;  // 0 when unknown
  usize text_base;
  usize data_base;
};

// The action for `frame.ip` in the LSDA at `lsda` (null: no LSDA, action
// None); None when the table is malformed or uses an unknown encoding.
Option<Found> find_action(const u8* lsda, const Frame& frame);

// The same for a table known to end before `end`: nothing at or past `end`
// is read, and a table that claims more, or takes its landing-pad base
// through an indirect pointer (a word outside the table), is malformed.
Option<Found> find_action(const u8* lsda, const u8* end, const Frame& frame);

// Reads one encoded pointer at `*pos` (advancing it) without reading at or
// beyond `end`. The bases come from `frame`. None for an invalid encoding, a
// function-relative pointer without a function start, a non-absolute value
// format without a base, or a read past `end`. An indirect encoding then
// reads the word the pointer points at, which lies outside the table.
Option<usize> read_encoded_pointer(const u8** pos, const u8* end, u8 encoding, const Frame& frame);

}  // namespace vorx::panic_unwind::lsda
