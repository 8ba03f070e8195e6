/*
 * Checks that a best score is raised only by a higher one, reaches the settings file and is read
 * back by a later runtime, and that its label groups digits. Each record case runs three sessions
 * in turn over one data folder, comparing the file's text between them.
 */
#include "app/game/values/best_score.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/store/key_value_store.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "kit/numbers/number_culture.h"

namespace App::GameScene {
namespace {

// A runtime whose store is the settings file of a data folder that outlives it, as the
// game's does across a restart.
struct Session {
  // Only the folder is shared between sessions, so a value seen by a later one must have come from
  // disk.
  explicit Session(const std::filesystem::path& dataDir)
      : runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, dataDir, true}) {}
  Engine::Runtime runtime;
};

std::string SettingsText(const Engine::Testing::TempDir& data) {
  return Engine::Testing::ReadFileText(data.Path() / Engine::KeyValueStore::FileName);
}

struct RecordCase {
  const char* name;
  int stored;  // 0: nothing stored
  int score;
  bool beaten;
  int bestAfter;
};

class BestScoreRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(BestScoreRecord, KeepsTheHigherScoreAndWritesTheFileOnlyWhenBeaten) {
  const RecordCase& c = GetParam();
  Engine::Testing::TempDir data;
  {
    // The inner scope closes this runtime before the next one opens the same folder.
    Session first(data.Path());
    if (c.stored > 0) {
      Engine::Store::SetInt(BestScore::Key, c.stored);
      // Waits for the write, so that the text read below already holds the stored score.
      ASSERT_TRUE(Engine::Runtime::Current().Prefs().SaveAndWait());
    }
  }
  const std::string before = SettingsText(data);
  {
    Session second(data.Path());
    EXPECT_EQ(BestScore::Record(c.score), c.beaten);
    EXPECT_EQ(BestScore::Get(), c.bestAfter);
  }
  // Read after the second session has closed, so the comparison relies on its background save
  // being finished by then.
  if (c.beaten) {
    EXPECT_NE(SettingsText(data), before);
  } else {
    EXPECT_EQ(SettingsText(data), before) << "a score that does not beat the best writes nothing";
  }
  Session restarted(data.Path());
  EXPECT_EQ(BestScore::Get(), c.bestAfter) << "the best survives a restart";
}

INSTANTIATE_TEST_SUITE_P(BestScore, BestScoreRecord,
                         testing::Values(RecordCase{"FirstScoreIsTheBest", 0, 7500, true, 7500},
                                         RecordCase{"HigherScoreBeatsIt", 7500, 12300, true, 12300},
                                         RecordCase{"EqualScoreDoesNotBeatIt", 12300, 12300, false, 12300},
                                         RecordCase{"LowerScoreKeepsIt", 12300, 4000, false, 12300},
                                         RecordCase{"ZeroBeatsNothing", 0, 0, false, 0}),
                         Engine::Testing::CaseName{});

TEST(BestScoreLine, GroupsTheDigits) {
  // Fixes the comma as group separator, whatever the machine's own settings are.
  Pavobox::UserInterfaces::NumberCulture::SetCurrent(Pavobox::UserInterfaces::NumberCulture::Invariant());
  EXPECT_EQ(BestScore::Line(12300), "BEST 12,300");
  EXPECT_EQ(BestScore::Line(99999999), "BEST 99,999,999");
  EXPECT_EQ(BestScore::Line(700), "BEST 700");
}

}  // namespace
}  // namespace App::GameScene
