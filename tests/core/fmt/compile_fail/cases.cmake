# Format strings checked at compile time: each bad form must fail to compile
# with its plain-words message, and its good twin must compile.
set(VORX_FMT_COMPILE_FAIL_CASES
  "unknown_type|unknown_format_type_in_placeholder"
  "missing_argument|refers to an argument that was not given"
  "missing_indexed_argument|refers to an argument that was not given"
  "unused_argument|never uses"
  "no_display|has no Display"
  "no_debug|has no Debug"
  "hex_of_text|has no LowerHex"
  "pointer_of_integer|is not a pointer"
  "exp_of_text|has no LowerExp"
  "hex_of_float|has no LowerHex"
  "precision_from_float|needs an integer argument"
  "count_not_integer|needs an integer argument"
  "unmatched_close|unmatched_closing_brace"
  "unclosed_placeholder|placeholder_is_not_closed"
  "bad_character|unexpected_character_in_placeholder"
  "width_too_large|width_or_precision_is_larger_than_65535"
  "write_checks_too|unknown_format_type_in_placeholder"
  "format_args_checks_too|refers to an argument that was not given")
foreach(entry ${VORX_FMT_COMPILE_FAIL_CASES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 case_name)
  list(GET parts 1 message)
  add_test(NAME core.fmt.compile_fail.${case_name}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check.sh ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR} ${case_name} "${message}")
endforeach()
