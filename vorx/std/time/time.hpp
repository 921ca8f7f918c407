// Time: spans (Duration), monotonic points (Instant) and wall-clock points
// (SystemTime).
#pragma once

#include "vorx/std/time/duration.hpp"
#include "vorx/std/time/instant.hpp"
#include "vorx/std/time/system_time.hpp"
#include "vorx/std/time/system_time_error.hpp"
