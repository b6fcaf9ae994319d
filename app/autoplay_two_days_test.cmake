# Two headless autoplay runs on one data folder, the second with the clock a
# day later (faketime): the first, long enough for 100 shots, earns every
# stage and shot rifle and the calendar's first rifle; the second claims the
# new calendar day in the dialog that opens at launch.
set(data "${WORK_DIR}/autoplay-two-days-data")
file(REMOVE_RECURSE "${data}")
set(run --headless --autoplay --fixed-dt 0.016667 --seed 3 --data-dir "${data}")

execute_process(COMMAND "${QUORL}" ${run} --seconds 1500 OUTPUT_VARIABLE first RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first run exited with ${rc}:\n${first}")
endif()
string(REGEX MATCH "autoplay: ([0-9]+) shot" shots "${first}")
if(CMAKE_MATCH_1 LESS 100)
  message(FATAL_ERROR "the first run fired ${CMAKE_MATCH_1} shots, fewer than 100:\n${first}")
endif()
string(FIND "${first}" "rifles granted: vintage1, vintage2, vintage3, money, bow, ketchup\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the first run did not grant the stage, shot and first calendar rifles:\n${first}")
endif()

execute_process(COMMAND "${FAKETIME}" -f "+1d" "${QUORL}" ${run} --seconds 20 OUTPUT_VARIABLE second RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second run exited with ${rc}:\n${second}")
endif()
string(FIND "${second}" "rifles granted: cat\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the second run, a day later, did not claim the calendar's second day:\n${second}")
endif()
message(STATUS "day one earned six rifles; day two claimed the cat rifle at launch")
