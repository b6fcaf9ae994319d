# The web build's own targets (make web, make web-test), included last by the
# top-level CMakeLists.txt when the web toolchain is in use.

# emcc's JavaScript optimizer needs Debian's node modules (acorn), which a
# node from outside Debian does not look for.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The test programs run in node with the host's files (the sources' test data
# and assets), as they do natively. Those of the engine, lib, publisher and
# game make up web_tests, what make web-test builds and runs.
add_custom_target(web_tests)
function(quorl_web_tests dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(t MATCHES "_tests$" AND type STREQUAL "EXECUTABLE")
      target_link_options(${t} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576)
      if(dir MATCHES "/(engine|lib|publisher|game)$")
        add_dependencies(web_tests ${t})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subdirs)
    quorl_web_tests(${s})
  endforeach()
endfunction()
quorl_web_tests(${PROJECT_SOURCE_DIR})

# The command-line game runs in node as well (node app/quorl.js --headless
# --autoplay ...), on the host's assets and data folder, as natively: the
# same run in wasm, to compare its lines, prefs and speed with the desktop's.
target_link_options(quorl PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576)

# The page build (make web): the game's own wasm, data bundle and page.
include(${CMAKE_CURRENT_LIST_DIR}/web-app.cmake OPTIONAL)
