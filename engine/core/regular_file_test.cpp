/*
 * Runs RegularFile::Read on real entries in a temporary folder and checks the status it reports
 * for each: ordinary files, a FIFO, a linked device, a folder, absent paths, files around the size
 * limit and one without permissions. A refusal that failed to work for the FIFO or the device
 * would hang the test rather than fail it.
 */
#include "engine/core/regular_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

TEST(RegularFile, ReadsAnOrdinaryFileWhole) {
  Testing::TempDir dir;
  // The length is given because a string built from the literal alone would stop at the NUL: 8
  // characters of JSON, the NUL and 4 of "tail" make 13.
  dir.Write("a.json", std::string("{\"k\": 1}\0tail", 13));
  const RegularFile::Result r = RegularFile::Read(dir.Path() / "a.json", 100);
  ASSERT_TRUE(r.Ok()) << r.reason;
  EXPECT_EQ(r.bytes, std::string("{\"k\": 1}\0tail", 13));
}

TEST(RegularFile, RefusesWhatIsNotAnOrdinaryFileWithoutBlocking) {
  Testing::TempDir dir;
  const auto fifo = dir.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto zeroes = dir.Path() / "zeroes";
  std::filesystem::create_symlink("/dev/zero", zeroes);
  std::filesystem::create_directories(dir.Path() / "folder");

  const RegularFile::Result fromFifo = RegularFile::Read(fifo, 100);  // would block if opened for a blocking read
  EXPECT_EQ(fromFifo.status, RegularFile::Status::NotRegular);
  EXPECT_EQ(fromFifo.reason, "a FIFO");
  const RegularFile::Result fromDevice = RegularFile::Read(zeroes, 100);  // would read forever
  EXPECT_EQ(fromDevice.status, RegularFile::Status::NotRegular);
  EXPECT_EQ(fromDevice.reason, "a device");
  // A folder can be opened for reading, so it is the check of its kind that refuses it.
  EXPECT_EQ(RegularFile::Read(dir.Path() / "folder", 100).status, RegularFile::Status::NotRegular);
  EXPECT_EQ(RegularFile::Read(dir.Path() / "absent", 100).status, RegularFile::Status::Missing);
  EXPECT_EQ(RegularFile::Read(dir.Path() / "absent" / "deeper", 100).status, RegularFile::Status::Missing);
}

// Both limit checks use "greater than": with a limit of 100, the file of 101 bytes is refused by
// its size before any read, and the one of 100 passes.
TEST(RegularFile, RefusesAFileAboveTheLimitAndReadsOneAtIt) {
  Testing::TempDir dir;
  dir.Write("big", std::string(101, 'x'));
  dir.Write("exact", std::string(100, 'x'));
  const RegularFile::Result big = RegularFile::Read(dir.Path() / "big", 100);
  EXPECT_EQ(big.status, RegularFile::Status::TooLarge);
  EXPECT_TRUE(big.bytes.empty());
  EXPECT_EQ(RegularFile::Read(dir.Path() / "exact", 100).bytes.size(), 100u);
}

TEST(RegularFile, AnUnreadableFileIsToldApartFromAMissingOne) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Testing::TempDir dir;
  dir.Write("locked", "secret");
  // Opening now fails with a permission error, which is neither of the two codes that count as
  // missing.
  std::filesystem::permissions(dir.Path() / "locked", std::filesystem::perms::none);
  const RegularFile::Result r = RegularFile::Read(dir.Path() / "locked", 100);
  EXPECT_EQ(r.status, RegularFile::Status::Unreadable);
  EXPECT_FALSE(r.reason.empty());
}

}  // namespace
}  // namespace Engine
