// Panic injection: an element type whose n-th copy, move, assignment or
// destruction panics, and a driver that runs a scenario once for every such
// point, checking afterwards that every element was destroyed exactly once.
//
//   using vorx_test::Counted;
//   using vorx_test::Injector;
//
//   TEST(Vec, PushIsPanicSafe) {
//     vorx_test::every_injection_point([](Injector& inj) {
//       vorx::Vec<Counted> v;
//       v.emplace(1);                              // not counted: not armed yet
//       const bool panicked = inj.run([&] { v.push(Counted(2)); });
//       vorx_test::expect_live(v);                 // still a valid vector
//       if (!panicked) { EXPECT_EQ(v.len(), 2u); }
//     });                                          // v is gone: no Counted left
//   }
//
// The driver calls the scenario with point 1, 2, 3, ... : in run k the k-th
// counted operation inside `inj.run(...)` panics (a real panic of this
// library, through resume_unwind, so it prints nothing), and the panic is
// caught at the end of run(). The loop ends with the first run in which the
// operation completed before reaching its point, so every operation the
// container performed on its elements has been made to fail once.
//
// After each run the driver checks, with the run's point in the failure
// message:
//   - no Counted is alive (the scenario's containers are gone by then): none
//     leaked;
//   - no Counted was destroyed twice, and none was copied, moved, assigned
//     or compared after its destruction (each object carries a liveness mark
//     that its destructor clears);
//   - constructions and destructions balance exactly.
// It stops at the first faulty point (the later ones would repeat the
// report) and returns how many points there were. Blocks the container frees are checked by the sanitizer builds: the asan
// preset finds a block leaked or used after its release.
//
// Counted's destructor is noexcept(false), so a container of Counted must
// let an element's panicking destructor unwind (its own destructor follows
// the element's). Only one panic is injected per run: a second panic while
// the first unwinds would end the process, as it does in any program.
//
// Kinds restricts which operations count (all by default), e.g.
// `every_injection_point(scenario, Op::MOVE | Op::DESTROY)`. CountedMoveOnly
// is the same element without the copy operations, for the paths that must
// move (growth of a vector of move-only values). A test that wants one
// particular point without the driver sets ledger().armed, .kinds and .point
// itself, and resets the ledger afterwards.
//
// The same pieces serve the channels, collections and threads for their
// containers: a queue of Counted, a map with Counted keys and values, a
// closure that owns a Counted and is moved into a thread.
#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/panic/catch_unwind.hpp"

namespace vorx_test {

// The operations of Counted that can be made to panic.
enum Op : unsigned {
  CONSTRUCT = 1u << 0,   // Counted(int)
  COPY = 1u << 1,        // copy constructor
  MOVE = 1u << 2,        // move constructor
  COPY_ASSIGN = 1u << 3,
  MOVE_ASSIGN = 1u << 4,
  DESTROY = 1u << 5,
  COMPARE = 1u << 6,     // ==, <=>
  ALL = (1u << 7) - 1,
};

// What Counted objects did; reset by the driver before each run.
struct Ledger {
  long live = 0;             // constructed and not yet destroyed
  long constructed = 0;      // every constructor that completed
  long destroyed = 0;        // every destructor that ran on a live object
  long double_destroys = 0;  // destructors run on an already destroyed object
  long dead_uses = 0;        // copies, moves, assignments, comparisons of a dead object
  // Injection: while armed, counted operations of the selected kinds are
  // numbered from 1; the one numbered `point` panics.
  bool armed = false;
  unsigned kinds = ALL;
  long counted = 0;
  long point = 0;
  bool fired = false;
  Op fired_op = ALL;  // the operation that panicked
};

inline const char* op_name(Op op) {
  switch (op) {
    case CONSTRUCT: return "construction";
    case COPY: return "copy";
    case MOVE: return "move";
    case COPY_ASSIGN: return "copy assignment";
    case MOVE_ASSIGN: return "move assignment";
    case DESTROY: return "destruction";
    case COMPARE: return "comparison";
    default: return "nothing";
  }
}

inline Ledger& ledger() {
  static Ledger l;
  return l;
}

// Called by each counted operation before it has any effect.
inline void injection_point(Op op) {
  Ledger& l = ledger();
  if (!l.armed || (l.kinds & op) == 0 || l.fired) return;
  if (++l.counted != l.point) return;
  l.fired = true;
  l.fired_op = op;
  vorx::panic::resume_unwind(vorx::alloc::AnyBox::make(vorx::Str("injected panic")));
}

namespace internal {

// The shared body of Counted and CountedMoveOnly.
class CountedBase {
 public:
  static constexpr std::uint32_t LIVE_MARK = 0x11ce11ceu;
  static constexpr std::uint32_t DEAD_MARK = 0xdeadc0deu;
  // A moved-from value reads as this.
  static constexpr int MOVED_FROM = -1;

  int value() const {
    use();
    return value_;
  }
  bool is_live() const noexcept { return mark_ == LIVE_MARK; }
  // "Counted(5)"
  vorx::core::fmt::Result fmt_debug(vorx::core::fmt::Formatter& f) const {
    return f.debug_tuple("Counted").field(value_).finish();
  }

  friend bool operator==(const CountedBase& a, const CountedBase& b) {
    a.use();
    b.use();
    injection_point(COMPARE);
    return a.value_ == b.value_;
  }
  friend std::strong_ordering operator<=>(const CountedBase& a, const CountedBase& b) {
    a.use();
    b.use();
    injection_point(COMPARE);
    return a.value_ <=> b.value_;
  }

 protected:
  explicit CountedBase(int value, Op op) : value_(value) {
    injection_point(op);
    born();
  }
  CountedBase(const CountedBase& other, Op op) : value_(other.value()) {
    injection_point(op);
    born();
  }
  CountedBase(CountedBase&& other, Op op) : value_(other.value()) {
    injection_point(op);
    other.value_ = MOVED_FROM;
    born();
  }
  void assign(const CountedBase& other, Op op) {
    use();
    const int v = other.value();
    injection_point(op);
    value_ = v;
  }
  void assign_from(CountedBase& other, Op op) {
    use();
    const int v = other.value();
    injection_point(op);
    value_ = v;
    if (&other != this) other.value_ = MOVED_FROM;
  }
  // The object is dead once its destructor starts, even if it then panics.
  void die() {
    Ledger& l = ledger();
    if (mark_ != LIVE_MARK) {
      ++l.double_destroys;
      return;
    }
    mark_ = DEAD_MARK;
    --l.live;
    ++l.destroyed;
    injection_point(DESTROY);
  }

 private:
  void born() {
    mark_ = LIVE_MARK;
    ++ledger().live;
    ++ledger().constructed;
  }
  void use() const {
    if (mark_ != LIVE_MARK) ++ledger().dead_uses;
  }

  int value_;
  std::uint32_t mark_ = 0;
};

}  // namespace internal

// A copyable element whose every operation is a counted injection point.
class Counted : public internal::CountedBase {
 public:
  explicit Counted(int value = 0) : CountedBase(value, CONSTRUCT) {}
  Counted(const Counted& other) : CountedBase(other, COPY) {}
  Counted(Counted&& other) noexcept(false) : CountedBase(static_cast<CountedBase&&>(other), MOVE) {}
  Counted& operator=(const Counted& other) {
    assign(other, COPY_ASSIGN);
    return *this;
  }
  Counted& operator=(Counted&& other) noexcept(false) {
    assign_from(other, MOVE_ASSIGN);
    return *this;
  }
  ~Counted() noexcept(false) { die(); }
};

// The same element without copies.
class CountedMoveOnly : public internal::CountedBase {
 public:
  explicit CountedMoveOnly(int value = 0) : CountedBase(value, CONSTRUCT) {}
  CountedMoveOnly(const CountedMoveOnly&) = delete;
  CountedMoveOnly(CountedMoveOnly&& other) noexcept(false)
      : CountedBase(static_cast<CountedBase&&>(other), MOVE) {}
  CountedMoveOnly& operator=(CountedMoveOnly&& other) noexcept(false) {
    assign_from(other, MOVE_ASSIGN);
    return *this;
  }
  ~CountedMoveOnly() noexcept(false) { die(); }
};

// Handed to a scenario: runs the operation under test with injection armed.
class Injector {
 public:
  explicit Injector(long point) : point_(point) {}

  // The injection point of this run (1 for the first counted operation).
  long point() const noexcept { return point_; }

  // Runs `op` with the run's point armed; true when it panicked (the panic
  // is stopped here). A panic that did not come from injection fails the
  // test and is stopped as well.
  template <class F>
  bool run(F&& op) {
    Ledger& l = ledger();
    l.armed = true;
    auto r = vorx::panic::catch_unwind(std::forward<F>(op));
    l.armed = false;
    if (r.is_ok()) return false;
    EXPECT_TRUE(l.fired) << "a panic that was not injected: " << std::string_view(vorx::panic::payload_as_str(r.error()));
    return true;
  }

 private:
  long point_;
};

// Every element of `range` (anything with begin()/end() over Counted or
// CountedMoveOnly) is a live object.
template <class Range>
void expect_live(const Range& range) {
  long i = 0;
  for (const auto& e : range) {
    EXPECT_TRUE(e.is_live()) << "element " << i << " is not a live object";
    ++i;
  }
}

// The values of `range`, for comparing a container with what it should hold.
template <class Range>
std::vector<int> values_of(const Range& range) {
  std::vector<int> out;
  for (const auto& e : range) out.push_back(e.value());
  return out;
}

// Runs `scenario(Injector&)` at every injection point (see the top of this
// file); returns the number of points, that is of counted operations the
// scenario's operations performed when nothing panicked.
template <class Scenario>
long every_injection_point(Scenario&& scenario, unsigned kinds = ALL) {
  for (long point = 1;; ++point) {
    Ledger& l = ledger();
    l = Ledger{};
    l.kinds = kinds;
    l.point = point;
    Injector inj(point);
    scenario(inj);
    const Ledger after = l;
    l = Ledger{};
    SCOPED_TRACE(testing::Message() << "injection point " << point << ": a panic in the "
                                    << op_name(after.fired_op));
    EXPECT_EQ(after.live, 0) << "elements leaked";
    EXPECT_EQ(after.double_destroys, 0) << "elements destroyed twice";
    EXPECT_EQ(after.dead_uses, 0) << "elements used after their destruction";
    EXPECT_EQ(after.constructed, after.destroyed);
    // One faulty point is enough to show; the rest would repeat it.
    const bool faulty = after.live != 0 || after.double_destroys != 0 || after.dead_uses != 0;
    if (!after.fired || faulty) return point - 1;
  }
}

}  // namespace vorx_test
