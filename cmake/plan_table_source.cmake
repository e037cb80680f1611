# Writes the national plans' table (data/plans.csv) as the C++ initialisers of its rows,
# so that the program carries the table and reads no file at run time. Run at build time:
#   cmake -DCSV=data/plans.csv -DOUT=generated/national_plan_rows.inc -P plan_table_source.cmake
# The table's form is docs/tones.md's ("National plans"). A table out of that form fails
# here, naming the line, and so fails the build: a row that is not five fields, a code that
# is not two lower-case letters, a tone missing, repeated or out of order, codes out of order.
cmake_minimum_required(VERSION 3.25)

set(header "code,country,tone,notation,source")
set(tone_names dial ring busy congestion)
set(tone_kinds kDial kRing kBusy kCongestion)
# A field holds no double quote and no backslash (so that it is a C++ string as it is), and
# is quoted exactly when it holds a comma; country, notation and source are never empty.
set(text_field "(\"[^\"]+\"|[^\",]+)")
set(row_form "^([a-z][a-z]),${text_field},(dial|ring|busy|congestion),${text_field},${text_field}$")

function(table_fault line_number what)
  message(FATAL_ERROR "${CSV}:${line_number}: ${what}")
endfunction()

# Sets `value` to `field` without its quotes; a field is quoted exactly when it holds a comma.
function(unquoted field line_number value)
  if(field MATCHES "^\"(.*)\"$")
    set(field "${CMAKE_MATCH_1}")
    string(FIND "${field}" "," comma)
    if(comma EQUAL -1)
      table_fault(${line_number} "a field is quoted only when it holds a comma")
    endif()
  endif()
  set(${value} "${field}" PARENT_SCOPE)
endfunction()

# Fails unless the code whose rows are being read has had its four tones.
function(require_four_tones line_number)
  if(next LESS 4)
    list(GET tone_names ${next} missing)
    table_fault(${line_number} "${code} has no ${missing} tone")
  endif()
endfunction()

file(READ "${CSV}" text)
set(rows "")
set(line_number 0)
set(code "")  # the code whose rows are being read
set(next 4)   # the index of the tone that code expects next; 4 when it has all four
while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" line_end)
  math(EXPR line_number "${line_number} + 1")
  if(line_end EQUAL -1)
    table_fault(${line_number} "the last line has no line end")
  endif()
  string(SUBSTRING "${text}" 0 ${line_end} line)
  math(EXPR line_end "${line_end} + 1")
  string(SUBSTRING "${text}" ${line_end} -1 text)

  if(line_number EQUAL 1)
    if(NOT line STREQUAL header)
      table_fault(1 "the first line is not \"${header}\"")
    endif()
    continue()
  endif()
  string(FIND "${line}" "\\" backslash)
  string(FIND "${line}" "\r" carriage_return)
  if(NOT backslash EQUAL -1 OR NOT carriage_return EQUAL -1 OR NOT line MATCHES "${row_form}")
    table_fault(${line_number} "not a row of ${header}: a two-letter lower-case code, one of the tones dial ring busy congestion, no field empty")
  endif()
  set(row_code "${CMAKE_MATCH_1}")
  set(tone "${CMAKE_MATCH_3}")
  set(quoted_country "${CMAKE_MATCH_2}")
  set(quoted_notation "${CMAKE_MATCH_4}")
  set(quoted_source "${CMAKE_MATCH_5}")
  unquoted("${quoted_country}" ${line_number} country)
  unquoted("${quoted_notation}" ${line_number} notation)
  unquoted("${quoted_source}" ${line_number} source)

  if(NOT row_code STREQUAL code)
    require_four_tones(${line_number})
    if(NOT code STREQUAL "" AND NOT code STRLESS row_code)
      table_fault(${line_number} "${row_code} after ${code}: the rows are in the order of their codes")
    endif()
    set(code "${row_code}")
    set(code_country "${country}")
    set(next 0)
  endif()
  if(next EQUAL 4)
    table_fault(${line_number} "${code} has its four tones already")
  endif()
  list(GET tone_names ${next} expected)
  if(NOT tone STREQUAL expected)
    table_fault(${line_number} "${code}: ${expected} expected, ${tone} found (the tones come in the order dial ring busy congestion)")
  endif()
  if(NOT country STREQUAL code_country)
    table_fault(${line_number} "${code} is ${code_country} on its first row")
  endif()
  list(GET tone_kinds ${next} kind)
  math(EXPR next "${next} + 1")
  string(APPEND rows "    {\"${code}\", \"${country}\", ToneKind::${kind}, \"${notation}\", \"${source}\"},\n")
endwhile()
if(code STREQUAL "")
  table_fault(${line_number} "the table has no rows")
endif()
require_four_tones(${line_number})

file(WRITE "${OUT}" "// Written from ${CSV} by plan_table_source.cmake: edit the table, not this file.\n${rows}")
