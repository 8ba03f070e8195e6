// Saves in the background: what was handed over reaches the disk by every way a save can end,
// the newest values win, a failed write is reported and tried again, and a reader never sees
// a torn file.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

struct EndCase {
  const char* name;
  // Ends the saving of the store, which may be destroyed; the file is read afterwards.
  std::function<void(std::unique_ptr<KeyValueStore>&)> end;
};

class BackgroundSaveEnd : public testing::TestWithParam<EndCase> {};

TEST_P(BackgroundSaveEnd, PutsTheNewestValuesOnDisk) {
  Testing::TempDir dir;
  auto store = std::make_unique<KeyValueStore>(dir.Path());
  for (int i = 1; i <= 50; ++i) {
    store->SetInt("Score", i);
    ASSERT_TRUE(store->SaveInBackground());
  }
  store->SetFloat("MasterVolume.Bgm", 0.25f);
  ASSERT_TRUE(store->SaveInBackground());
  GetParam().end(store);
  const KeyValueStore again(dir.Path());
  EXPECT_EQ(again.GetInt("Score"), 50);
  EXPECT_EQ(again.GetFloat("MasterVolume.Bgm"), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Store, BackgroundSaveEnd,
                         testing::Values(EndCase{"Flush", [](auto& store) { ASSERT_TRUE(store->Flush()); }},
                                         EndCase{"Destruction", [](auto& store) { store.reset(); }},
                                         EndCase{"AWaitingSave",
                                                 [](auto& store) { ASSERT_TRUE(store->SaveAndWait()); }},
                                         EndCase{"AWaitingSaveThenMoreBackgroundSavesAndDestruction",
                                                 [](auto& store) {
                                                   ASSERT_TRUE(store->SaveAndWait());
                                                   store->SetInt("Score", 49);
                                                   ASSERT_TRUE(store->SaveInBackground());
                                                   store->SetInt("Score", 50);
                                                   ASSERT_TRUE(store->SaveInBackground());
                                                   store.reset();
                                                 }}),
                         Testing::CaseName{});

// The game saves through the façade inside a frame; the runtime's end still puts it on disk.
TEST(BackgroundSave, AGameSaveLandsWhenTheRuntimeEnds) {
  Testing::TempDir assets;
  Testing::TempDir data;
  {
    Runtime runtime(RuntimeOptions{assets.Path(), data.Path(), true});
    Store::SetInt("Tutorial", 1);
    ASSERT_TRUE(Store::SaveInBackground());
  }
  EXPECT_EQ(KeyValueStore(data.Path()).GetInt("Tutorial"), 1);
}

// The data folder turns into a file after start, so the write fails for real; once the
// folder can be made again the next save writes the same values again.
TEST(BackgroundSave, AFailedWriteIsLoggedWithTheFileAndTheNextSaveTriesAgain) {
  Testing::TempDir dir;
  const auto data = dir.Path() / "data";
  KeyValueStore store(data);
  dir.Write("data", "a file where the folder should be");
  store.SetInt("Tutorial", 1);
  {
    LogCapture log;
    ASSERT_TRUE(store.SaveInBackground());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error, "settings not saved to " + store.Path().string()), 1);
  }
  std::filesystem::remove(data);
  LogCapture log;
  ASSERT_TRUE(store.SaveInBackground());  // nothing changed since the failed save
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(KeyValueStore(data).GetInt("Tutorial"), 1);
}

// One whole save: it parses, and all its keys hold the same number.
bool Whole(const std::string& text, int keys) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("ints")) return false;
  const nlohmann::json& ints = doc["ints"];
  const int n = ints.value("n", -1);
  for (int k = 0; k < keys; ++k) {
    if (ints.value("key" + std::to_string(k), -2) != n) return false;
  }
  return true;
}

// Every read while saves follow each other holds one whole save, old or new.
TEST(BackgroundSave, AReaderNeverSeesATornFile) {
  Testing::TempDir dir;
  KeyValueStore store(dir.Path());
  constexpr int Keys = 200;
  constexpr int Saves = 300;
  std::atomic<bool> done{false};
  std::atomic<bool> sawTorn{false};
  std::atomic<int> reads{0};
  std::string torn;  // read once the reader has ended
  std::thread reader([&] {
    while (!done.load()) {
      const std::string text = Testing::ReadFileText(store.Path());
      if (text.empty()) continue;  // not written yet
      if (!Whole(text, Keys)) {
        torn = text;
        sawTorn = true;
        return;
      }
      reads.fetch_add(1);
    }
  });
  for (int i = 0; i < Saves; ++i) {
    store.SetInt("n", i);
    for (int k = 0; k < Keys; ++k) store.SetInt("key" + std::to_string(k), i);
    ASSERT_TRUE(store.SaveInBackground());
    if (i % 50 == 0) {
      ASSERT_TRUE(store.Flush());  // so that the reader meets several versions
    }
  }
  ASSERT_TRUE(store.Flush());
  const int readsBeforeTheLast = reads.load();
  while (reads.load() == readsBeforeTheLast && !sawTorn.load()) std::this_thread::yield();  // one of the last file
  done = true;
  reader.join();
  EXPECT_EQ(torn, "");
  EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("n"), Saves - 1);
}

}  // namespace
}  // namespace Engine
