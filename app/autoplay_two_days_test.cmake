# Two headless autoplay runs on one data folder, the second with the clock a
# day later (faketime): the first, long enough for 100 shots, earns every
# stage and shot rifle and the calendar's first rifle; the second claims the
# new calendar day in the dialog that opens at launch.
include("${CMAKE_CURRENT_LIST_DIR}/autoplay_common.cmake")
autoplay_fresh_data(data "autoplay-two-days-data")

autoplay_run(first DATA "${data}" SECONDS 1500 SEED 3 AS "the first run")
string(REGEX MATCH "autoplay: ([0-9]+) shot" shots "${first}")
if(CMAKE_MATCH_1 LESS 100)
  message(FATAL_ERROR "the first run fired ${CMAKE_MATCH_1} shots, fewer than 100:\n${first}")
endif()
string(FIND "${first}" "rifles granted: vintage1, vintage2, vintage3, money, bow, ketchup\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the first run did not grant the stage, shot and first calendar rifles:\n${first}")
endif()

autoplay_run(second DATA "${data}" SECONDS 20 SEED 3 AS "the second run" PREFIX "${FAKETIME}" -f "+1d")
string(FIND "${second}" "rifles granted: cat\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the second run, a day later, did not claim the calendar's second day:\n${second}")
endif()
message(STATUS "day one earned six rifles; day two claimed the cat rifle at launch")
