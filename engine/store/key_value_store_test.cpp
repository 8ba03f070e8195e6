#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

TEST(KeyValueStoreTest, RoundTripsIntsAndFloats) {
  Testing::TempDir dir;
  {
    KeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Tutorial", 7), 7);  // missing file: defaults
    store.SetInt("Tutorial", 1);
    store.SetFloat("MasterVolume.Bgm", 0.35f);
    store.SetInt("Settings.Sound", -3);
    ASSERT_TRUE(store.SaveAndWait());
  }
  KeyValueStore again(dir.Path());
  EXPECT_EQ(again.GetInt("Tutorial"), 1);
  EXPECT_EQ(again.GetFloat("MasterVolume.Bgm"), 0.35f);
  EXPECT_EQ(again.GetInt("Settings.Sound"), -3);
  EXPECT_FALSE(again.HasKey("Nope"));
  // Ints and floats are separate: a float read of an int key gives the default.
  EXPECT_EQ(again.GetFloat("Tutorial", 2.5f), 2.5f);
}

// A typed query tells a missing key from one of the other kind, whatever a default would say:
// -1 and 0 are values like any other.
TEST(KeyValueStoreTest, FindAnswersTheValueOfItsKindOrNone) {
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, R"({"ints": {"Tutorial": -1, "Zero": 0}, "floats": {"Volume": 0.25}})");
  KeyValueStore store(dir.Path());
  EXPECT_EQ(store.FindInt("Tutorial"), -1);
  EXPECT_EQ(store.FindInt("Zero"), 0);
  EXPECT_EQ(store.FindFloat("Volume"), 0.25f);
  EXPECT_EQ(store.FindInt("Volume"), std::nullopt) << "a float key holds no integer";
  EXPECT_EQ(store.FindFloat("Tutorial"), std::nullopt) << "an integer key holds no float";
  EXPECT_EQ(store.FindInt("Missing"), std::nullopt);
  store.SetInt("Volume", 3);
  EXPECT_EQ(store.FindInt("Volume"), 3);
  store.DeleteKey("Tutorial");
  EXPECT_EQ(store.FindInt("Tutorial"), std::nullopt);
}

TEST(KeyValueStoreTest, UnsavedChangesAreNotWritten) {
  Testing::TempDir dir;
  KeyValueStore store(dir.Path());
  store.SetInt("a", 1);
  EXPECT_FALSE(std::filesystem::exists(store.Path()));
}

// Saving waits for the disk, so a Save of what the file holds already (the game saves the
// tutorial flag at every goal) writes nothing. A marker written behind the store's back shows
// whether the file was written again.
TEST(KeyValueStoreTest, SavesOnlyValuesTheFileDoesNotHoldYet) {
  Testing::TempDir dir;
  const std::string marker = R"({"ints": {"Marker": 1}})";
  KeyValueStore store(dir.Path());
  store.SetInt("Tutorial", 1);
  ASSERT_TRUE(store.SaveAndWait());
  dir.Write(KeyValueStore::FileName, marker);
  store.SetInt("Tutorial", 1);
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(Testing::ReadFileText(store.Path()), marker) << "an unchanged store was written again";

  store.SetInt("Tutorial", 2);
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("Tutorial"), 2);
  EXPECT_FALSE(KeyValueStore(dir.Path()).HasKey("Marker"));

  // A store loaded from a sound file holds what the file holds.
  KeyValueStore loaded(dir.Path());
  dir.Write(KeyValueStore::FileName, marker);
  ASSERT_TRUE(loaded.SaveAndWait());
  EXPECT_EQ(Testing::ReadFileText(loaded.Path()), marker);
  loaded.SetFloat("MasterVolume.Bgm", 0.5f);
  ASSERT_TRUE(loaded.SaveAndWait());
  EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("Tutorial"), 2);
  EXPECT_EQ(KeyValueStore(dir.Path()).GetFloat("MasterVolume.Bgm"), 0.5f);
}

// A file with a bad key is replaced at the first Save even when no value changed since.
TEST(KeyValueStoreTest, AFileWithABadKeyIsRewrittenAtTheFirstSave) {
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, R"({"ints": {"a": 3, "b": "x"}})");
  LogCapture log;
  KeyValueStore store(dir.Path());
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(Testing::ReadFileText(store.Path()), R"({
  "floats": {},
  "ints": {
    "a": 3
  }
}
)");
}

TEST(KeyValueStoreTest, CorruptFileIsKeptAsideAndDefaultsUsed) {
  const char* bad[] = {"{not json", R"([1, 2])", R"({"ints": {"a": "x"}})", R"({"floats": {"b": true}})"};
  for (const char* text : bad) {
    Testing::TempDir dir;
    dir.Write(KeyValueStore::FileName, text);
    LogCapture log;
    KeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("a", 5), 5) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << text;
    EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt"), text);
    store.SetInt("a", 2);
    ASSERT_TRUE(store.SaveAndWait());
    EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("a"), 2);
    EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt"), text);
  }
}

TEST(AtomicFileTest, FailureHalfWayLeavesTheOldFileWhole) {
  Testing::TempDir dir;
  const auto path = dir.Path() / "settings.json";
  ASSERT_EQ(AtomicFile::Write(path, "old contents"), "");
  int calls = 0;
  auto halfThenFail = [&](int fd, const void* data, size_t size) -> ssize_t {
    if (++calls == 1) return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
  };
  const std::string error = AtomicFile::Write(path, "new contents that never land", halfThenFail);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Testing::ReadFileText(path), "old contents");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(AtomicFileTest, ReportsAFolderItCannotWriteTo) {
  Testing::TempDir dir;
  dir.Write("blocker", "a file, not a folder");
  const std::string error = AtomicFile::Write(dir.Path() / "blocker" / "settings.json", "x");
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace Engine
