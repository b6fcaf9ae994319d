# Only engine/ includes SDL, Box2D, SQLite or the JSON library: every layer
# above speaks to the engine's own types. The engine links them privately, so
# `#include <SDL.h>` above it does not compile; this catches the spellings
# that the system include path would still find (<SDL2/SDL.h>, <box2d/...>).
set(bad "")
foreach(layer lib game app publisher)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/|box2d/|sqlite3|nlohmann/)")
    foreach(hit IN LISTS hits)
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${src}")
      string(APPEND bad "  ${rel}: ${hit}\n")
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "only engine/ may include these headers; use the engine's types instead:\n${bad}")
endif()
