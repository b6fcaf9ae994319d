# In the reload mode two headless autoplay runs on one data folder each clear
# every stage, reloading through the rewarded-reload button when the magazine
# runs dry, and the second run starts with the magazine the first one left.
include("${CMAKE_CURRENT_LIST_DIR}/autoplay_common.cmake")
autoplay_fresh_data(data "autoplay-reload-data")
autoplay_stage_count(stageCount)

function(play out_var)
  autoplay_run(out DATA "${data}" SECONDS 900 SEED 3)
  foreach(id RANGE 1 ${stageCount})
    if(NOT out MATCHES "(^|\n)stage ${id} [^\n]*, grade [SABC], [0-9]+ bullet\\(s\\) left")
      message(FATAL_ERROR "stage ${id} was not cleared (or its line shows no magazine):\n${out}")
    endif()
  endforeach()
  if(NOT out MATCHES "; [1-9][0-9]* rewarded reload\\(s\\)")
    message(FATAL_ERROR "the summary shows no rewarded reload:\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

play(first)
play(second)
string(REGEX MATCH "([0-9]+) bullet\\(s\\) left\n[^\n]*autoplay:" tail "${first}")
set(left "${CMAKE_MATCH_1}")
string(REGEX MATCH "([0-9]+) tr[a-z]*, grade [SABC], ([0-9]+) bullet\\(s\\) left" head "${second}")
set(tries "${CMAKE_MATCH_1}")
set(afterFirstStage "${CMAKE_MATCH_2}")
# A shot a try at the second run's first stage; a dry magazine reloads first.
# The first run may stop with one more shot spent on a stage it did not end,
# so the magazine carried over is the last line's count or one less.
if(left GREATER tries)
  math(EXPR expected "${left} - ${tries}")
  math(EXPR expectedAfterAStrayShot "${left} - ${tries} - 1")
  if(NOT afterFirstStage EQUAL expected AND NOT afterFirstStage EQUAL expectedAfterAStrayShot)
    message(FATAL_ERROR "the first run left ${left} bullets, the second run's first stage took ${tries} tries and left ${afterFirstStage}")
  endif()
endif()
message(STATUS "every stage cleared twice in the reload mode; the magazine carried over (${left} left)")
