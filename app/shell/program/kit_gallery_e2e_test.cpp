// End to end: the real program shows the kit gallery under Xvfb with Mesa's software
// renderer; the screenshot must show the title's gradient, gold above red, the
// per-character gradient of the subtitle, and a decoded picture of the demo video.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/shell/program/screenshot_testing.h"
#include "engine/render/texture.h"
#include "engine/video/video_clip_writer.h"
#include "engine/video/video_decoder.h"

namespace App::Shell {
namespace {

struct Band {
  int count = 0;
  double rowSum = 0.0;
  double MeanRow() const { return count ? rowSum / count : -1.0; }
};

// Runs the gallery for two seconds in a 720 x 1280 window and keeps its screenshot.
class KitGalleryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Testing::CanStartXServer()) GTEST_SKIP() << "no X server can be started here: xvfb-run is not installed";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const Testing::Screenshot shot =
        Testing::TakeScreenshot("--scene KitGallery --seconds 2", "kit-gallery-" + name + ".png");
    ASSERT_TRUE(shot.Picture) << "the program failed:\n" << shot.Failure;
    picture = shot.Picture;
    ASSERT_EQ(picture->Width(), 720);
    ASSERT_EQ(picture->Height(), 1280);
  }

  std::shared_ptr<Engine::Texture> picture;
};

TEST_F(KitGalleryEndToEnd, TheScreenshotShowsTheGradientTitle) {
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

// The picture below comes from libraries the program opens at its first video: the loader
// (asked to list what it would load, without running the program) has none of them.
TEST(KitGalleryVideoLibraries, TheProgramStartsWithoutTheVideoLibraries) {
  const std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 ") + SQUADRUN_BINARY;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_TRUE(pipe);
  std::string listed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) listed += line;
  ASSERT_NE(listed.find("libSDL2-2.0.so"), std::string::npos) << listed;
  for (const char* library : {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample"}) {
    EXPECT_EQ(listed.find(library), std::string::npos) << library << " is loaded at the start:\n" << listed;
  }
}

TEST_F(KitGalleryEndToEnd, TheScreenshotShowsADecodedVideoPicture) {
  if (!Engine::VideoDecoder::Available()) GTEST_SKIP() << Engine::VideoDecoder::UnavailableMessage;
  // The video section's left part (rows from the top): the clip's three lanes in the runners'
  // colours under one colour per second; before its first picture the screen is black.
  const auto near = [](const std::uint8_t* p, std::array<std::uint8_t, 3> c) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(p[i] - c[i]) > 30) return false;
    }
    return true;
  };
  const std::array<std::array<std::uint8_t, 3>, 3> lanes = {{{70, 200, 90}, {240, 210, 60}, {230, 70, 70}}};
  std::array<int, 3> lanePixels{};
  int secondColourPixels = 0;
  const auto& px = picture->Pixels();
  const int width = picture->Width();
  for (int row = 780; row < 1060; ++row) {
    for (int x = 0; x < 360; ++x) {
      const std::uint8_t* p = &px[(static_cast<std::size_t>(row) * width + x) * 4];
      for (int lane = 0; lane < 3; ++lane) lanePixels[lane] += near(p, lanes[lane]);
      for (int second = 0; second < 3; ++second)
        secondColourPixels += near(p, Engine::VideoClipWriter::SegmentColor(second));
    }
  }
  EXPECT_GT(lanePixels[0], 1000) << "the green lane";
  EXPECT_GT(lanePixels[1], 1000) << "the yellow lane";
  EXPECT_GT(lanePixels[2], 1000) << "the red lane";
  EXPECT_GT(secondColourPixels, 3000) << "the colour of one of the clip's first seconds above the lanes";
}

}  // namespace
}  // namespace App::Shell
