# The standard library enters only through the optional interop header.
add_test(NAME core.fmt.interop.std_headers_only_in_interop
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_std_headers.sh ${PROJECT_SOURCE_DIR})
# The umbrella header formats the standard strings and containers of a file
# that includes their headers, in any order, without the interop header.
add_test(NAME core.fmt.interop.umbrella_formats_std_types
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_umbrella_std.sh ${PROJECT_SOURCE_DIR})
# The documented way to pass an error up works for a move-only error.
add_test(NAME core.result.documented_propagation_moves_the_error
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_documented_propagation.sh ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR})
