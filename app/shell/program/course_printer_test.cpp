/*
 * Runs PrintCourse on the assets folder named by SQUADRUN_ASSETS, with string streams in place of
 * the console, and checks the exit code, the JSON and the error text. One test takes a good course
 * with overrides all the way to the map file. The others give it templates, ratios and map paths
 * that must be refused, with the files they need made in a TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include "app/shell/program/course_printer.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

TEST(CoursePrinterTest, PrintsTheCourseAndTheMapWithOverrides) {
  Engine::Testing::TempDir dir;
  CourseCommand command;
  command.Stage = 2;
  command.Seed = 49;
  command.Ratios = std::vector<int>{0, 0, 1};
  command.Spans = std::vector<float>{25, 45};
  command.SvgFile = (dir.Path() / "map.svg").string();
  std::ostringstream out, err;
  ASSERT_EQ(PrintCourse(command, SQUADRUN_ASSETS, out, err), 0) << err.str();
  // parse throws on extra text, so this also checks that out carries nothing but the JSON.
  const auto course = nlohmann::json::parse(out.str());
  EXPECT_EQ(course["seed"], 49);
  EXPECT_EQ(course["ratios"], nlohmann::json({0, 0, 1}));
  // An empty list would pass the checks below, as 0 % 3 is 0 and the loop would not run.
  ASSERT_FALSE(course["obstacles"].empty());
  // Full rows only: every row has all three lanes.
  EXPECT_EQ(course["obstacles"].size() % 3, 0u);
  for (const auto& o : course["obstacles"]) {
    const std::string color = o["color"];
    EXPECT_TRUE(color == "Red" || color == "Yellow" || color == "Green") << color;
  }
  EXPECT_FALSE(course["answer"].empty());
  std::ifstream svg(command.SvgFile);
  std::string first;
  std::getline(svg, first);
  EXPECT_NE(first.find("<svg"), std::string::npos) << first;
}

// Code 1 is for a template that cannot be used, 2 for an override that is refused.
TEST(CoursePrinterTest, BadInputGivesAClearMessageAndAnErrorCode) {
  Engine::Testing::TempDir dir;
  dir.Write("broken.json", R"({"components": [{"type": "Stage", "_seed": "one"}]})");
  dir.Write("nostage.json", R"({"name": "Empty"})");
  struct Case {
    CourseCommand command;
    int code;
    std::string fragment;
  };
  CourseCommand missing;
  missing.TemplateFile = (dir.Path() / "absent.json").string();
  CourseCommand broken;
  broken.TemplateFile = (dir.Path() / "broken.json").string();
  CourseCommand noStage;
  noStage.TemplateFile = (dir.Path() / "nostage.json").string();
  CourseCommand fifo;
  fifo.TemplateFile = (dir.Path() / "pipe.json").string();
  // Opening a FIFO that has no writer blocks, and /dev/zero never ends, so these two cases would
  // hang the test if the kind of file were not tested before reading.
  ASSERT_EQ(::mkfifo(fifo.TemplateFile.c_str(), 0600), 0);
  CourseCommand device;
  device.TemplateFile = "/dev/zero";
  CourseCommand negative;
  negative.Stage = 1;
  negative.Ratios = std::vector<int>{1, -1, 1};
  // The error calls the object 'broken' after the stem of broken.json, which BuildStage puts into
  // the resource path so that messages lead back to the user's file.
  const Case cases[] = {{missing, 1, "file not found"},
                        {broken, 1, "object 'broken': component Stage: field '_runWay' is required"},
                        {noStage, 1, "no Stage component"},
                        {fifo, 1, "pipe.json: not a regular file (a FIFO)"},
                        {device, 1, "/dev/zero: not a regular file (a device)"},
                        {negative, 2, "_patternRatios"}};
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintCourse(c.command, SQUADRUN_ASSETS, out, err), c.code) << err.str();
    EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
    // These failures come before the report is printed, so not even a part of the JSON may show.
    EXPECT_TRUE(out.str().empty());
  }
}

struct MapPathCase {
  const char* name;
  // A function rather than a string, as the folder exists only once the test runs and the FIFO
  // case must first make its file there.
  std::string (*make)(const std::filesystem::path& dir);  // the --svg path, made in the folder
  const char* fragment;
};

void PrintTo(const MapPathCase& c, std::ostream* os) { *os << c.name; }

class CourseMapPath : public testing::TestWithParam<MapPathCase> {};

// The map goes only to a regular file or a new name in a folder that exists: a FIFO, a
// device, a folder or a missing folder at the path is refused with exit code 1, and left as
// it was.
TEST_P(CourseMapPath, IsRefusedAndLeftAsItWas) {
  Engine::Testing::TempDir dir;
  CourseCommand command;
  command.Stage = 1;
  command.SvgFile = GetParam().make(dir.Path());
  // symlink_status looks at the path itself and does not follow a link. A missing path gives
  // not_found, which must still be so after the run.
  const auto kind = std::filesystem::symlink_status(command.SvgFile).type();
  std::ostringstream out, err;
  EXPECT_EQ(PrintCourse(command, SQUADRUN_ASSETS, out, err), 1);
  EXPECT_NE(err.str().find("squadrun course: map not written: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(GetParam().fragment), std::string::npos) << err.str();
  EXPECT_EQ(std::filesystem::symlink_status(command.SvgFile).type(), kind);
  // For the missing folder the kind alone is not enough: it would stay not_found even if a maps
  // folder had been made on the way.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "maps"));
}

INSTANTIATE_TEST_SUITE_P(
    CoursePrinter, CourseMapPath,
    testing::Values(MapPathCase{"AFifo",
                                [](const std::filesystem::path& dir) {
                                  const std::string path = (dir / "map.svg").string();
                                  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                  return path;
                                },
                                "it is a FIFO, not a regular file"},
                    MapPathCase{"TheNullDevice", [](const std::filesystem::path&) { return std::string("/dev/null"); },
                                "cannot replace /dev/null: it is a device, not a regular file"},
                    MapPathCase{"AFolder", [](const std::filesystem::path& dir) { return dir.string(); },
                                "it is a folder, not a regular file"},
                    MapPathCase{"AFolderThatDoesNotExist",
                                [](const std::filesystem::path& dir) { return (dir / "maps" / "map.svg").string(); },
                                "there is no folder"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::Shell
