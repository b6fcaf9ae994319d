# One headless autoplay run on a fresh data folder clears every stage of the
# game in order, one line per stage, none taking more than three tries (the
# timed stages make the bot wait for their windows, not shoot into them).
# EXTRA: more flags ("--lang;ko"); LABEL tells the runs' data folders apart.
include("${CMAKE_CURRENT_LIST_DIR}/autoplay_common.cmake")
autoplay_fresh_data(data "autoplay-all-data${LABEL}")
autoplay_stage_count(stageCount)
autoplay_run(out DATA "${data}" SECONDS 900 SEED 3 ARGS ${EXTRA})
autoplay_stage_lines(lines "${out}")
list(LENGTH lines cleared)
if(cleared LESS stageCount)
  message(FATAL_ERROR "cleared ${cleared} of ${stageCount} stages:\n${out}")
endif()
foreach(i RANGE 1 ${stageCount})
  math(EXPR at "${i} - 1")
  list(GET lines ${at} line)
  string(REGEX REPLACE "stage ([0-9]+) .*" "\\1" id "${line}")
  string(REGEX REPLACE ".*: ([0-9]+) tr" "\\1" tries "${line}")
  if(NOT id EQUAL i)
    message(FATAL_ERROR "line ${i} is stage ${id}, expected stage ${i}:\n${out}")
  endif()
  if(tries GREATER 3)
    message(FATAL_ERROR "stage ${i} took ${tries} tries:\n${out}")
  endif()
endforeach()
# The bot closes the rate and channel dialogs with "Later" and never shares:
# no link is recorded.
file(READ "${data}/quorl.log" log)
if(log MATCHES "\\[ UrlOpener \\]")
  message(FATAL_ERROR "the autoplay run opened a link")
endif()
message(STATUS "all ${stageCount} stages cleared in order, at most three tries each")
