# The page (make web): build/web/index.html, index.js, index.wasm and
# index.data (the assets and the two fonts, fetched as one bundle while the
# page shows its loading bar). Its own code is app/web_main.cpp and web/.
set(QUORL_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where make web puts the page")
set(QUORL_FONT_DIR /usr/share/fonts/truetype)

add_executable(quorl_web ${PROJECT_SOURCE_DIR}/app/web_main.cpp)
target_link_libraries(quorl_web PRIVATE quorl_app)
target_compile_options(quorl_web PRIVATE ${QUORL_WARNINGS})
set_target_properties(quorl_web PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${QUORL_WEB_OUT})
target_link_options(quorl_web PRIVATE
  -lidbfs.js -lGL
  --shell-file ${PROJECT_SOURCE_DIR}/web/shell.html
  --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${QUORL_FONT_DIR}/dejavu/DejaVuSans.ttf@${QUORL_FONT_DIR}/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${QUORL_FONT_DIR}/dejavu/DejaVuSans-Bold.ttf@${QUORL_FONT_DIR}/dejavu/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${QUORL_FONT_DIR}/wqy/wqy-microhei.ttc@${QUORL_FONT_DIR}/wqy/wqy-microhei.ttc"
  -sTOTAL_STACK=1048576 -sINITIAL_MEMORY=67108864 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  # What SDL's browser audio calls from emscripten's JavaScript library.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-funcs.json)
# The page's own files and the bundled assets are inputs of the link.
file(GLOB_RECURSE QUORL_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET quorl_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html
  ${PROJECT_SOURCE_DIR}/web/pre.js ${QUORL_WEB_ASSETS})
