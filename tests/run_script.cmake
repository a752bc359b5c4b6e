# Runs one script on a fresh data folder. A script whose first line is
# "# expect-exit N" must end with that status (for scripts that test failure).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(expected 0)
if(first_line MATCHES "^# expect-exit ([0-9]+)")
  set(expected ${CMAKE_MATCH_1})
endif()
# The protection kit starts 6 s into a run: outside China, whatever the
# machine's locale, so that no registration dialog covers the screen.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ROOM_REGION=US ${EXE} --headless --data-dir ${DATA} --script ${SCRIPT}
  RESULT_VARIABLE status)
if(NOT status EQUAL expected)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, expected ${expected}")
endif()
