# A run means the same with or without the publisher's splash: an autoplay
# run recorded behind a splash, replayed without one (and with one), prints
# the same stage lines, since frames, seconds and records count from the game
# scene's first frame.
set(dir "${WORK_DIR}/splash-replay")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
set(common --headless --seconds 15 --fixed-dt 0.016667 --seed 4)
execute_process(
  COMMAND "${QUORL}" ${common} --splash --autoplay --record "${dir}/run.txt" --data-dir "${dir}/recorded"
  OUTPUT_VARIABLE recorded RESULT_VARIABLE rc1)
execute_process(
  COMMAND "${QUORL}" ${common} --autoplay --data-dir "${dir}/plain"
  OUTPUT_VARIABLE plain RESULT_VARIABLE rc2)
execute_process(
  COMMAND "${QUORL}" ${common} --replay "${dir}/run.txt" --data-dir "${dir}/replayed"
  OUTPUT_VARIABLE replayed RESULT_VARIABLE rc3)
execute_process(
  COMMAND "${QUORL}" ${common} --splash --replay "${dir}/run.txt" --data-dir "${dir}/replayed-splash"
  OUTPUT_VARIABLE replayedSplash RESULT_VARIABLE rc4)
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT rc3 EQUAL 0 OR NOT rc4 EQUAL 0)
  message(FATAL_ERROR "exit codes ${rc1} ${rc2} ${rc3} ${rc4}:\n${recorded}")
endif()
foreach(run recorded plain replayed replayedSplash)
  string(REGEX MATCHALL "stage [0-9]+ [^\n]*" lines_${run} "${${run}}")
endforeach()
list(LENGTH lines_recorded count)
if(count LESS 2)
  message(FATAL_ERROR "the recorded run cleared fewer than two stages:\n${recorded}")
endif()
foreach(run plain replayed replayedSplash)
  if(NOT lines_recorded STREQUAL lines_${run})
    message(FATAL_ERROR "the ${run} run printed other stage lines:\n${recorded}\n---\n${${run}}")
  endif()
endforeach()
message(STATUS "${count} stage lines, the same with and without the splash")
