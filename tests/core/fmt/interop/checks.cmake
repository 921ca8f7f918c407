# The standard library enters only through the optional interop header.
add_test(NAME core.fmt.interop.std_headers_only_in_interop
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_std_headers.sh ${PROJECT_SOURCE_DIR})
