#include "vorx/panic_unwind/lsda.hpp"

#include <cstdint>
#include <limits>

namespace vorx::panic_unwind::lsda {

namespace {

// A read position with the end it must not reach. Positions are addresses
// (plain integers) so that a bogus offset in a table can be checked without
// forming an out-of-range pointer first.
class Reader {
 public:
  Reader(usize pos, usize end) noexcept : pos_(pos), end_(end) {}

  usize pos() const noexcept { return pos_; }
  usize end() const noexcept { return end_; }
  bool at_end() const noexcept { return pos_ >= end_; }

  Option<u8> byte() noexcept {
    if (pos_ >= end_) return None;
    return Some(*reinterpret_cast<const u8*>(pos_++));
  }

  // `size` bytes, little-endian.
  Option<u64> fixed(usize size) noexcept {
    if (end_ - pos_ < size || pos_ > end_) return None;
    u64 value = 0;
    __builtin_memcpy(&value, reinterpret_cast<const void*>(pos_), size);
    pos_ += size;
    return Some(value);
  }

  Option<u64> uleb128() noexcept {
    u64 value = 0;
    for (unsigned shift = 0;; shift += 7) {
      Option<u8> b = byte();
      if (b.is_none()) return None;
      const u64 bits = *b & 0x7f;
      // More than 64 significant bits: malformed.
      if (shift >= 64 || (shift == 63 && bits > 1)) return None;
      value |= bits << shift;
      if ((*b & 0x80) == 0) return Some(value);
    }
  }

  Option<i64> sleb128() noexcept {
    u64 value = 0;
    for (unsigned shift = 0;; shift += 7) {
      Option<u8> b = byte();
      if (b.is_none()) return None;
      if (shift >= 64) return None;
      value |= static_cast<u64>(*b & 0x7f) << shift;
      if ((*b & 0x80) == 0) {
        if (shift + 7 < 64 && (*b & 0x40) != 0) value |= ~u64{0} << (shift + 7);
        return Some(static_cast<i64>(value));
      }
    }
  }

  bool align(usize alignment) noexcept {
    const usize aligned = (pos_ + (alignment - 1)) & ~(alignment - 1);
    if (aligned < pos_ || aligned > end_) return false;
    pos_ = aligned;
    return true;
  }

 private:
  usize pos_;
  usize end_;
};

// A value in one of the value formats (the low four bits of an encoding),
// as an offset: signed formats are sign-extended, arithmetic wraps.
Option<usize> read_value(Reader& r, u8 format) noexcept {
  using namespace encoding;
  auto sign_extend = [](Option<u64> v, unsigned bits) -> Option<usize> {
    if (v.is_none()) return None;
    const unsigned shift = 64 - bits;
    return Some(static_cast<usize>(static_cast<i64>(*v << shift) >> shift));
  };
  switch (format) {
    case ABS_PTR:
    case UDATA8: return r.fixed(8).map([](u64 v) { return static_cast<usize>(v); });
    case ULEB128: return r.uleb128().map([](u64 v) { return static_cast<usize>(v); });
    case UDATA2: return r.fixed(2).map([](u64 v) { return static_cast<usize>(v); });
    case UDATA4: return r.fixed(4).map([](u64 v) { return static_cast<usize>(v); });
    case SLEB128: return r.sleb128().map([](i64 v) { return static_cast<usize>(v); });
    case SDATA2: return sign_extend(r.fixed(2), 16);
    case SDATA4: return sign_extend(r.fixed(4), 32);
    case SDATA8: return r.fixed(8).map([](u64 v) { return static_cast<usize>(v); });
    default: return None;
  }
}

Option<usize> read_pointer(Reader& r, u8 enc, const Frame& frame) noexcept {
  using namespace encoding;
  if (enc == OMIT) return None;
  usize base = 0;
  switch (enc & 0x70) {
    case ABS_PTR: break;
    case PC_REL: base = r.pos(); break;
    case TEXT_REL: base = frame.text_base; break;
    case DATA_REL: base = frame.data_base; break;
    case FUNC_REL:
      if (frame.func_start == 0) return None;
      base = frame.func_start;
      break;
    case ALIGNED:
      if (!r.align(sizeof(usize))) return None;
      break;
    default: return None;
  }
  usize value;
  if (base == 0) {
    // Without a base only a whole absolute pointer makes sense.
    if ((enc & 0x0f) != ABS_PTR) return None;
    Option<u64> v = r.fixed(sizeof(usize));
    if (v.is_none()) return None;
    value = static_cast<usize>(*v);
  } else {
    Option<usize> offset = read_value(r, enc & 0x0f);
    if (offset.is_none()) return None;
    value = base + *offset;
  }
  if ((enc & INDIRECT) != 0) {
    if (value == 0 || value % alignof(usize) != 0) return None;
    value = *reinterpret_cast<const usize*>(value);
  }
  return Some(value);
}

constexpr usize NO_LIMIT = std::numeric_limits<usize>::max();

// The size of a type-table entry in `enc`; 0 for an encoding the table
// cannot use (the LEB128 formats have no fixed size).
usize type_entry_size(u8 enc) noexcept {
  using namespace encoding;
  if ((enc & 0x70) == ALIGNED) return sizeof(usize);
  switch (enc & 0x0f) {
    case ABS_PTR:
    case UDATA8:
    case SDATA8: return 8;
    case UDATA4:
    case SDATA4: return 4;
    case UDATA2:
    case SDATA2: return 2;
    default: return 0;
  }
}

// Reads the chain of action records from `record` on into `found`: whether
// a clean-up record follows and whether a catch clause takes everything.
// The records lie in [actions_begin, actions_end); type-table entries end at
// `actions_end` too (the end of the type table). False when broken.
bool read_chain(usize record, usize actions_begin, usize actions_end, u8 ttype_enc, Found& found) noexcept {
  const usize entry_size = type_entry_size(ttype_enc);
  if (entry_size == 0) return false;
  // Every record takes at least two bytes, so a chain that visits more
  // records than that loops.
  for (usize visits = 0; visits <= (actions_end - actions_begin) / 2; ++visits) {
    Reader r(record, actions_end);
    Option<i64> type_index = r.sleb128();
    if (type_index.is_none()) return false;
    if (*type_index == 0) {
      found.has_cleanup = true;
    } else if (*type_index > 0) {
      const usize index = static_cast<usize>(*type_index);
      if (index > (actions_end - actions_begin) / entry_size) return false;
      Reader entry(actions_end - index * entry_size, actions_end);
      Option<u64> raw = entry.fixed(entry_size);
      if (raw.is_none()) return false;
      // A null entry stays null whatever the encoding's application.
      if (*raw == 0) found.catches_all = true;
    }
    const usize link_at = r.pos();
    Option<i64> link = r.sleb128();
    if (link.is_none()) return false;
    if (*link == 0) return true;
    record = link_at + static_cast<usize>(*link);
    if (record < actions_begin || record >= actions_end) return false;
  }
  return false;
}

}  // namespace

Option<usize> read_encoded_pointer(const u8** pos, const u8* end, u8 enc, const Frame& frame) {
  Reader r(reinterpret_cast<usize>(*pos), reinterpret_cast<usize>(end));
  Option<usize> value = read_pointer(r, enc, frame);
  if (value.is_some()) *pos = reinterpret_cast<const u8*>(r.pos());
  return value;
}

Option<Found> find_action(const u8* lsda, const Frame& frame) {
  return find_action(lsda, reinterpret_cast<const u8*>(NO_LIMIT), frame);
}

Option<Found> find_action(const u8* lsda, const u8* end, const Frame& frame) {
  using namespace encoding;
  if (lsda == nullptr) return Some(Found{Action::None, 0});
  const usize limit = reinterpret_cast<usize>(end);

  // The header has no length of its own; its fields are few and short.
  Reader header(reinterpret_cast<usize>(lsda), limit);
  Option<u8> lp_enc = header.byte();
  if (lp_enc.is_none()) return None;
  usize lp_base = frame.func_start;
  if (*lp_enc != OMIT) {
    // An indirect base is a word somewhere else, outside any bound given.
    if (limit != NO_LIMIT && (*lp_enc & INDIRECT) != 0) return None;
    Option<usize> base = read_pointer(header, *lp_enc, frame);
    if (base.is_none()) return None;
    lp_base = *base;
  }

  Option<u8> ttype_enc = header.byte();
  if (ttype_enc.is_none()) return None;
  const bool has_type_table = *ttype_enc != OMIT;
  usize ttype_end = 0;
  if (has_type_table) {
    Option<u64> offset = header.uleb128();
    if (offset.is_none()) return None;
    ttype_end = header.pos() + static_cast<usize>(*offset);
    if (ttype_end < header.pos() || ttype_end > limit) return None;
  }

  Option<u8> cs_enc = header.byte();
  if (cs_enc.is_none() || *cs_enc > 0x0f) return None;
  Option<u64> cs_len = header.uleb128();
  if (cs_len.is_none()) return None;
  const usize cs_begin = header.pos();
  const usize cs_end = cs_begin + static_cast<usize>(*cs_len);
  if (cs_end < cs_begin || cs_end > limit) return None;
  const usize action_table = cs_end;

  Reader sites(cs_begin, cs_end);
  while (!sites.at_end()) {
    Option<usize> start = read_value(sites, *cs_enc);
    if (start.is_none()) return None;
    Option<usize> length = read_value(sites, *cs_enc);
    if (length.is_none()) return None;
    Option<usize> pad = read_value(sites, *cs_enc);
    if (pad.is_none()) return None;
    Option<u64> action_index = sites.uleb128();
    if (action_index.is_none()) return None;

    // Call sites are sorted: once one starts after ip, none covers it.
    if (frame.ip < frame.func_start + *start) return Some(Found{Action::Terminate, 0});
    if (frame.ip >= frame.func_start + *start + *length) continue;

    if (*pad == 0) return Some(Found{Action::None, 0});
    const usize landing_pad = lp_base + *pad;
    if (*action_index == 0) return Some(Found{Action::Cleanup, landing_pad});

    // Action records lie between the call sites and the end of the type
    // table. Without a type table only a clean-up record (type index 0)
    // makes sense, and the records end where the table does.
    const usize actions_end = has_type_table ? ttype_end : limit;
    const usize record = action_table + static_cast<usize>(*action_index) - 1;
    if (record < action_table || record >= actions_end) return None;
    Reader actions(record, actions_end);
    Option<i64> type_index = actions.sleb128();
    if (type_index.is_none()) return None;
    if (*type_index == 0) return Some(Found{Action::Cleanup, landing_pad});
    if (!has_type_table) return None;
    Found catch_or_filter{*type_index > 0 ? Action::Catch : Action::Filter, landing_pad};
    if (!read_chain(record, action_table, actions_end, *ttype_enc, catch_or_filter)) return None;
    return Some(catch_or_filter);
  }
  return Some(Found{Action::Terminate, 0});
}

}  // namespace vorx::panic_unwind::lsda
