// End to end: the real program shows the kit gallery under Xvfb with Mesa's software
// renderer; the screenshot must show the title's gradient, gold above red, and the
// per-character gradient of the subtitle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/texture.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

struct Band {
  int count = 0;
  double rowSum = 0.0;
  double MeanRow() const { return count ? rowSum / count : -1.0; }
};

TEST(KitGalleryEndToEnd, TheScreenshotShowsTheGradientTitle) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no X server can be started here: xvfb-run is not installed";
  }
  Engine::Testing::TempDir dir;
  std::filesystem::create_directories(SQUADRUN_SCREENSHOTS);
  const std::string shot = (std::filesystem::path(SQUADRUN_SCREENSHOTS) / "kit-gallery.png").string();
  std::filesystem::remove(shot);
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1600x24' ") +
                              SQUADRUN_BINARY + " --scene KitGallery --seconds 2 --window 720x1280 --screenshot " +
                              shot + " --data-dir " + dir.Path().string() + " > " + (dir.Path() / "log.txt").string() +
                              " 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(dir.Path() / "log.txt");
    FAIL() << "the program failed:\n" << std::string(std::istreambuf_iterator<char>(log), {});
  }
  const auto picture = Engine::Texture::Load(shot);
  ASSERT_EQ(picture->Width(), 720);
  ASSERT_EQ(picture->Height(), 1280);

  // The title's band (top 11 %) and the subtitle's (the next 6 %); rows counted from the top.
  Band gold, red, cyan, blue;
  const auto& px = picture->Pixels();
  const int width = picture->Width();
  for (int row = 0; row < 220; ++row) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &px[(static_cast<std::size_t>(row) * width + x) * 4];
      const int r = p[0], g = p[1], b = p[2];
      Band* band = nullptr;
      if (row < 140) {
        if (r > 230 && g > 170 && b < 120) band = &gold;
        if (r > 220 && g < 110 && b < 90) band = &red;
      } else {
        if (g > 170 && b > 200 && r < 160) band = &cyan;
        if (b > 200 && g < 120 && r < 120) band = &blue;
      }
      if (band) {
        ++band->count;
        band->rowSum += row;
      }
    }
  }
  EXPECT_GT(gold.count, 300) << "the title's top colour is missing";
  EXPECT_GT(red.count, 300) << "the title's bottom colour is missing";
  EXPECT_LT(gold.MeanRow(), red.MeanRow()) << "gold must lie above red";
  EXPECT_GT(cyan.count, 100) << "the subtitle's top colour is missing";
  EXPECT_GT(blue.count, 100) << "the subtitle's bottom colour is missing";
  EXPECT_LT(cyan.MeanRow(), blue.MeanRow());
}

}  // namespace
}  // namespace App::Shell
