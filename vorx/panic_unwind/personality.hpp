// vorx_eh_personality: the personality routine named by every compiled frame
// of the library and of programs built against it.
//
// The platform unwinder calls it for each frame with a language-specific
// data area. It finds the call site of the frame's instruction pointer and
// answers for the two phases of unwinding: in the search phase whether the
// frame catches (catch and filter clauses do), in the clean-up phase by
// installing the landing pad with the exception pointer in the first
// exception-data register and 0 in the second. It treats this library's
// exceptions and foreign ones alike; catch frames reject foreign ones.
//
// A forced unwind (the C library's pthread_exit and thread cancellation) is
// never caught: catch and filter pads are passed over unless they also
// clean up (then they are entered to run that clean-up, which resumes the
// unwind), and the library's catch trampoline lets it through, so it ends
// the thread as the C library says while every destructor on the way runs.
#pragma once

#include <unwind.h>

#include "vorx/core/base/export.hpp"

extern "C" VORX_API _Unwind_Reason_Code vorx_eh_personality(int version, _Unwind_Action actions,
                                                             _Unwind_Exception_Class exception_class,
                                                             _Unwind_Exception* exception,
                                                             _Unwind_Context* context);
