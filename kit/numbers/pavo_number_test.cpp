/*
 * Puts a label, a number text and a counter on one object and checks the label's text frame by
 * frame. The counter moves its shown value once a frame and writes it through the number text, so
 * a new number appears only after a frame has run. The expected values come from whole-number
 * division, which drops the fraction of each eighth.
 */
#include "kit/numbers/pavo_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"
#include "kit/numbers/number_culture.h"

namespace Pavobox::UserInterfaces {
namespace {

class PavoNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NumberCulture::SetCurrent(NumberCulture::Invariant());
    // The order matters: with no reference given, the number text uses the label on its own object
    // and the counter uses the number text, so each must already be there.
    label = &object.AddComponent<Engine::Text>();
    text = &object.AddComponent<PavoNumberText>();
    number = &object.AddComponent<PavoNumber>();
  }
  // The label after each of n frames.
  std::vector<std::string> Frames(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      env.runtime.RunFrames(1);
      shown.push_back(label->GetText());
    }
    return shown;
  }

  Engine::Testing::TestRuntime env;
  Engine::SceneObject& object = Engine::World::Create("Score");
  Engine::Text* label = nullptr;
  PavoNumberText* text = nullptr;
  PavoNumber* number = nullptr;
};

// From 125 the gap is 875, an eighth is 109, giving 234. Below a gap of 8 the division would yield
// 0 and the count would stall, so the last units go one per frame.
TEST_F(PavoNumberTest, CountsFrom0To1000FastFirstAndOneByOneAtTheEnd) {
  env.runtime.RunFrames(1);
  EXPECT_EQ(label->GetText(), "0");
  number->SetNumber(1000);
  const std::vector<std::string> shown = Frames(50);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"125", "234", "329", "412"}));
  EXPECT_EQ(shown[46], "999");
  EXPECT_EQ(shown[47], "1000") << "the 48th frame lands on the number";
  EXPECT_EQ(shown[49], "1000");
  // The last 15 units one per frame: 985 on the 33rd frame.
  for (int i = 0; i <= 15; ++i) EXPECT_EQ(shown[32 + i], std::to_string(985 + i));
}

TEST_F(PavoNumberTest, WithoutEasingJumpsAndAChangeMidwayCountsOnFromTheShownValue) {
  env.runtime.RunFrames(1);
  number->EnableEasing = false;
  number->SetNumber(1234);
  EXPECT_EQ(Frames(1).back(), "1234");
  number->EnableEasing = true;
  number->SetNumber(0);
  // Down from 1234: 1234 / 8 = 154 leaves 1080, and 1080 / 8 = 135 leaves 945.
  Frames(2);  // 1080, 945
  EXPECT_EQ(number->CurrentNumber(), 945);
  number->SetNumber(2000);
  Frames(1);
  EXPECT_EQ(number->CurrentNumber(), 1076) << "an eighth of the 1,055 left, in whole units, on from 945";
}

TEST_F(PavoNumberTest, StopsAtTheBoundsAndGroupsWhenAsked) {
  number->Max = 500;
  number->SetNumber(900);
  const std::vector<std::string> shown = Frames(60);
  EXPECT_EQ(shown.back(), "500");
  EXPECT_EQ(number->CurrentNumber(), 500);
  number->SetNumber(-20);  // below the default Min of 0
  Frames(60);
  EXPECT_EQ(label->GetText(), "0");

  // The limit of 500 set above would otherwise cap 1234567.
  number->Max = 999999999;
  number->EnableEasing = false;
  number->SetSeparateEach3Digits(true);
  EXPECT_EQ(label->GetText(), "0") << "the grouping shows with the next value";
  number->SetNumber(1234567);
  Frames(1);
  EXPECT_EQ(label->GetText(), "1,234,567");
}

TEST_F(PavoNumberTest, ANumberSetBeforeTheFirstFrameIsCountedUpFromZero) {
  number->SetNumber(1000);
  EXPECT_EQ(Frames(1).back(), "125");
}

// No frame runs here, as the number text writes to its label directly. 1234.5 has decimal exponent
// 3, beyond the plain range of "G2", hence the scientific form.
TEST_F(PavoNumberTest, TheTextComponentWritesFloatsInTheFloatFormats) {
  text->SetFloat(1234.5f);
  EXPECT_EQ(label->GetText(), "1.2E+03");
  text->SetSeparateEach3Digits(true);
  text->SetFloat(1234.5f);
  EXPECT_EQ(label->GetText(), "1,234.50");
}

}  // namespace
}  // namespace Pavobox::UserInterfaces
