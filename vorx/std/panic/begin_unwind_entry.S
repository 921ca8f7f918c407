// void __vorxc::vorx_begin_unwind(const PanicInfo* info)
//
// The panic handler's exported entry: a jump, not a call, to the handler's
// body, whose frame is the short-backtrace marker (begin_unwind.cpp). A
// compiler keeps a frame for every call made by a function that never
// returns, so the jump is written out here: one frame less between a panic
// and its catch, and every unwinding walks that stretch twice.

        .text
        .globl  vorx_begin_unwind
        .type   vorx_begin_unwind, @function
        .p2align 4
vorx_begin_unwind:
        .cfi_startproc
        jmp     __vorx_end_short_backtrace_of_panic
        .cfi_endproc
        .size   vorx_begin_unwind, .-vorx_begin_unwind

        .section .note.GNU-stack,"",@progbits
