# libFuzzer targets, one per fuzz/<name>_fuzz.cpp, built only with SQUADRUN_FUZZ (clang):
# every layer is instrumented for coverage and checked by AddressSanitizer and
# UndefinedBehaviorSanitizer. `./dev fuzz [target] [seconds]` builds and runs them over the
# seed corpora in fuzz/corpus/<name>/.
file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(src ${fuzz_srcs})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_folder.cpp)
  target_link_libraries(${name} PRIVATE ${SQUADRUN_ALL} squadrun_source_folders)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
