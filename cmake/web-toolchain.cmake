# The web build (make web): Debian's emscripten, over the libraries that
# scripts/setup-web builds from Debian's source packages into build/web-deps.
# Nothing here downloads: the emscripten ports (-sUSE_SDL=2 and the like) are
# not used.
get_filename_component(QUORL_WEB_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(DEFINED ENV{WEB_DEPS})
  set(QUORL_WEB_DEPS "$ENV{WEB_DEPS}/prefix")
else()
  set(QUORL_WEB_DEPS "${QUORL_WEB_ROOT}/build/web-deps/prefix")
endif()
if(NOT EXISTS "${QUORL_WEB_DEPS}/.built-libsdl2")
  message(FATAL_ERROR "the web libraries are missing from ${QUORL_WEB_DEPS}: run scripts/setup-web")
endif()

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH "${QUORL_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${QUORL_WEB_DEPS}")
# pkg-config reads only the web prefix, never the system's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${QUORL_WEB_DEPS}/lib/pkgconfig:${QUORL_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(QUORL_WEB ON)

# C++ exceptions are caught (the engine reports a throwing routine or script
# at its boundary); memory grows as the scene needs.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
# Test programs are listed when ctest runs them (through node), not at build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
