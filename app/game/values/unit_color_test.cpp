/*
 * Checks the colour table from both sides: display colours and names going out, and template JSON
 * coming in through a real FieldReader. The tables of cases cover single colours, combined flags
 * and refused input, where the error text is checked as well as the refusal.
 */
#include "app/game/values/unit_color.h"

#include <gtest/gtest.h>

#include "engine/core/asset_error.h"
#include "engine/testing/case_name.h"

namespace App::GameScene {
namespace {

// The value is a plain int so that 0 and combinations, which have no enumerator, can be listed
// too.
struct ToColorCase {
  const char* name;
  int value;
  Rgba expected;
};

class ToColorTable : public testing::TestWithParam<ToColorCase> {};

TEST_P(ToColorTable, GivesTheDisplayColourOfSingleColoursAndBlackOtherwise) {
  const Rgba c = ToColor(static_cast<UnitColor>(GetParam().value));
  // Expected channels are byte / 255 rounded to four decimals, hence the tolerance of half the
  // last digit: 248 / 255 = 0.972549 is listed as 0.9725.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(c[k], GetParam().expected[k], 0.00005f) << "channel " << k;
}

INSTANTIATE_TEST_SUITE_P(UnitColor, ToColorTable,
                         testing::Values(ToColorCase{"Red", 1, {0.9725f, 0.1255f, 0.2510f, 1.0f}},
                                         ToColorCase{"Yellow", 2, {1.0f, 0.6627f, 0.0f, 1.0f}},
                                         ToColorCase{"Green", 4, {0.0f, 0.6902f, 0.1608f, 1.0f}},
                                         ToColorCase{"None", 0, {0, 0, 0, 1}},          // no colour
                                         ToColorCase{"RedAndYellow", 3, {0, 0, 0, 1}},  // red | yellow
                                         ToColorCase{"GreenAndRed", 5, {0, 0, 0, 1}},   // green | red
                                         ToColorCase{"AllThree", 7, {0, 0, 0, 1}}),
                         Engine::Testing::CaseName{});  // all three

TEST(UnitColor, NamesRoundTripAndCombinationsAreNotSingle) {
  for (UnitColor c : {UnitColor::Red, UnitColor::Yellow, UnitColor::Green}) {
    EXPECT_EQ(UnitColorExtension::Parse(UnitColorExtension::Name(c)), c);
    EXPECT_TRUE(UnitColorExtension::IsSingle(c));
  }
  // Red | Green is 1 | 4 = 5, which has no table entry, so Name falls back to the decimal number.
  EXPECT_EQ(UnitColorExtension::Name(UnitColor::Red | UnitColor::Green), "5");
  EXPECT_FALSE(UnitColorExtension::IsSingle(UnitColor::Red | UnitColor::Yellow));
  // Names match by exact comparison, so lower case is refused.
  EXPECT_FALSE(UnitColorExtension::Parse("red").has_value());
}

struct CodecCase {
  const char* name;
  const char* json;
  int expected;           // the decoded value, or -1 when refused
  const char* complaint;  // a fragment of the refusal
};

class UnitColorCodec : public testing::TestWithParam<CodecCase> {};

TEST_P(UnitColorCodec, ReadsNamesAndFlagNumbers) {
  const nlohmann::json fields = {{"_color", nlohmann::json::parse(GetParam().json)}};
  Engine::FieldReader reader(fields, "assets/X.json", "X", "Obstacle", nullptr);
  UnitColor color = UnitColor::Green;
  // Accepted values lie in 0..7, so a negative expectation can't clash with a decoded one.
  if (GetParam().expected >= 0) {
    reader.Read("_color", color);
    EXPECT_EQ(static_cast<int>(color), GetParam().expected);
  } else {
    try {
      reader.Read("_color", color);
      // Reached only when Read did not throw; FAIL then records the failure and leaves the test
      // body.
      FAIL() << "accepted " << GetParam().json;
    } catch (const Engine::AssetError& e) {
      // The message has to name the field as well as the complaint, so that a template's author
      // can find the bad entry.
      EXPECT_NE(std::string(e.what()).find("_color"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(GetParam().complaint), std::string::npos) << e.what();
    }
  }
}

// 1.5 is a JSON number but not an integer, so it passes by both branches of Decode and gets the
// final refusal, while 8 and -1 are integers stopped by the range check.
INSTANTIATE_TEST_SUITE_P(
    UnitColor, UnitColorCodec,
    testing::Values(CodecCase{"NameRed", R"("Red")", 1, ""}, CodecCase{"NameYellow", R"("Yellow")", 2, ""},
                    CodecCase{"NameGreen", R"("Green")", 4, ""}, CodecCase{"NumberThree", "3", 3, ""},
                    CodecCase{"UnknownName", R"("Blue")", -1, "Blue"}, CodecCase{"NumberAboveSeven", "8", -1, "0 to 7"},
                    CodecCase{"NegativeNumber", "-1", -1, "0 to 7"},
                    CodecCase{"Fraction", "1.5", -1, "colour name or number"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene
