// Hostile settings files and values: whatever the file held is kept (in the file, or in a
// copy beside it), the usable keys load, and start-up neither blocks nor reads without end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/file_size_limit.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// One row of the table below: text is written verbatim as the settings file, and warning must be
// found in exactly one warning logged while it loads.
struct ValueCase {
  const char* name;
  const char* text;
  const char* warning;              // in the one warning naming what was dropped
  std::map<std::string, int> ints;  // the keys that must load
  std::map<std::string, float> floats;
  std::vector<std::string> dropped;  // keys that must not load
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failures;
// without it the struct would be dumped as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class SettingsValues : public testing::TestWithParam<ValueCase> {};

TEST_P(SettingsValues, ABadValueDropsItsKeyAloneAndTheFileIsKept) {
  const ValueCase& c = GetParam();
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, c.text);
  LogCapture log;
  KeyValueStore store(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.text;
  for (const auto& [key, value] : c.ints) EXPECT_EQ(store.GetInt(key, -99), value) << key;
  for (const auto& [key, value] : c.floats) EXPECT_EQ(store.GetFloat(key, -99.0f), value) << key;
  for (const auto& key : c.dropped) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt"), c.text);  // the original, as it was

  ASSERT_TRUE(store.SaveAndWait());
  LogCapture reload;
  KeyValueStore again(dir.Path());
  EXPECT_EQ(reload.Count(LogLevel::Warning), 0);
  for (const auto& [key, value] : c.ints) EXPECT_EQ(again.GetInt(key, -99), value) << key;
  for (const auto& [key, value] : c.floats) EXPECT_EQ(again.GetFloat(key, -99.0f), value) << key;
}

// The numbers sit just outside, or far outside, what the types hold: 4294967296 is 2^32, whose low
// 32 bits are 0, so a careless narrowing would load a as 0; -2147483649 is one below the smallest
// 32-bit integer; 1e300 is far above the largest float, about 3.4e38. The last three cases replace
// a whole section with the wrong type: the other section must still load, and array positions such
// as "0" and "1" must not turn into keys.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsValues,
    testing::Values(
        ValueCase{"FloatBeyondFloatRange",
                  R"({"ints": {"a": 1}, "floats": {"v": 1e300, "w": 0.5}})",
                  "floats.v is 1e+300, not a finite float",
                  {{"a", 1}},
                  {{"w", 0.5f}},
                  {"v"}},
        ValueCase{"IntBeyond32Bits",
                  R"({"ints": {"a": 4294967296, "b": 2}})",
                  "ints.a is 4294967296, not a 32-bit integer",
                  {{"b", 2}},
                  {},
                  {"a"}},
        ValueCase{"IntBelow32Bits", R"({"ints": {"a": -2147483649}})", "ints.a", {}, {}, {"a"}},
        ValueCase{"IntWithAFraction", R"({"ints": {"a": 1.5, "b": 3}})", "ints.a is 1.5", {{"b", 3}}, {}, {"a"}},
        ValueCase{"IntAsAString", R"({"ints": {"a": "x"}})", "ints.a is a string", {}, {}, {"a"}},
        ValueCase{"FloatAsABoolean", R"({"floats": {"b": true}})", "floats.b is a boolean", {}, {}, {"b"}},
        ValueCase{"IntsANumber",
                  R"({"ints": 5, "floats": {"w": 0.25}})",
                  "'ints' is 5, not an object of keys",
                  {},
                  {{"w", 0.25f}},
                  {""}},
        ValueCase{"IntsAnArray", R"({"ints": [7, 8]})", "'ints' is an array", {}, {}, {"0", "1"}},
        ValueCase{
            "FloatsAString", R"({"floats": "loud", "ints": {"a": 4}})", "'floats' is a string", {{"a", 4}}, {}, {"0"}}),
    Testing::CaseName{});

TEST(SettingsFile, KeysOfOtherBuildsAreWarnedOfAndWrittenBack) {
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, R"({"ints": {"a": 1}, "version": 3, "extra": {"x": [1, "y"]}})");
  LogCapture log;
  KeyValueStore store(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Warning, "unknown key 'version'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "unknown key 'extra'"), 1);
  store.SetInt("a", 2);
  ASSERT_TRUE(store.SaveAndWait());
  const auto saved = nlohmann::json::parse(Testing::ReadFileText(store.Path()));
  EXPECT_EQ(saved["version"], 3);
  EXPECT_EQ(saved["extra"], nlohmann::json::parse(R"({"x": [1, "y"]})"));
  EXPECT_EQ(saved["ints"]["a"], 2);
}

TEST(SettingsFile, NonFiniteFloatsAreRefusedSoTheFileStaysReadable) {
  Testing::TempDir dir;
  KeyValueStore store(dir.Path());
  store.SetFloat("volume", 0.5f);
  LogCapture log;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    store.SetFloat("volume", bad);
    store.SetFloat("fresh", bad);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "setting 'volume' keeps its value"), 3);
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(store.HasKey("fresh"));
  ASSERT_TRUE(store.SaveAndWait());
  LogCapture reload;
  EXPECT_EQ(KeyValueStore(dir.Path()).GetFloat("volume"), 0.5f);
  EXPECT_EQ(reload.Count(LogLevel::Warning), 0);
}

// The first two texts do not parse; the third is valid JSON but an array, not an object at the top
// level, and is treated the same way.
TEST(SettingsFile, EveryCorruptFileIsKeptUnderItsOwnName) {
  Testing::TempDir dir;
  const char* texts[] = {"{first", "{second", "[\"third\"]"};
  for (const char* text : texts) {
    dir.Write(KeyValueStore::FileName, text);
    KeyValueStore store(dir.Path());
    // The file is gone because it was moved, not copied, which leaves the name free for the next
    // round's text.
    EXPECT_FALSE(std::filesystem::exists(store.Path()));
  }
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt"), texts[0]);
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt.1"), texts[1]);
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt.2"), texts[2]);
}

// A file with a bad key that is never saved over is met again at every start: it is kept
// once, not once per start.
TEST(SettingsFile, TheSameBadFileIsKeptAsideOnce) {
  Testing::TempDir dir;
  const std::string text = R"({"ints": {"a": 1.5, "b": 2}})";
  dir.Write(KeyValueStore::FileName, text);
  // Each round is a fresh start with no save. The value 1.5 for a is dropped every time while b
  // still loads, and from the second round on the copy holding the same bytes is found and reused.
  for (int start = 0; start < 3; ++start) EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("b"), 2);
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt"), text);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.corrupt.1"));
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / KeyValueStore::FileName), text);  // never replaced without a save
}

struct UnreadableCase {
  const char* name;
  // Receives the full path of the settings file, where nothing exists yet, and puts the obstacle
  // there.
  std::function<void(const std::filesystem::path& settings)> make;
  const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSettings : public testing::TestWithParam<UnreadableCase> {};

// Start-up must not block on it or read without end, and no save may replace what it holds.
TEST_P(UnreadableSettings, IsLeftAloneAndTheSettingsLiveInMemory) {
  Testing::TempDir dir;
  const auto path = dir.Path() / KeyValueStore::FileName;
  GetParam().make(path);
  const auto before = std::filesystem::symlink_status(path).type();
  LogCapture log;
  KeyValueStore store(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Warning, GetParam().reason), 1);
  store.SetInt("a", 3);
  EXPECT_EQ(store.GetInt("a"), 3);
  EXPECT_FALSE(store.SaveAndWait());
  EXPECT_EQ(log.Count(LogLevel::Error, "is not replaced"), 1);
  EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
}

// Each case defeats a plain read differently: opening a FIFO with no writer blocks, /dev/zero
// never ends, and a link whose relative target is its own name can never be resolved.
INSTANTIATE_TEST_SUITE_P(
    Settings, UnreadableSettings,
    testing::Values(
        UnreadableCase{"Fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a FIFO)"},
        UnreadableCase{"LinkToTheZeroDevice", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
                       "(a device)"},
        UnreadableCase{"Folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); },
                       "(a folder)"},
        // Unreadable whoever runs it (a file without read permission is still read by root).
        UnreadableCase{"LinkThatLoops", [](const auto& p) { std::filesystem::create_symlink(p.filename(), p); },
                       "Too many levels of symbolic links"},
        UnreadableCase{"LargerThanTheLimit",
                       [](const auto& p) {
                         // 18 bytes of JSON plus 1048576 spaces make 1048594 bytes, over the
                         // limit. Trailing spaces are valid JSON, so size is the only reason to
                         // refuse it.
                         std::ofstream(p) << R"({"ints": {"a": 1}})" << std::string(KeyValueStore::MaxFileBytes, ' ');
                       },
                       "more than the 1048576 allowed"}),
    Testing::CaseName{});

// Nesting that the parser takes but that copying or writing the value back would recurse
// through: refused as corrupt like any unparsable file, so the next start is clean.
std::string Nested(int levels, const std::string& inner = "") {
  return std::string(static_cast<std::size_t>(levels), '[') + inner +
         std::string(static_cast<std::size_t>(levels), ']');
}

struct DepthCase {
  const char* name;
  std::string text;
  bool loads;  // else kept aside as corrupt
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class SettingsDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(SettingsDepth, ADeeperFileIsKeptAsideAndEveryLaterStartIsClean) {
  const DepthCase& c = GetParam();
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, c.text);
  {
    LogCapture log;
    KeyValueStore store(dir.Path());
    EXPECT_EQ(log.Count(LogLevel::Warning, "nests deeper than 256 levels"), c.loads ? 0 : 1);
    store.SetInt("Tutorial", 1);
    ASSERT_TRUE(store.SaveAndWait());
  }
  if (!c.loads) {
    EXPECT_EQ(Testing::ReadFileText(dir.Path() / "settings.json.corrupt"), c.text);
  }
  LogCapture log;
  KeyValueStore again(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Warning, "corrupt"), 0);
  EXPECT_EQ(again.GetInt("Tutorial"), 1);
  if (c.loads) {
    const auto saved = nlohmann::json::parse(Testing::ReadFileText(again.Path()));
    EXPECT_EQ(saved["x"], nlohmann::json::parse(Nested(255, "7")));
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsDepth,
                         testing::Values(
                             // 100 KB: the parser takes it, a recursive copy or print of it overflows the stack.
                             DepthCase{"FiftyThousandDeepUnderAnUnknownKey", R"({"x": )" + Nested(50'000) + "}", false},
                             DepthCase{"OneLevelPastTheLimit", R"({"x": )" + Nested(256) + "}", false},
                             DepthCase{"DeepInsideTheIntsSection", R"({"ints": {"a": )" + Nested(20'000) + "}}", false},
                             DepthCase{"AtTheLimitLoadsAndIsWrittenBack", R"({"x": )" + Nested(255, "7") + "}", true}),
                         Testing::CaseName{});

struct NoCopyCase {
  const char* name;
  const char* text;
  bool fillEveryCorruptName;  // else the disk has no room for the copy
};

void PrintTo(const NoCopyCase& c, std::ostream* os) { *os << c.name; }

class SettingsWithoutACopy : public testing::TestWithParam<NoCopyCase> {};

// A bad file is replaced only once a copy of it is safe: without the copy the store lives
// in memory, says so once, and the file stays as it was however often the game saves.
TEST_P(SettingsWithoutACopy, TheFileIsNeverSavedOver) {
  const NoCopyCase& c = GetParam();
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, c.text);
  if (c.fillEveryCorruptName) {
    dir.Write("settings.json.corrupt", "taken 0");
    for (int n = 1; n < 1000; ++n)
      dir.Write("settings.json.corrupt." + std::to_string(n), "taken " + std::to_string(n));
  }
  const auto before = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  LogCapture log;
  std::optional<KeyValueStore> store;
  if (c.fillEveryCorruptName) {
    store.emplace(dir.Path());
  } else {
    Testing::FileSizeLimit noRoom(0);
    store.emplace(dir.Path());
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "so no save replaces it"), 1);
  store->SetInt("Tutorial", 1);
  EXPECT_FALSE(store->SaveAndWait());
  store->SetInt("Tutorial", 2);
  EXPECT_FALSE(store->SaveInBackground());
  EXPECT_FALSE(store->SaveAndWait());
  EXPECT_EQ(log.Count(LogLevel::Error, "is not replaced; they are kept in memory"), 1);
  EXPECT_EQ(store->GetInt("Tutorial"), 2);
  EXPECT_EQ(Testing::ReadFileText(dir.Path() / KeyValueStore::FileName), c.text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), before);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsWithoutACopy,
                         testing::Values(NoCopyCase{"UnparsableEveryCorruptNameTaken", "{broken", true},
                                         NoCopyCase{"UnparsableNoRoomForTheCopy", "{broken", false},
                                         NoCopyCase{"BadValueEveryCorruptNameTaken", R"({"ints": {"a": 1.5}})", true},
                                         NoCopyCase{"BadValueNoRoomForTheCopy", R"({"ints": {"a": 1.5}})", false}),
                         Testing::CaseName{});

// 90,000 keys of another build in a compact file of 0.98 MB: indented they would take 1.34
// MB, past what a start reads, so the file is written compactly and reads back whole.
TEST(SettingsSize, AFileNearTheLimitIsWrittenBackWithinIt) {
  Testing::TempDir dir;
  std::string text = "{";
  for (int k = 0; k < 90'000; ++k) text += fmt::format("{}\"k{:05}\":1", k == 0 ? "" : ",", k);
  text += R"(,"ints":{"Tutorial":1}})";
  ASSERT_GT(text.size(), 980'000u);
  ASSERT_LT(text.size(), KeyValueStore::MaxFileBytes);
  dir.Write(KeyValueStore::FileName, text);
  {
    KeyValueStore store(dir.Path());
    store.SetFloat("MasterVolume.Bgm", 0.5f);
    ASSERT_TRUE(store.SaveAndWait());
  }
  const auto written = std::filesystem::file_size(dir.Path() / KeyValueStore::FileName);
  EXPECT_LE(written, KeyValueStore::MaxFileBytes);
  std::cout << text.size() << " bytes read, " << written << " written back\n";
  LogCapture log;
  KeyValueStore again(dir.Path());
  EXPECT_EQ(log.Count(LogLevel::Warning, "cannot be read"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "unknown key"), 90'000);
  EXPECT_EQ(again.GetInt("Tutorial"), 1);
  EXPECT_EQ(again.GetFloat("MasterVolume.Bgm"), 0.5f);
}

// Values that no file a start reads can hold are refused, and the last file stays.
TEST(SettingsSize, ValuesTooLargeForAnyFileAreNotWritten) {
  Testing::TempDir dir;
  KeyValueStore store(dir.Path());
  store.SetInt("Tutorial", 1);
  ASSERT_TRUE(store.SaveAndWait());
  const std::string saved = Testing::ReadFileText(store.Path());
  for (int k = 0; k < 60'000; ++k) store.SetInt(fmt::format("a.rather.long.key.name.{:06}", k), k);
  LogCapture log;
  EXPECT_FALSE(store.SaveAndWait());
  EXPECT_FALSE(store.SaveAndWait());
  EXPECT_EQ(log.Count(LogLevel::Error, "more than the 1048576 a start reads"), 1);
  EXPECT_EQ(Testing::ReadFileText(store.Path()), saved);
}

// Left by a program killed while it saved: removed at the next start, and nothing else is.
TEST(SettingsFile, TemporaryFilesOfAnEarlierSaveAreRemovedAtStart) {
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, R"({"ints": {"a": 1}})");
  dir.Write("settings.json.tmp.a1B2c3", R"({"ints": {"a")");
  dir.Write("settings.json.tmp.zzzzzz", "");
  const char* others[] = {"settings.json.tmp.toolong", "other.json.tmp.a1B2c3", "settings.json.corrupt", "notes.txt"};
  for (const char* other : others) dir.Write(other, "kept");
  KeyValueStore store(dir.Path());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.tmp.a1B2c3"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "settings.json.tmp.zzzzzz"));
  for (const char* other : others) EXPECT_EQ(Testing::ReadFileText(dir.Path() / other), "kept") << other;
}

// Two programs saving at once: every save lands whole, and a reader never sees a torn file.
TEST(AtomicFileTest, ConcurrentWritersNeverTearTheFile) {
  Testing::TempDir dir;
  const auto path = dir.Path() / "settings.json";
  // Different letters and lengths make any mixture or cut-off text differ from both whole
  // versions.
  const std::string a(20000, 'a');
  const std::string b(30000, 'b');
  // The file must exist before the reader starts, since a missing file reads as empty and would
  // count as torn.
  ASSERT_EQ(AtomicFile::Write(path, a), "");
  std::atomic<int> failures = 0;
  std::atomic<int> torn = 0;
  std::atomic<bool> done = false;
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < 150; ++i) {
      if (!AtomicFile::Write(path, text).empty()) ++failures;
    }
  };
  std::thread reader([&] {
    while (!done) {
      const std::string seen = Testing::ReadFileText(path);
      if (seen != a && seen != b) ++torn;
    }
  });
  std::thread first(writer, a);
  std::thread second(writer, b);
  first.join();
  second.join();
  // Set only after both writers have joined, so the reader keeps checking through all 300 writes.
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  // Only settings.json may remain in the folder; a leftover temporary file would raise the count
  // above 1.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "temporary files left behind";
}

}  // namespace
}  // namespace Engine
