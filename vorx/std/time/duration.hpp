// vorx::time::Duration, the span type of the core layer, under the name
// programs use.
#pragma once

#include "vorx/core/time/duration.hpp"
#include "vorx/core/time/try_from_float_secs_error.hpp"

namespace vorx::time {
using core::time::Duration;
using core::time::TryFromFloatSecsError;
}  // namespace vorx::time
