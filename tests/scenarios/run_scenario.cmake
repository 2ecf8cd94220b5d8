# Runs one scenario: the driver on SCRIPT, its output compared with EXPECTED (in which
# @VERSION@ stands for the program's version). The actual output is left in ACTUAL.
# With KELTO_SCENARIO_REWRITE set to 1 in the environment, a scenario whose output differs
# writes what the driver printed to EXPECTED instead of failing, for the developer to
# review (git diff) and commit; one whose driver did not end normally still fails.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SCRIPT} option_lines REGEX "^# driver:")
# DRIVER_OPTIONS: more options for this run (--show, to play on the real display).
set(options "")
if(DEFINED DRIVER_OPTIONS)
  separate_arguments(options UNIX_COMMAND "${DRIVER_OPTIONS}")
endif()
foreach(line ${option_lines})
  string(REGEX REPLACE "^# driver:[ \t]*" "" line "${line}")
  separate_arguments(line UNIX_COMMAND "${line}")
  list(APPEND options ${line})
endforeach()

# Lines "# environment: NAME=VALUE" set a variable for the driver's run alone.
file(STRINGS ${SCRIPT} environment_lines REGEX "^# environment:")
set(environment "")
foreach(line ${environment_lines})
  string(REGEX REPLACE "^# environment:[ \t]*" "" line "${line}")
  list(APPEND environment "${line}")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${DRIVER} ${options} ${SCRIPT}
                OUTPUT_VARIABLE actual
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)
file(WRITE ${ACTUAL} "${actual}")

file(READ ${EXPECTED} expected)
string(REPLACE "@VERSION@" "${VERSION}" expected "${expected}")
if(expected MATCHES "(^|\n)error: ")
  set(expected_status 1)
else()
  set(expected_status 0)
endif()

set(failed FALSE)
if("$ENV{KELTO_SCENARIO_REWRITE}" STREQUAL "1" AND NOT actual STREQUAL expected
   AND (status STREQUAL "0" OR status STREQUAL "1"))
  string(REPLACE "${VERSION}" "@VERSION@" rewritten "${actual}")
  file(WRITE ${EXPECTED} "${rewritten}")
  message("Rewrote ${EXPECTED} from the driver's output")
  set(expected "${actual}")
  if(actual MATCHES "(^|\n)error: ")
    set(expected_status 1)
  else()
    set(expected_status 0)
  endif()
endif()
if(NOT actual STREQUAL expected)
  set(failed TRUE)
  file(WRITE ${ACTUAL}.expected "${expected}")
  execute_process(COMMAND diff -u ${ACTUAL}.expected ${ACTUAL} OUTPUT_VARIABLE difference)
  message("Output differs from ${EXPECTED}:\n${difference}")
endif()
if(NOT status STREQUAL expected_status)
  set(failed TRUE)
  message("Exit status ${status}, expected ${expected_status}")
endif()
if(errors)
  message("Standard error:\n${errors}")
endif()
if(failed)
  message(FATAL_ERROR "Scenario ${SCRIPT} failed")
endif()
