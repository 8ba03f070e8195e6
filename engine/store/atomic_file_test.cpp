// What the atomic writer writes to: a regular file (or the one a link names) or a new name in
// a folder that exists. Whatever else is at the path stays exactly as it was, and no folder
// or temporary file is left behind.
#include "engine/store/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct TargetCase {
  const char* name;
  // Makes what is at dir/target (or not), and returns the path to write.
  std::function<fs::path(const Testing::TempDir& dir)> make;
  const char* refusal;  // in the error; null when the write lands
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// Every entry under the folder, with its kind, so that a refused write is seen to change nothing.
std::map<std::string, fs::file_type> Listing(const fs::path& dir) {
  std::map<std::string, fs::file_type> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    entries[entry.path().lexically_relative(dir).string()] = entry.symlink_status().type();
  }
  return entries;
}

class AtomicFileTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(AtomicFileTarget, WritesOnlyRegularFilesAndNewNames) {
  const TargetCase& c = GetParam();
  Testing::TempDir dir;
  const fs::path path = c.make(dir);
  const auto before = Listing(dir.Path());
  const std::string error = AtomicFile::Write(path, "new");
  if (c.refusal == nullptr) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(Testing::ReadFileText(path), "new");
    for (const auto& [name, type] : before) {
      EXPECT_EQ(fs::symlink_status(dir.Path() / name).type(), type) << name << " changed kind";
    }
  } else {
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_EQ(Listing(dir.Path()), before);
  }
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    EXPECT_FALSE(AtomicFile::IsTempFileOf(path, entry.path())) << entry.path();
  }
}

fs::path Fifo(const Testing::TempDir& dir) {
  const fs::path path = dir.Path() / "map.svg";
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Store, AtomicFileTarget,
    testing::Values(TargetCase{"ARegularFile",
                               [](const auto& dir) {
                                 dir.Write("map.svg", "old");
                                 return dir.Path() / "map.svg";
                               },
                               nullptr},
                    TargetCase{"ANewNameInAFolder", [](const auto& dir) { return dir.Path() / "map.svg"; }, nullptr},
                    TargetCase{"ALinkToARegularFileReplacesTheFileItNames",
                               [](const auto& dir) {
                                 dir.Write("real/map.svg", "old");
                                 fs::create_symlink("real/map.svg", dir.Path() / "map.svg");
                                 return dir.Path() / "map.svg";
                               },
                               nullptr},
                    TargetCase{"AFifo", Fifo, "it is a FIFO, not a regular file"},
                    TargetCase{"ALinkToAFifo",
                               [](const auto& dir) {
                                 Fifo(dir);
                                 fs::create_symlink("map.svg", dir.Path() / "link.svg");
                                 return dir.Path() / "link.svg";
                               },
                               "it is a FIFO, not a regular file"},
                    TargetCase{"ALinkToADevice",
                               [](const auto& dir) {
                                 fs::create_symlink("/dev/null", dir.Path() / "map.svg");
                                 return dir.Path() / "map.svg";
                               },
                               "it is a device, not a regular file"},
                    TargetCase{"ALinkToNothing",
                               [](const auto& dir) {
                                 fs::create_symlink("nowhere/map.svg", dir.Path() / "map.svg");
                                 return dir.Path() / "map.svg";
                               },
                               "it is a link to nothing"},
                    TargetCase{"AFolder",
                               [](const auto& dir) {
                                 fs::create_directories(dir.Path() / "map.svg" / "inside");
                                 return dir.Path() / "map.svg";
                               },
                               "it is a folder, not a regular file"},
                    TargetCase{"AFolderThatDoesNotExist",
                               [](const auto& dir) { return dir.Path() / "maps" / "new" / "map.svg"; },
                               "there is no folder"},
                    TargetCase{"AFileWhereAFolderShouldBe",
                               [](const auto& dir) {
                                 dir.Write("maps", "a file");
                                 return dir.Path() / "maps" / "map.svg";
                               },
                               "cannot create"}),
    Testing::CaseName{});

// The device itself, not a link: nothing is created in /dev, and the refusal says why.
TEST(AtomicFileDevice, TheFullDeviceIsRefused) {
  EXPECT_EQ(AtomicFile::Write("/dev/full", "x"), "cannot replace /dev/full: it is a device, not a regular file");
}

}  // namespace
}  // namespace Engine
