# The standard library enters only through the optional interop header.
add_test(NAME core.fmt.interop.std_headers_only_in_interop
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_std_headers.sh ${PROJECT_SOURCE_DIR})
# The umbrella header formats the standard strings and containers of a file
# that includes their headers, in any order, without the interop header.
add_test(NAME core.fmt.interop.umbrella_formats_std_types
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_umbrella_std.sh ${PROJECT_SOURCE_DIR})
