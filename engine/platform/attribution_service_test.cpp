/*
 * Runs tokens through Create and checks both the result and the logged refusal, then follows one
 * configuration through a first and a second start. The start flag outlives a test, so the start
 * test resets it at both ends.
 */
#include "engine/platform/attribution_service.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace Engine {
namespace {

struct TokenCase {
  const char* name;
  const char* token;
  bool accepted;
};

class AttributionTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(AttributionTokens, AcceptsOnlyTwelveLowerCaseLetters) {
  const TokenCase& c = GetParam();
  LogCapture log;
  const auto config = AttributionConfig::Create(c.token, AttributionEnvironment::Production);
  EXPECT_EQ(config.has_value(), c.accepted);
  EXPECT_EQ(log.Count(LogLevel::Error, "must be 12 lower-case letters"), c.accepted ? 0 : 1);
}

// UpperCase, Digit and NonAscii are all twelve bytes long, so only the check on letters can refuse
// them. NonAscii gets there with ten letters and one two-byte character.
INSTANTIATE_TEST_SUITE_P(AttributionService, AttributionTokens,
                         testing::Values(TokenCase{"Valid", "squadrunappx", true}, TokenCase{"Empty", "", false},
                                         TokenCase{"Eleven", "squadrunapp", false},
                                         TokenCase{"Thirteen", "squadrunappxy", false},
                                         TokenCase{"UpperCase", "SquadRunAppX", false},
                                         TokenCase{"Digit", "squadrunapp1", false},
                                         TokenCase{"NonAscii", "squadrunap\xc3\xa9", false}),
                         [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(AttributionService, StartsOnceAndLogsItsConfigurationWithoutTheWholeToken) {
  AttributionService::ResetForTests();
  auto config = AttributionConfig::Create("squadrunappx", AttributionEnvironment::Production);
  ASSERT_TRUE(config);
  // A level other than the default Info shows that the one set here reaches the log line.
  config->SetLogLevel(AttributionLogLevel::Suppress);
  LogCapture log;
  EXPECT_TRUE(AttributionService::Start(*config));
  EXPECT_TRUE(AttributionService::IsStarted());
  EXPECT_TRUE(log.Contains("production environment, log level suppress"));
  // The first two letters may appear, so only the whole token is looked for.
  EXPECT_FALSE(log.Contains("squadrunappx"));
  EXPECT_FALSE(AttributionService::Start(*config));
  EXPECT_EQ(log.Count(LogLevel::Warning, "started once per process"), 1);
  AttributionService::ResetForTests();
}

}  // namespace
}  // namespace Engine
