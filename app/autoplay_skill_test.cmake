# The bot's skill on the command line: --skill 1 plays exactly as the bot
# without the flag (the same taps in the same frames, the same stage lines);
# a lower skill taps at other moments; a skill outside (0, 1] is refused.
include("${CMAKE_CURRENT_LIST_DIR}/autoplay_common.cmake")
function(autoplay name)
  autoplay_fresh_data(data "autoplay-skill-${name}")
  autoplay_run(out DATA "${data}" SECONDS 90 SEED 5 AS "${name}" ARGS --record "${data}.rec" ${ARGN} QUIET)
  string(REGEX MATCHALL "stage [^\n]*" lines "${out}")
  file(READ "${data}.rec" taps)
  set(${name}_lines "${lines}" PARENT_SCOPE)
  set(${name}_taps "${taps}" PARENT_SCOPE)
endfunction()

autoplay(default)
autoplay(one --skill 1)
autoplay(half --skill 0.5)
if(NOT default_lines)
  message(FATAL_ERROR "the bot cleared no stage")
endif()
if(NOT one_taps STREQUAL default_taps OR NOT one_lines STREQUAL default_lines)
  message(FATAL_ERROR "--skill 1 played differently:\n${default_lines}\n---\n${one_lines}")
endif()
if(half_taps STREQUAL default_taps)
  message(FATAL_ERROR "--skill 0.5 tapped exactly as the perfect bot")
endif()

foreach(bad 0 1.5 -1 half)
  execute_process(COMMAND "${QUORL}" --headless --autoplay --skill ${bad} --frames 1
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "--skill")
    message(FATAL_ERROR "--skill ${bad} was not refused (exit ${rc}): ${err}")
  endif()
endforeach()
message(STATUS "--skill 1 matches the perfect bot; 0.5 taps differently; bad skills are refused")
