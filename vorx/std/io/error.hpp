// The I/O error value as programs name it: vorx::io::Error, ErrorKind and
// Result<T>, with the catalogue of fixed messages in vorx::io::messages.
//
//   vorx::io::Result<void> r = vorx::io::stdout().flush();
//   if (r.is_err() && r.error().kind() != vorx::io::ErrorKind::BrokenPipe) return r;
//
// See vorx/core/io/error.hpp for the value itself and
// vorx/alloc/io/error_new.hpp for Error::make.
#pragma once

#include "vorx/alloc/io/error_new.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/io/error_kind.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/io/static_message.hpp"

namespace vorx::io {
using core::io::Error;
using core::io::ErrorKind;
using core::io::Result;
using core::io::StaticMessage;
namespace messages = core::io::messages;
}  // namespace vorx::io
