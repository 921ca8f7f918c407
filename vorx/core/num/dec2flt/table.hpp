// The generated tables (tools/num/gen_dec2flt_tables.py): POWER_OF_FIVE_128
// for the Eisel-Lemire method and the digits of 5^s for the decimal left
// shift.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::core::num::dec2flt::table {
#include "vorx/core/num/dec2flt/tables.inc"
}  // namespace vorx::core::num::dec2flt::table
