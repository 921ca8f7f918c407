// int __vorx_try(void (*body)(void*), void* data,
//                void (*on_catch)(void* data, void* exception))
//
// Calls body(data) and returns 0; if an exception unwinds out of body, the
// landing pad below receives it in %rax (the first exception-data register),
// calls on_catch(data, exception) and returns 1.
//
// The call-frame information is written by hand so that it names
// vorx_eh_personality and points at the LSDA below: one call site (the call
// of body) whose landing pad catches everything.

        .text
        .globl  __vorx_try
        .type   __vorx_try, @function
        .p2align 4
__vorx_try:
        .cfi_startproc
        .cfi_personality 0x9b, DW.ref.vorx_eh_personality   // indirect | pcrel | sdata4
        .cfi_lsda 0x1b, .Lvorx_try_lsda                     // pcrel | sdata4
        pushq   %rbx
        .cfi_def_cfa_offset 16
        .cfi_offset %rbx, -16
        pushq   %r12
        .cfi_def_cfa_offset 24
        .cfi_offset %r12, -24
        subq    $8, %rsp                // keeps the stack 16-byte aligned at the call
        .cfi_def_cfa_offset 32
        movq    %rdx, %rbx              // on_catch, preserved across the call
        movq    %rsi, %r12              // data, preserved across the call
        movq    %rdi, %rax
        movq    %rsi, %rdi
.Lvorx_try_call_begin:
        call    *%rax
.Lvorx_try_call_end:
        xorl    %eax, %eax
.Lvorx_try_return:
        .cfi_remember_state
        addq    $8, %rsp
        .cfi_def_cfa_offset 24
        popq    %r12
        .cfi_def_cfa_offset 16
        .cfi_restore %r12
        popq    %rbx
        .cfi_def_cfa_offset 8
        .cfi_restore %rbx
        ret
        .cfi_restore_state
.Lvorx_try_landing_pad:
        // The unwinder has restored %rbx and %r12 to their values at the call.
        movq    %r12, %rdi
        movq    %rax, %rsi
        call    *%rbx
        movl    $1, %eax
        jmp     .Lvorx_try_return
        .cfi_endproc
        .size   __vorx_try, .-__vorx_try

// The LSDA: landing pads relative to the function start, a type table of
// absolute pointers with one null entry (catch everything), call sites in
// ULEB128.
        .section .gcc_except_table,"a",@progbits
        .p2align 2
.Lvorx_try_lsda:
        .byte   0xff                    // landing-pad base: the function start
        .byte   0x00                    // type table: absolute pointers
        .uleb128 .Lvorx_try_types_end - .Lvorx_try_types_offset
.Lvorx_try_types_offset:
        .byte   0x01                    // call sites: ULEB128
        .uleb128 .Lvorx_try_sites_end - .Lvorx_try_sites
.Lvorx_try_sites:
        .uleb128 .Lvorx_try_call_begin - __vorx_try
        .uleb128 .Lvorx_try_call_end - .Lvorx_try_call_begin
        .uleb128 .Lvorx_try_landing_pad - __vorx_try
        .uleb128 1                      // first action record
.Lvorx_try_sites_end:
        .sleb128 1                      // action 1: catch, type index 1
        .sleb128 0                      // no further action
        .p2align 3
        .quad   0                       // type index 1: any exception
.Lvorx_try_types_end:

// The personality pointer the CFI refers to, one per linked object.
        .hidden DW.ref.vorx_eh_personality
        .weak   DW.ref.vorx_eh_personality
        .section .data.rel.ro.DW.ref.vorx_eh_personality,"awG",@progbits,DW.ref.vorx_eh_personality,comdat
        .p2align 3
        .type   DW.ref.vorx_eh_personality, @object
        .size   DW.ref.vorx_eh_personality, 8
DW.ref.vorx_eh_personality:
        .quad   vorx_eh_personality

        .section .note.GNU-stack,"",@progbits
