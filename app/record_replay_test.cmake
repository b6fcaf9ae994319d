# A recorded autoplay run, replayed without the bot, prints the same stage
# lines: they come from the game's stage ends, not from the bot.
set(dir "${WORK_DIR}/record-replay")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
set(common --headless --seconds 15 --fixed-dt 0.016667 --seed 4)
execute_process(
  COMMAND "${QUORL}" ${common} --autoplay --record "${dir}/run.txt" --data-dir "${dir}/recorded"
  OUTPUT_VARIABLE recorded RESULT_VARIABLE rc1)
execute_process(
  COMMAND "${QUORL}" ${common} --replay "${dir}/run.txt" --data-dir "${dir}/replayed"
  OUTPUT_VARIABLE replayed RESULT_VARIABLE rc2)
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0)
  message(FATAL_ERROR "exit codes ${rc1} and ${rc2}:\n${recorded}\n---\n${replayed}")
endif()
string(REGEX MATCHALL "stage [0-9]+ [^\n]*" lines1 "${recorded}")
string(REGEX MATCHALL "stage [0-9]+ [^\n]*" lines2 "${replayed}")
list(LENGTH lines1 count)
if(count LESS 2)
  message(FATAL_ERROR "the recorded run cleared fewer than two stages:\n${recorded}")
endif()
if(NOT lines1 STREQUAL lines2)
  message(FATAL_ERROR "the replay printed other stage lines:\n${recorded}\n---\n${replayed}")
endif()
message(STATUS "${count} stage lines, the same in the replay")
