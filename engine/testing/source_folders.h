// Where this checkout's assets, this build's program and its screenshots lie, for tests,
// benchmarks and fuzz targets. CMake writes the paths into one generated source file of the
// build and includes this header in every file of those programs: a compile definition that
// held a clone's path would differ in every clone, and the compiler cache could then share
// nothing between two clones.
#pragma once

namespace Engine::Testing {

const char* AssetsFolder();      // <checkout>/assets
const char* ProgramPath();       // the squadrun program of this build
const char* ScreenshotFolder();  // <build>/screenshots

}  // namespace Engine::Testing

#define SQUADRUN_ASSETS ::Engine::Testing::AssetsFolder()
#define SQUADRUN_BINARY ::Engine::Testing::ProgramPath()
#define SQUADRUN_SCREENSHOTS ::Engine::Testing::ScreenshotFolder()
