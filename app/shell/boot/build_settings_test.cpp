/*
 * Checks the settings shipped with the game and the two ways reading can fall short: bad fields
 * and no file. The failing cases use a temporary asset directory and a log capture, since the log
 * is where a failure shows besides the empty value.
 */
#include "app/shell/boot/build_settings.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/attribution_service.h"
#include "engine/platform/url_opener.h"
#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

TEST(BuildSettings, TheGamesOwnSettingsAreAValidAddressAndToken) {
  Engine::Testing::TestRuntime test(SQUADRUN_ASSETS);
  Engine::LogCapture log;
  const BuildSettings settings = BuildSettings::Read();
  // An empty refusal means the value is accepted, so this fails if the shipped settings would be
  // turned down at run time.
  EXPECT_EQ(Engine::UrlOpener::RefusalOf(settings.ContactPageAddress), "");
  EXPECT_EQ(Engine::AttributionConfig::TokenRefusal(settings.AttributionAppToken), "");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(BuildSettings, AMissingOrMistypedFieldIsLoggedAndLeftEmpty) {
  Engine::Testing::TestRuntime test;
  // One field has the wrong type and the other is left out, so both messages must appear from a
  // single read.
  test.assets.Write("BuildSettings.json", R"({"_contactPageAddress": 7})");
  Engine::LogCapture log;
  const BuildSettings settings = BuildSettings::Read();
  EXPECT_EQ(settings.ContactPageAddress, "");
  EXPECT_EQ(settings.AttributionAppToken, "");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "field '_contactPageAddress' must be a string"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "field '_attributionAppToken' is missing"), 1);
}

TEST(BuildSettings, AMissingFileIsLoggedAndTheGameGoesOn) {
  // No settings file is written into this runtime's assets.
  Engine::Testing::TestRuntime test;
  Engine::LogCapture log;
  const BuildSettings settings = BuildSettings::Read();
  EXPECT_EQ(settings.AttributionAppToken, "");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "BuildSettings.json: file not found"), 1);
}

}  // namespace
}  // namespace App::Shell
