# Runs one script on data and output folders of its own: a fresh folder
# under RUNS (made by mktemp, so that two runs of one build, even of the same
# script at once, never share one), holding "data" (the data folder, @DATA@)
# and "out" (where the script's screenshots go, @OUT@). The folder is removed
# when the script passes and kept, and named, when it fails. A script whose
# first line is "# expect-exit N" must end with that status (for scripts that
# test failure).
#
# A line "# new-start" ends one start of the program and begins the next on
# the same data folder: each start runs in a process of its own, on a copy of
# the script whose other starts' lines read "#", so that a failure still
# names its line in the script. Lines that begin with "#!" (comments to the
# program) tell the harness more about the start they are in:
#   #! expect-exit N       this run ends with status N
#   #! expect-stderr TEXT  this run's standard error holds TEXT
#   #! expect-first-line TEXT  the first line of its standard error holds TEXT
#   #! expect-quiet        this run prints nothing on standard error
#   #! args ARG...         more arguments for this run (@DATA@: the folder)
#   #! truncate FILE N     before this run: FILE (in the data folder) keeps
#                          its first N bytes
#   #! write FILE TEXT...  before this run: FILE holds TEXT
#   #! remove FILE         before this run: FILE is deleted
#   #! region CODE         the protection kit's region for this run (US
#                          unless said, so that outside China no
#                          registration dialog covers the screen)
#   #! server KIND         this run talks to a local server of its own
#                          (FAKE: "protection" or "ads", see
#                          tests/fakes/fake_server_main.cpp)
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${RUNS})
execute_process(COMMAND mktemp -d ${RUNS}/${NAME}.XXXXXX OUTPUT_VARIABLE RUN_DIR
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${SCRIPT}: cannot make a run folder under ${RUNS}")
endif()
set(DATA ${RUN_DIR}/data)
set(OUT ${RUN_DIR}/out)
file(MAKE_DIRECTORY ${DATA} ${OUT})
# A failure names the run's folder, which is kept for a look.
function(fail text)
  message(FATAL_ERROR "${text} (the run's folders are kept in ${RUN_DIR})")
endfunction()
file(STRINGS ${SCRIPT} lines ENCODING UTF-8)

set(run 0)
set(run_exit_0 0)
list(GET lines 0 first_line)
if(first_line MATCHES "^# expect-exit ([0-9]+)")
  set(run_exit_0 ${CMAKE_MATCH_1})
endif()
set(line_runs "")
foreach(line IN LISTS lines)
  if(line STREQUAL "# new-start")
    math(EXPR run "${run} + 1")
    set(run_exit_${run} 0)
  elseif(line MATCHES "^#! *expect-exit +([0-9]+)")
    set(run_exit_${run} ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#! *expect-stderr +(.+)$")
    list(APPEND run_stderr_${run} "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#! *expect-first-line +(.+)$")
    list(APPEND run_first_${run} "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#! *expect-quiet *$")
    set(run_quiet_${run} TRUE)
  elseif(line MATCHES "^#! *args +(.+)$")
    string(REPLACE "@DATA@" "${DATA}" args "${CMAKE_MATCH_1}")
    string(REPLACE "@OUT@" "${OUT}" args "${args}")
    separate_arguments(args UNIX_COMMAND "${args}")
    list(APPEND run_args_${run} ${args})
  elseif(line MATCHES "^#! *region +([A-Za-z]+) *$")
    set(run_region_${run} ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#! *server +([a-z]+) *$")
    set(run_server_${run} ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#! *(truncate|write|remove) +([^ ]+) *(.*)$")
    list(APPEND run_ops_${run} "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
  endif()
  list(APPEND line_runs ${run})
endforeach()

foreach(i RANGE ${run})
  foreach(op IN LISTS run_ops_${i})
    string(REPLACE "|" ";" parts "${op}")
    list(GET parts 0 what)
    list(GET parts 1 target)
    list(GET parts 2 value)
    set(target ${DATA}/${target})
    if(what STREQUAL "truncate")
      execute_process(COMMAND truncate -s ${value} ${target} RESULT_VARIABLE failed)
      if(failed)
        fail("${SCRIPT}: cannot truncate ${target}")
      endif()
    elseif(what STREQUAL "write")
      file(WRITE ${target} "${value}")
    else()
      file(REMOVE ${target})
    endif()
  endforeach()

  # One run: the script itself; several: a copy for each run in the run's
  # folder, the other runs' lines blanked to "#", so that a failure still
  # names its line in the script.
  set(part ${SCRIPT})
  if(run GREATER 0)
    set(part ${RUN_DIR}/run${i}.script)
    set(text "")
    set(at 0)
    foreach(line IN LISTS lines)
      list(GET line_runs ${at} owner)
      if(owner EQUAL i)
        string(APPEND text "${line}\n")
      else()
        string(APPEND text "#\n")
      endif()
      math(EXPR at "${at} + 1")
    endforeach()
    file(WRITE ${part} "${text}")
  endif()
  # The protection kit starts 6 s into a run: outside China unless the
  # script says, whatever the machine's locale.
  set(region US)
  if(DEFINED run_region_${i})
    set(region ${run_region_${i}})
  endif()
  set(command ${EXE} --headless --data-dir ${DATA} --output-dir ${OUT} --script ${part} ${run_args_${i}})
  if(DEFINED run_server_${i})
    set(command ${FAKE} ${run_server_${i}} ${RUN_DIR}/server${i} -- ${command})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ESCAPE_ROOM_REGION=${region} ${command}
    WORKING_DIRECTORY ${RUN_DIR} RESULT_VARIABLE status ERROR_VARIABLE stderr)
  message("${stderr}")
  if(NOT status EQUAL run_exit_${i})
    fail("${SCRIPT} (run ${i}): exit status ${status}, expected ${run_exit_${i}}")
  endif()
  foreach(text IN LISTS run_stderr_${i})
    string(FIND "${stderr}" "${text}" found)
    if(found EQUAL -1)
      fail("${SCRIPT} (run ${i}): standard error lacks \"${text}\"")
    endif()
  endforeach()
  string(FIND "${stderr}" "\n" end)
  string(SUBSTRING "${stderr}" 0 ${end} first)
  foreach(text IN LISTS run_first_${i})
    string(FIND "${first}" "${text}" found)
    if(found EQUAL -1)
      fail("${SCRIPT} (run ${i}): the first line of standard error is \"${first}\", not one with \"${text}\"")
    endif()
  endforeach()
  if(run_quiet_${i} AND NOT stderr STREQUAL "")
    fail("${SCRIPT} (run ${i}): standard error is not empty")
  endif()
endforeach()
file(REMOVE_RECURSE ${RUN_DIR})
