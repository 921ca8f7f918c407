// Float seconds to Duration, exactly: the float's value is an integer
// mantissa times a power of two, so the nanosecond count is computed in
// integers and rounded once, to the nearest nanosecond with ties to even.
#include <bit>

#include "vorx/core/time/duration.hpp"

namespace vorx::core::time {

namespace {

constexpr int MANTISSA_BITS = 52;
constexpr int EXPONENT_BIAS = 1075;  // 1023 plus the mantissa bits
constexpr u64 MANTISSA_MASK = (u64{1} << MANTISSA_BITS) - 1;
constexpr int EXPONENT_ALL = 0x7ff;
// 2^64: the first value whose whole seconds no longer fit.
constexpr double SECONDS_LIMIT = 18446744073709551616.0;

// mantissa * 10^9 stays below 2^83, so a right shift of 84 or more leaves
// less than half a nanosecond.
constexpr int SHIFT_TO_ZERO = 84;

u128 round_shift_right(u128 value, int shift) {
  if (shift >= SHIFT_TO_ZERO) return 0;
  const u128 quotient = value >> shift;
  const u128 rest = value & ((u128{1} << shift) - 1);
  const u128 half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

}  // namespace

Result<Duration, TryFromFloatSecsError> Duration::try_from_secs_f64(double secs) noexcept {
  using Kind = TryFromFloatSecsError::Kind;
  if (secs < 0.0) return Err(TryFromFloatSecsError(Kind::Negative));
  // NaN fails every comparison, so it lands here with the infinities.
  if (!(secs < SECONDS_LIMIT)) return Err(TryFromFloatSecsError(Kind::OverflowOrNan));

  const u64 bits = std::bit_cast<u64>(secs);
  const int biased = static_cast<int>((bits >> MANTISSA_BITS) & EXPONENT_ALL);
  u64 mantissa = bits & MANTISSA_MASK;
  int exponent;
  if (biased == 0) {
    exponent = 1 - EXPONENT_BIAS;  // subnormal: no implicit leading bit
  } else {
    mantissa |= u64{1} << MANTISSA_BITS;
    exponent = biased - EXPONENT_BIAS;
  }

  // value = mantissa * 2^exponent seconds; below 2^64 s the exponent is at
  // most 11, so the left shift stays below 2^94.
  const u128 scaled = u128{mantissa} * NANOS_PER_SEC;
  const u128 nanos = exponent >= 0 ? scaled << exponent : round_shift_right(scaled, -exponent);
  return Ok(Duration(Parts{}, static_cast<u64>(nanos / NANOS_PER_SEC),
                     static_cast<u32>(nanos % NANOS_PER_SEC)));
}

Result<Duration, TryFromFloatSecsError> Duration::try_from_secs_f32(float secs) noexcept {
  // Widening is exact, and so is the rounding that follows.
  return try_from_secs_f64(static_cast<double>(secs));
}

Duration Duration::from_secs_f64(double secs, panicking::Location loc) {
  auto r = try_from_secs_f64(secs);
  if (r.is_err()) panicking::panic(r.error().description(), loc);
  return *r;
}

Duration Duration::from_secs_f32(float secs, panicking::Location loc) {
  auto r = try_from_secs_f32(secs);
  if (r.is_err()) panicking::panic(r.error().description(), loc);
  return *r;
}

Duration Duration::mul_f64(double rhs, panicking::Location loc) const {
  return from_secs_f64(rhs * as_secs_f64(), loc);
}

Duration Duration::mul_f32(float rhs, panicking::Location loc) const {
  return from_secs_f32(rhs * as_secs_f32(), loc);
}

Duration Duration::div_f64(double rhs, panicking::Location loc) const {
  return from_secs_f64(as_secs_f64() / rhs, loc);
}

Duration Duration::div_f32(float rhs, panicking::Location loc) const {
  return from_secs_f32(as_secs_f32() / rhs, loc);
}

}  // namespace vorx::core::time
