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
  "format_args_checks_too|refers to an argument that was not given"
  "unused_first_argument|never uses"
  "unused_middle_argument|never uses"
  "unused_count_argument|never uses"
  "fill_is_a_surrogate|format_string_is_not_valid_utf8"
  "fill_above_the_last_character|format_string_is_not_valid_utf8"
  "fill_with_a_five_byte_lead|format_string_is_not_valid_utf8"
  "literal_byte_that_is_not_text|format_string_is_not_valid_utf8"
  "literal_cut_short|format_string_is_not_valid_utf8"
  "static_string_that_is_not_text|format_string_is_not_valid_utf8"
  "brace_fill|fill_character_cannot_be_a_brace"
  "brace_fill_after_index|fill_character_cannot_be_a_brace"
  "argument_index_too_large|argument_index_is_larger_than_65535"
  "count_index_too_large|argument_index_is_larger_than_65535"
  "unwrap_without_debug|reports the other side's Debug form, and this type has none"
  "reference_fallback_to_a_temporary|the callable must return an lvalue")
foreach(entry ${VORX_FMT_COMPILE_FAIL_CASES})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 case_name)
  list(GET parts 1 message)
  add_test(NAME core.fmt.compile_fail.${case_name}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check.sh ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR} ${case_name} "${message}")
endforeach()
