// End to end: the real program renders a stage preview under Xvfb with Mesa's software
// renderer and saves a screenshot; the picture must show the stage's sky and its obstacles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include "app/game/stage/stage_color_config.h"
#include "app/shell/program/screenshot_testing.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

bool Near(const std::uint8_t* p, const Rgba& c, int tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<int>(p[i]) - static_cast<int>(c[i] * 255.0f + 0.5f)) > tolerance) return false;
  }
  return true;
}

TEST(ScreenshotEndToEnd, PreviewOfStage3ShowsItsSkyAndObstacles) {
  if (!Testing::CanStartXServer()) GTEST_SKIP() << "no X server can be started here: xvfb-run is not installed";
  const Testing::Screenshot shot = Testing::TakeScreenshot("--preview --stage 3 --seconds 2", "preview-stage3.png");
  ASSERT_TRUE(shot.Picture) << "the program failed:\n" << shot.Failure;
  const auto& picture = shot.Picture;
  ASSERT_EQ(picture->Width(), 720);
  ASSERT_EQ(picture->Height(), 1280);

  // The sky colours the stage's configuration gives.
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  // The expected colours are read from the same stage file the program uses, so a new palette
  // needs no change here. The runtime above must exist first, since it supplies the assets folder.
  const auto config = GameScene::Entities::StageColorConfig::Load("Stages/Colors/Stage3");
  ASSERT_TRUE(config->SkyBox);
  const auto& sky = config->SkyBox;
  const auto& px = picture->Pixels();
  int skyPixels = 0, red = 0, yellow = 0, green = 0;
  std::uint32_t first = 0;
  bool uniform = true;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    const std::uint8_t* p = &px[i];
    // Alpha is left out, so a picture that varies only in transparency still counts as blank.
    const std::uint32_t rgb = p[0] << 16 | p[1] << 8 | p[2];
    if (i == 0) first = rgb;
    uniform = uniform && rgb == first;
    // A pixel close to both sky colours is counted once.
    if (Near(p, sky->SkyTop(), 24) || Near(p, sky->SkyHorizon(), 24)) ++skyPixels;
    // The three ranges cannot overlap: red needs green below 90 and yellow needs it above 100,
    // while green needs red below 90 and the others need it above 150. No pixel is therefore
    // counted twice in the sum checked below.
    if (p[0] > 150 && p[1] < 90 && p[2] < 110) ++red;
    if (p[0] > 170 && p[1] > 100 && p[1] < 200 && p[2] < 70) ++yellow;
    if (p[1] > 110 && p[0] < 90 && p[2] < 100) ++green;
  }
  EXPECT_FALSE(uniform) << "the picture is blank";
  EXPECT_GT(skyPixels, 2000) << "the stage's sky colour is missing";
  EXPECT_GT(red + yellow + green, 200) << "no obstacle colour is visible (red " << red << ", yellow " << yellow
                                       << ", green " << green << ")";
}

// Every case is headless, so this test runs without an X server. The temporary folder serves as
// both assets and data, and Broken is the only scene in it.
TEST(ProgramEndToEnd, BadContentStopsWithAMessageNamingTheFile) {
  Engine::Testing::TempDir dir;
  dir.Write("Scenes/Broken.json", R"({"objects": [{"name": "Thing", "components": [{"type": "NoSuchThing"}]}]})");
  const std::string log = (dir.Path() / "log.txt").string();
  struct Case {
    std::string arguments;
    int code;
    std::string fragment;
  };
  // The first two cases fail by an exception that Program::Run turns into code 1; the third is
  // refused before the assets are touched and gives 2.
  const Case cases[] = {
      {"--headless --seconds 1 --scene Broken", 1, "Scenes/Broken.json: object 'Thing': unknown component type"},
      {"--headless --seconds 1 --scene Nowhere", 1, "Scenes/Nowhere.json: file not found"},
      {"--headless --window 12", 2, "--window takes WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    const std::string command = std::string(SQUADRUN_BINARY) + " --assets " + dir.Path().string() + " --data-dir " +
                                dir.Path().string() + " " + c.arguments + " > " + log + " 2>&1";
    // Each run truncates the log, so the output read below belongs to this case alone. The result
    // is a wait status, not an exit code, and has to be unpacked with the macros.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.arguments;
    std::ifstream in(log);
    const std::string output(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(output.find(c.fragment), std::string::npos) << output;
  }
}

// In a window without a screenshot, --seconds still ends the run (at real-time pace), and a
// broken promise fails here instead of running on until the test is killed.
TEST(ProgramEndToEnd, SecondsEndsAWindowedRun) {
  if (!Testing::CanStartXServer()) GTEST_SKIP() << "no X server can be started here: xvfb-run is not installed";
  Engine::Testing::TempDir dir;
  const std::string log = (dir.Path() / "log.txt").string();
  // If the program never stops, timeout ends it after 120 s and exits with 124, which fails the
  // check for 0 below.
  const std::string command =
      std::string("ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x1600x24' ") +
      SQUADRUN_BINARY + " --scene GameScene --stage 1 --window 180x320 --seconds 1 --data-dir " + dir.Path().string() +
      " > " + log + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  const std::string output(std::istreambuf_iterator<char>(in), {});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // The text stops after "1.0" because the last frame may overshoot the limit: anything from 1.00
  // to 1.09 s passes.
  EXPECT_NE(output.find("squadrun: ran scene \"GameScene\" for 1.0"), std::string::npos) << output;
}

struct UnwritableShotCase {
  const char* name;
  const char* shot;       // the --screenshot path; "PICTURES" stands for the folder holding shot.png
  const char* fragment;   // in the program's message
  bool fullDisk = false;  // the pictures' folder is a file system with no room left
};

void PrintTo(const UnwritableShotCase& c, std::ostream* os) { *os << c.name; }

class UnwritableScreenshot : public testing::TestWithParam<UnwritableShotCase> {};

// A screenshot that cannot be written is a failure: exit code 1 with the reason, and the
// picture there before stays whole, with nothing left beside it.
TEST_P(UnwritableScreenshot, ExitsOneAndLeavesTheOldPictureWhole) {
  if (!Testing::CanStartXServer()) GTEST_SKIP() << "no X server can be started here: xvfb-run is not installed";
  const UnwritableShotCase& c = GetParam();
  // A full disk is a 16 KB file system filled up, mounted in a mount namespace of the run's own.
  if (c.fullDisk && std::system("unshare --mount true > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "a file system of its own cannot be mounted here (it needs root)";
  }
  Engine::Testing::TempDir dir;
  const std::filesystem::path pictures = dir.Path() / "pictures";
  dir.Write("pictures/shot.png", "the last picture");
  std::string shot = c.shot;
  if (const auto at = shot.find("PICTURES"); at != std::string::npos) shot.replace(at, 8, pictures.string());
  const std::string log = (dir.Path() / "log.txt").string();
  // An authority file of the run's own: xvfb-run then makes and removes no folder of its own,
  // whose removal was seen to fail now and then while other runs start.
  std::string run = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -f ") +
                    (dir.Path() / "xauthority").string() + " -s \"-screen 0 1280x1600x24\" " + SQUADRUN_BINARY +
                    " --window 180x320 --seconds 0.1 --screenshot " + shot + " --data-dir " + dir.Path().string() +
                    " > " + log + " 2>&1";
  if (c.fullDisk) {
    const std::string p = pictures.string();
    // The picture and what the folder holds afterwards are copied out before the file system goes.
    run = "unshare --mount sh -c 'mount -t tmpfs -o size=16k tmpfs " + p + " && printf %s \"the last picture\" > " + p +
          "/shot.png && { head -c 65536 /dev/zero > " + p + "/filler 2> /dev/null; true; } && " + run +
          "; code=$?; rm " + p + "/filler; cp " + p + "/shot.png " + p + "/../after.png; ls -A " + p + " > " + p +
          "/../listing.txt; exit $code'";
  }
  const int status = std::system(run.c_str());
  std::ifstream in(log);
  const std::string output(std::istreambuf_iterator<char>(in), {});
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find(std::string("screenshot not saved: ")), std::string::npos) << output;
  EXPECT_NE(output.find(c.fragment), std::string::npos) << output;
  EXPECT_EQ(output.find("written to"), std::string::npos) << output;
  if (c.fullDisk) {
    EXPECT_EQ(Engine::Testing::ReadFileText(dir.Path() / "after.png"), "the last picture");
    EXPECT_EQ(Engine::Testing::ReadFileText(dir.Path() / "listing.txt"), "shot.png\n") << "something was left behind";
  } else {
    EXPECT_EQ(Engine::Testing::ReadFileText(pictures / "shot.png"), "the last picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), {}), 1) << "something was left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenshotEndToEnd, UnwritableScreenshot,
    testing::Values(UnwritableShotCase{"TheFullDevice", "/dev/full",
                                       "cannot replace /dev/full: it is a device, not a regular file"},
                    UnwritableShotCase{"AFullDisk", "PICTURES/shot.png", "No space left on device", true},
                    UnwritableShotCase{"AFolderThatDoesNotExist", "PICTURES/new/shot.png", "there is no folder"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::Shell
