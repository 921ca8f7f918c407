// The platform-string module as programs name it: vorx::ffi::OsStr,
// OsString, CStr, CString, their error values and run_with_cstr.
#pragma once

#include "vorx/alloc/ffi/c_string.hpp"
#include "vorx/alloc/ffi/from_utf16.hpp"
#include "vorx/alloc/ffi/nul_error.hpp"
#include "vorx/core/ffi/c_str.hpp"
#include "vorx/core/str/from_utf8.hpp"
#include "vorx/std/ffi/os_str.hpp"
#include "vorx/std/ffi/run_with_cstr.hpp"

namespace vorx::ffi {
using alloc::ffi::CString;
using alloc::ffi::FromVecWithNulError;
using alloc::ffi::IntoStringError;
using alloc::ffi::NulError;
using core::ffi::CStr;
using core::ffi::FromBytesUntilNulError;
using core::ffi::FromBytesWithNulError;
}  // namespace vorx::ffi
