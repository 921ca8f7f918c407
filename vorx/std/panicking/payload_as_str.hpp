// payload_as_str: the message of a panic payload as text.
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::panicking {

// The text when the payload is a static text (vorx::Str), the contents when
// it is an owned vorx::String, otherwise "Box<dyn Any>".
VORX_API Str payload_as_str(core::AnyRef payload);

}  // namespace vorx::panicking
