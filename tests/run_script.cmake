# Runs one script on a fresh data folder. A script whose first line is
# "# expect-exit N" must end with that status (for scripts that test failure).
# A line "# new-start" ends one start of the program and begins the next on
# the same data folder: each part runs in a process of its own, padded so
# that a failure still names its line in the script.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(expected 0)
if(first_line MATCHES "^# expect-exit ([0-9]+)")
  set(expected ${CMAKE_MATCH_1})
endif()
file(READ ${SCRIPT} rest)
set(padding "")
set(start 1)
set(more 1)
while(more)
  string(FIND "${rest}" "\n# new-start\n" at)
  if(at EQUAL -1)
    set(part "${rest}")
  else()
    math(EXPR cut "${at} + 1")
    string(SUBSTRING "${rest}" 0 ${cut} part)
    string(SUBSTRING "${rest}" ${cut} -1 rest)
  endif()
  if(start EQUAL 1 AND at EQUAL -1)
    set(run ${SCRIPT})
  else()
    set(run ${DATA}.start${start}.script)
    file(WRITE ${run} "${padding}${part}")
  endif()
  # The protection kit starts 6 s into a run: outside China, whatever the
  # machine's locale, so that no registration dialog covers the screen.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ROOM_REGION=US ${EXE} --headless --data-dir ${DATA}
    --script ${run}
    RESULT_VARIABLE status)
  if(at EQUAL -1 OR NOT status EQUAL 0)
    set(more 0)
  else()
    string(REGEX REPLACE "[^\n]" "" newlines "${part}")
    string(REPLACE "\n" "#\n" newlines "${newlines}")
    string(APPEND padding "${newlines}")
    math(EXPR start "${start} + 1")
  endif()
endwhile()
if(NOT status EQUAL expected)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, expected ${expected}")
endif()
