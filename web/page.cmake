# The game as a web page: squadrun.js and squadrun.wasm, the assets and the interface fonts
# packed into squadrun.data, and index.html beside them; as an installable app, its manifest,
# its icons (drawn from the boot scene's logo) and the service worker that keeps it offline.

add_executable(squadrun app/main.cpp)
target_link_libraries(squadrun PRIVATE ${SQUADRUN_ALL})
target_compile_definitions(squadrun PRIVATE SQUADRUN_ASSETS="/assets")

# The web package is smaller than the desktop's assets: the sounds as Ogg Vorbis (made from the
# committed WAVs by Debian's oggenc) and the fonts cut to the characters the game's texts use
# plus Latin-1 (Debian's pyftsubset, keeping hinting and the legacy kerning table SDL_ttf reads,
# so every glyph draws as from the whole font).
find_program(SQUADRUN_OGGENC oggenc REQUIRED)
find_program(SQUADRUN_PYFTSUBSET pyftsubset REQUIRED)
# Debian's own Python, where its python3-pil is (a Python of the user's may come first on PATH).
find_program(SQUADRUN_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(squadrun_package ${CMAKE_BINARY_DIR}/package)
file(GLOB squadrun_wavs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Sounds/*.wav)
set(squadrun_oggs)
foreach(wav ${squadrun_wavs})
  get_filename_component(sound ${wav} NAME_WE)
  set(ogg ${squadrun_package}/Sounds/${sound}.ogg)
  add_custom_command(OUTPUT ${ogg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${squadrun_package}/Sounds
    COMMAND ${SQUADRUN_OGGENC} --quiet --quality 4 --output ${ogg} ${wav}
    DEPENDS ${wav})
  list(APPEND squadrun_oggs ${ogg})
endforeach()

file(GLOB_RECURSE squadrun_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/*.txt
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/kit/*.cpp ${CMAKE_SOURCE_DIR}/kit/*.h)
set(squadrun_characters ${squadrun_package}/characters.txt)
add_custom_command(OUTPUT ${squadrun_characters}
  COMMAND ${SQUADRUN_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/web/used_characters.py ${squadrun_characters}
    ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/kit
  DEPENDS ${CMAKE_SOURCE_DIR}/web/used_characters.py ${squadrun_texts})
set(squadrun_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(squadrun_font_subsets)
set(squadrun_font_preload)
foreach(font ${squadrun_fonts})
  get_filename_component(name ${font} NAME)
  set(subset ${squadrun_package}/fonts/${name})
  add_custom_command(OUTPUT ${subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${squadrun_package}/fonts
    COMMAND ${SQUADRUN_PYFTSUBSET} ${font} --unicodes=U+0020-007E,U+00A0-00FF --text-file=${squadrun_characters}
      --legacy-kern --notdef-outline --output-file=${subset} 2>/dev/null
    DEPENDS ${font} ${squadrun_characters})
  list(APPEND squadrun_font_subsets ${subset})
  # The game opens its fonts by their Debian paths.
  list(APPEND squadrun_font_preload "SHELL:--preload-file ${subset}@${font}")
endforeach()
add_custom_target(squadrun_package DEPENDS ${squadrun_oggs} ${squadrun_font_subsets})

# Without a video decoder the videos would only be downloaded for nothing.
set(squadrun_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/Videos/*" "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/Sounds/*.wav"
  "SHELL:--preload-file ${squadrun_package}/Sounds@/assets/Sounds" ${squadrun_font_preload})

# SDL's audio resumes the browser's audio context on the first gesture through these. Their
# names start with "$", which no shell quoting between CMake and emcc keeps; a response file does.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

target_link_options(squadrun PRIVATE
  -fwasm-exceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # Enabling every WebGL extension at the start cost 30 to 140 ms; the renderer enables the
  # one it uses (engine/render/gl_api.cpp).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  @${CMAKE_BINARY_DIR}/library-functions.rsp
  -lidbfs.js
  ${squadrun_preload})
set_target_properties(squadrun PROPERTIES SUFFIX ".js")

configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)

set(squadrun_icons ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png)
add_custom_command(OUTPUT ${squadrun_icons}
  COMMAND ${SQUADRUN_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${CMAKE_BINARY_DIR} 192 512
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${CMAKE_SOURCE_DIR}/assets/Scenes/BootScene.json
  COMMENT "Drawing the app's icons from the logo")

# The page (with the program's and the data's sizes) and every file it needs, in the
# worker's cache under the build's content hash.
set(squadrun_site_files index.html squadrun.js squadrun.wasm squadrun.data manifest.webmanifest icon-192.png icon-512.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND node ${CMAKE_SOURCE_DIR}/web/site.mjs ${CMAKE_BINARY_DIR} ${squadrun_site_files}
  DEPENDS squadrun ${CMAKE_BINARY_DIR}/manifest.webmanifest ${squadrun_icons}
    ${CMAKE_SOURCE_DIR}/web/site.mjs ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/index.html
  COMMENT "Writing the page and the service worker of this build")
add_custom_target(squadrun_site ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)

# A rebuilt asset is packed again.
file(GLOB_RECURSE squadrun_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_dependencies(squadrun squadrun_package)
set_property(TARGET squadrun APPEND PROPERTY LINK_DEPENDS ${squadrun_assets} ${squadrun_oggs} ${squadrun_font_subsets})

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
