/*
 * Copies the text into a StringError for the generic make().
 */
#include "vorx/alloc/io/error_new.hpp"

namespace vorx::core::io {

Error Error::make(ErrorKind kind, Str text) {
  return make(kind, alloc::io::StringError{alloc::String::from(text)});
}

}  // namespace vorx::core::io
