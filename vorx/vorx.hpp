// The whole public surface of the Vorx runtime library.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panic_info.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/alloc/boxed/box.hpp"
#include "vorx/alloc/raw_vec/raw_vec.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"

#include "vorx/std/alloc/alloc_error_hook.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/process/abort.hpp"
#include "vorx/std/rt/fatal.hpp"
