# The game as a web page: squadrun.js and squadrun.wasm, the assets and the interface fonts
# packed into squadrun.data, and index.html beside them; as an installable app, its manifest,
# its icons (drawn from the boot scene's logo) and the service worker that keeps it offline.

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
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)

# Debian's own Python, where its python3-pil is (a Python of the user's may come first on PATH).
find_program(SQUADRUN_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(squadrun_icons ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png)
add_custom_command(OUTPUT ${squadrun_icons}
  COMMAND ${SQUADRUN_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${CMAKE_BINARY_DIR} 192 512
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${CMAKE_SOURCE_DIR}/assets/Scenes/BootScene.json
  COMMENT "Drawing the app's icons from the logo")

# Every file the page needs, in the worker's cache under the build's content hash.
set(squadrun_site_files index.html squadrun.js squadrun.wasm squadrun.data manifest.webmanifest icon-192.png icon-512.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND node ${CMAKE_SOURCE_DIR}/web/site.mjs ${CMAKE_BINARY_DIR} ${squadrun_site_files}
  DEPENDS squadrun ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/manifest.webmanifest ${squadrun_icons}
    ${CMAKE_SOURCE_DIR}/web/site.mjs ${CMAKE_SOURCE_DIR}/web/sw.js
  COMMENT "Writing the service worker of this build")
add_custom_target(squadrun_site ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)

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
