// The terminate handler of the library's own copy of the C++ support
// library.
//
// That copy's default handler names the type of the active exception, which
// links in the support library's whole demangler: tens of kilobytes of code
// and tables that the loader relocates at every start of every program.
// Inside the library terminate is reached only when a panic meets a frame
// that cannot unwind, or through a pure virtual call; a panic has no C++
// type to name. This definition takes the default's place in the shared
// object; a program's own C++ code keeps its own support library and
// handler. Only the shared object is built with this file.
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { vorx::sys::pal::unix::fatal_runtime_error("std::terminate called"); }
}  // namespace __gnu_cxx
