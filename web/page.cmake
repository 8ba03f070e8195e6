# The game as a web page: squadrun.js and squadrun.wasm, the assets and the interface fonts
# packed into squadrun.data, and index.html beside them.

add_executable(squadrun app/main.cpp)
target_link_libraries(squadrun PRIVATE ${SQUADRUN_ALL})
target_compile_definitions(squadrun PRIVATE SQUADRUN_ASSETS="/assets")

set(squadrun_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# Without a video decoder the videos would only be downloaded for nothing.
set(squadrun_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/Videos/*")
foreach(font ${squadrun_fonts})
  list(APPEND squadrun_preload "SHELL:--preload-file ${font}@${font}")
endforeach()

# SDL's audio resumes the browser's audio context on the first gesture through these. Their
# names start with "$", which no shell quoting between CMake and emcc keeps; a response file does.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

target_link_options(squadrun PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  @${CMAKE_BINARY_DIR}/library-functions.rsp
  -lidbfs.js
  ${squadrun_preload})
set_target_properties(squadrun PROPERTIES SUFFIX ".js")

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# A rebuilt asset is packed again.
file(GLOB_RECURSE squadrun_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET squadrun APPEND PROPERTY LINK_DEPENDS ${squadrun_assets} ${squadrun_fonts})

# The browser tests: headless Chromium against this build, one node test file each. Some
# compare with the desktop build of the same sources.
set(SQUADRUN_DESKTOP_BINARY ${CMAKE_SOURCE_DIR}/build/release/squadrun CACHE FILEPATH "The desktop program the browser tests compare with")
file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/test/*.test.mjs)
foreach(test_file ${browser_tests})
  get_filename_component(name ${test_file} NAME_WE)
  add_test(NAME browser.${name} COMMAND node ${test_file})
  set_tests_properties(browser.${name} PROPERTIES ENVIRONMENT
    "SQUADRUN_WEB_DIR=${CMAKE_BINARY_DIR};SQUADRUN_DESKTOP_BINARY=${SQUADRUN_DESKTOP_BINARY};SQUADRUN_SCREENSHOT=${CMAKE_BINARY_DIR}/screenshots/${name}.png")
endforeach()
