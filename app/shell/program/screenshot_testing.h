// Test support for end-to-end screenshots: runs the real program in a 720 x 1280 window under
// Xvfb with Mesa's software renderer and keeps the picture in the build folder for people to
// look at. Used only by *_test.cpp files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell::Testing {

inline bool CanStartXServer() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Screenshot {
  std::shared_ptr<Engine::Texture> Picture;  // none when the program failed
  std::string Failure;                       // its output then
};

// Runs the program with the arguments and saves its screenshot as SQUADRUN_SCREENSHOTS/<file>.
inline Screenshot TakeScreenshot(const std::string& arguments, const std::string& file) {
  Engine::Testing::TempDir dir;
  std::filesystem::create_directories(SQUADRUN_SCREENSHOTS);
  const std::string shot = (std::filesystem::path(SQUADRUN_SCREENSHOTS) / file).string();
  std::filesystem::remove(shot);
  // Mesa's driver is unloaded at exit, so a leak checker cannot name what it kept; our own
  // code's leaks are checked by the unit tests.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' ") +
                              SQUADRUN_BINARY + " " + arguments + " --window 720x1280 --screenshot " + shot +
                              " --data-dir " + dir.Path().string() + " > " + (dir.Path() / "log.txt").string() +
                              " 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(dir.Path() / "log.txt");
    return {nullptr, std::string(std::istreambuf_iterator<char>(log), {})};
  }
  return {Engine::Texture::Load(shot), {}};
}

}  // namespace App::Shell::Testing
