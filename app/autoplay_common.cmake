# What the headless autoplay test scripts share (app/autoplay_*_test.cmake,
# run with cmake -P): a fresh data folder, the number of stages, a run of the
# bot that fails the test when the game exits with an error, and the stage
# lines it prints. The scripts get QUORL (the program), WORK_DIR (a folder of
# their own) and, where they count stages, ASSETS.

# A fresh, empty data folder "${WORK_DIR}/<name>" in <var>.
function(autoplay_fresh_data var name)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  set(${var} "${dir}" PARENT_SCOPE)
endfunction()

# The number of stage records in ${ASSETS}/design/stages.json, in <var>.
function(autoplay_stage_count var)
  file(READ "${ASSETS}/design/stages.json" records)
  string(REGEX MATCHALL "\"id\": [0-9]+" ids "${records}")
  list(LENGTH ids count)
  set(${var} ${count} PARENT_SCOPE)
endfunction()

# One headless run of the bot at the fixed step of 1/60 s; its stdout in
# <out_var>. An exit other than 0 fails the test, naming the run by AS.
#   autoplay_run(out DATA dir SECONDS 240 SEED 3 [AS "the first run"]
#                [ARGS more flags...] [PREFIX faketime -f +1d] [QUIET])
# QUIET drops the run's stderr instead of passing it on to the test's log.
function(autoplay_run out_var)
  cmake_parse_arguments(PARSE_ARGV 1 run "QUIET" "DATA;SECONDS;SEED;AS" "ARGS;PREFIX")
  if(NOT run_AS)
    set(run_AS "autoplay")
  endif()
  set(quiet)
  if(run_QUIET)
    set(quiet ERROR_QUIET)
  endif()
  execute_process(
    COMMAND ${run_PREFIX} "${QUORL}" --headless --autoplay --seconds ${run_SECONDS} --fixed-dt 0.016667
            --seed ${run_SEED} --data-dir "${run_DATA}" ${run_ARGS}
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ${quiet})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${run_AS} exited with ${rc}:\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The "stage N ...: T tr..." lines of a run's output, in order, as a list in
# <var> (one a stage the run cleared).
function(autoplay_stage_lines var out)
  string(REGEX MATCHALL "stage [0-9]+ [^\n]*: [0-9]+ tr" lines "${out}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()
