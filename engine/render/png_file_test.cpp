// Saving a picture: it reads back as written, and a write that cannot land (a full disk, a
// device, a FIFO, no folder) is reported with the old file left whole.
#include "engine/render/png_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/testing/case_name.h"
#include "engine/testing/file_size_limit.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// 64 x 32: red at the left half, blue at the right, a green top row.
std::vector<std::uint8_t> Picture() {
  // The picture has no symmetry, so a flip, a mirroring or a swap of red and blue would each
  // change it. Green is added to the halves' colours: the top row is (255, 255, 0) on the left and
  // (0, 255, 255) on the right.
  std::vector<std::uint8_t> rgba(64 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
      p[0] = x < 32 ? 255 : 0;
      p[1] = y == 0 ? 255 : 0;
      p[2] = x < 32 ? 0 : 255;
      p[3] = 255;
    }
  }
  return rgba;
}

TEST(PngFileTest, APictureReadsBackAsItWasWritten) {
  Testing::TempDir dir;
  const auto path = dir.Path() / "shot.png";
  // An existing file makes the write replace something rather than just create it.
  dir.Write("shot.png", "an older picture");
  ASSERT_EQ(PngFile::Write(path, Picture(), 64, 32), "");
  const auto texture = Texture::Load(path.string());
  ASSERT_EQ(texture->Width(), 64);
  ASSERT_EQ(texture->Height(), 32);
  // PNG is lossless, so the bytes must match exactly.
  EXPECT_EQ(texture->Pixels(), Picture());
}

struct FailedWriteCase {
  const char* name;
  // A function, because the temporary folder exists only once the test runs; it may also create
  // what the case needs.
  std::function<std::filesystem::path(const Testing::TempDir& dir)> path;
  // Text that must occur somewhere in the returned error.
  const char* reason;
  bool fullDisk = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class PngFileFailure : public testing::TestWithParam<FailedWriteCase> {};

TEST_P(PngFileFailure, IsReportedAndTheOldFileStaysWhole) {
  const FailedWriteCase& c = GetParam();
  Testing::TempDir dir;
  dir.Write("shot.png", "the last picture");
  const auto path = c.path(dir);
  // Counted after the path function has run, so that a FIFO or folder it creates is not taken for
  // a leftover.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  std::string error;
  if (c.fullDisk) {
    // The limit lasts only for this block, so the checks and the clean-up below run without it.
    Testing::FileSizeLimit full(64);
    error = PngFile::Write(path, Picture(), 64, 32);
  } else {
    error = PngFile::Write(path, Picture(), 64, 32);
  }
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  // Only the full disk case aims at this file; in the others it is a bystander that must stay
  // untouched.
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / "shot.png"), "the last picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), entries) << "something was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Render, PngFileFailure,
    testing::Values(FailedWriteCase{"AFullDisk", [](const auto& dir) { return dir.Path() / "shot.png"; },
                                    "cannot write", true},
                    FailedWriteCase{"TheFullDevice", [](const auto&) { return std::filesystem::path("/dev/full"); },
                                    "cannot replace /dev/full: it is a device"},
                    FailedWriteCase{"AFifo",
                                    [](const auto& dir) {
                                      const auto fifo = dir.Path() / "fifo.png";
                                      // Opening a FIFO for writing normally blocks until a reader
                                      // comes, so a writer that did not refuse it first would hang
                                      // the test.
                                      EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                                      return fifo;
                                    },
                                    "it is a FIFO"},
                    FailedWriteCase{"AFolderThatDoesNotExist",
                                    [](const auto& dir) {
                                      // Only the outer folder is made, so the target's direct
                                      // parent is what is absent.
                                      std::filesystem::create_directories(dir.Path() / "empty");
                                      return dir.Path() / "empty" / "missing" / "shot.png";
                                    },
                                    "there is no folder"}),
    Testing::CaseName{});

}  // namespace
}  // namespace Engine
