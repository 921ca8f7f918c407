// Unicode properties from the library's own tables (generated from the
// Unicode Character Database by tools/unicode/gen_tables.py).
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::core::unicode {

namespace unicode_data {
namespace white_space {
VORX_API bool lookup(char32 c) noexcept;
}
namespace grapheme_extend {
VORX_API bool lookup_slow(char32 c) noexcept;
}
namespace default_ignorable_code_point {
VORX_API bool lookup_slow(char32 c) noexcept;
}
// General category Cf (format characters).
namespace cf {
VORX_API bool lookup_slow(char32 c) noexcept;
}
}  // namespace unicode_data

// Whether `c` has a general category other than Cn (unassigned).
VORX_API bool is_assigned(char32 c) noexcept;

// The version of the database the tables come from, e.g. "15.0.0".
VORX_API const char* unicode_version() noexcept;

}  // namespace vorx::core::unicode
