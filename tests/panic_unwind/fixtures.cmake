# The personality routine against compiler output: landing_pads.ll is built
# by clang in several code models (each one chooses other pointer encodings
# for its exception tables), and each build is linked into a test binary of
# its own together with the hand-written broken tables.
find_program(VORX_CLANG NAMES clang-14 clang REQUIRED)

set(fixtures ${CMAKE_CURRENT_SOURCE_DIR}/panic_unwind/fixtures)
# variant name | clang flags | position-independent binary | calls are
# indirect (the compiler cannot see that a callee never unwinds, so no
# address is left outside the call sites) | library the binary links: the
# static test archive, or the shared object (the personality routine then
# comes through the dynamic symbol, as in any program)
set(landing_pad_variants
  "pic|-fPIC|ON|0|vorx_testing"
  "pic_large|-fPIC -mcmodel=large|ON|1|vorx_testing"
  "bb_sections|-fPIC -fbasic-block-sections=all|ON|0|vorx_testing"
  "static_large|-fno-pic -mcmodel=large|OFF|1|vorx_testing"
  "shared|-fPIC|ON|0|vorx")
foreach(variant ${landing_pad_variants})
  string(REPLACE "|" ";" fields "${variant}")
  list(GET fields 0 name)
  list(GET fields 1 flags)
  list(GET fields 2 pie)
  list(GET fields 3 indirect_calls)
  list(GET fields 4 library)
  separate_arguments(flags)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/landing_pads_${name}.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${VORX_CLANG} -O1 ${flags} -c ${fixtures}/landing_pads.ll -o ${obj}
    DEPENDS ${fixtures}/landing_pads.ll
    COMMENT "Compiling landing pads (${name})")
  set(target panic_unwind_landing_pads_${name}_test)
  add_executable(${target} ${fixtures}/landing_pads.cpp ${fixtures}/malformed_lsda.S ${obj})
  target_link_libraries(${target} PRIVATE ${library} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE LANDING_PADS_INDIRECT_CALLS=${indirect_calls})
  if(NOT pie)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 EXTRA_ARGS ${VORX_GTEST_ARGS})
endforeach()
