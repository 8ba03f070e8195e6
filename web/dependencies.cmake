# The libraries of the web build, under the names the desktop build finds them by. The C
# libraries come from web/libraries.sh (SQUADRUN_WEB_PREFIX), linked by full path: a "-l"
# flag would make emcc switch on its own download-on-first-use port of the same library.
# The header-only libraries are Debian's, seen through a folder that holds only them, so no
# other system header can shadow Emscripten's.
# Exceptions are off by default in Emscripten; the game reports content errors with them.
# WebAssembly's own exceptions (Chrome 95, Firefox 100, Safari 15.2) cost nothing until one is
# thrown; Emscripten's JavaScript ones send every call that may throw through JavaScript.
add_compile_options(-fwasm-exceptions)
# Its libc++ has coroutines only under std::experimental (engine/routines/std_coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Its clang resumes a routine that hands over to another by a guaranteed tail call, which
# WebAssembly has only as the tail-call feature (Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# No FFmpeg in the browser: videos report that they are not available and the game goes on.
set(SQUADRUN_FFMPEG OFF)

if(NOT SQUADRUN_WEB_PREFIX)
  message(FATAL_ERROR "SQUADRUN_WEB_PREFIX names the folder web/libraries.sh built; ./dev web sets it")
endif()

set(squadrun_web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${squadrun_web_headers})
foreach(dir glm nlohmann fmt CLI)
  file(CREATE_LINK /usr/include/${dir} ${squadrun_web_headers}/${dir} SYMBOLIC)
endforeach()

function(squadrun_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${SQUADRUN_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
  target_include_directories(${name} SYSTEM INTERFACE ${SQUADRUN_WEB_PREFIX}/include
    ${SQUADRUN_WEB_PREFIX}/include/SDL2 ${squadrun_web_headers})
endfunction()

squadrun_web_library(glm::glm)
squadrun_web_library(nlohmann_json::nlohmann_json)
squadrun_web_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
squadrun_web_library(SDL2::SDL2 SDL2)
squadrun_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
squadrun_web_library(SDL2_image::SDL2_image SDL2_image)
squadrun_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
squadrun_web_library(PkgConfig::BULLET BulletSoftBody BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${SQUADRUN_WEB_PREFIX}/include/bullet)
