/*
 * Builds one straight course from written templates and checks its two exports: the JSON by exact
 * values, the SVG by searching its text. Build must finish before an export, because the report
 * describes an initialised stage. Seed 49 fixes the layout, so the expected swaps, distances and
 * obstacle counts hold for that seed alone and move together if the generator draws its numbers
 * differently. IsXmlText and the name cases then check that odd characters in a stage's name leave
 * the map readable, and the last test covers a course of zero length.
 */
#include "app/game/stage/course_report.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/game/track/track_testing.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/case_name.h"
#include "engine/ui/text_layout.h"

namespace App::GameScene {
namespace {

using Entities::Stage;
using nlohmann::json;

class CourseReportTest : public testing::Test {
 protected:
  // The templates and the stage file have to be in the runtime's assets before Create and
  // Initialize run, since the stage is made from them. Only the seed varies between callers;
  // length, ratios and cloud templates are fixed here.
  Stage& Build(int seed) {
    Testing::WriteCourseTemplates(env.assets);
    Testing::WriteStage(env.assets, "Stage9", Testing::Straight(150.0f),
                        {{"_seed", seed},
                         {"_patternRatios", {1, 1, 1}},
                         {"_cloudTemplates", {"Prefabs/Clouds/A", "Prefabs/Clouds/B"}}});
    Stage& stage = Stage::Create(9, nullptr);
    stage.Initialize();
    return stage;
  }
  // Counts matches that do not overlap, as each search resumes behind the last match. The piece
  // must not be empty: an empty one is found at the same place again and the loop would never end.
  static int Count(const std::string& text, const std::string& piece) {
    int count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
  }

  Engine::Testing::TestRuntime env;
};

TEST_F(CourseReportTest, JsonCarriesTheCourseItsSolutionAndItsScenery) {
  const Stage& stage = Build(49);
  // Through text and back, as the course printer hands it on.
  const json report = json::parse(CourseReport::ToJson(stage).dump());
  EXPECT_EQ(report["length"], 150.0);
  EXPECT_EQ(report["startDistance"], 1.0);
  EXPECT_EQ(report["seed"], 49);
  // JSON numbers compare by value across integer and floating types, so a weight written as 1.0
  // still equals the 1 here.
  EXPECT_EQ(report["ratios"], json({1, 1, 1}));
  EXPECT_EQ(report["spans"], json({{"swap1Block", 20.0}, {"swap2Blocks", 40.0}}));
  // swapIndices packs one lane index per byte, lowest byte first, two bytes to a swap. 0x01000201
  // reads 1, 2, 0, 1 and gives the swaps 1-2 and 0-1; 0x00000102 reads 2, 1. The unused upper
  // bytes are zero, which is also a valid lane, so numSwap has to say how many pairs count.
  const json expectedAnswer = {
      {{"numSwap", 0}, {"swapIndices", 0}, {"endDistance", 28.0}, {"swaps", json::array()}},
      {{"numSwap", 2}, {"swapIndices", 0x01000201}, {"endDistance", 92.0}, {"swaps", {{1, 2}, {0, 1}}}},
      {{"numSwap", 1}, {"swapIndices", 0x00000102}, {"endDistance", 133.0}, {"swaps", {{2, 1}}}},
      {{"numSwap", 0}, {"swapIndices", 0}, {"endDistance", 145.0}, {"swaps", json::array()}}};
  EXPECT_EQ(report["answer"], expectedAnswer);
  ASSERT_EQ(report["obstacles"].size(), stage.Placements().size());
  EXPECT_EQ(report["obstacles"][0],
            json({{"distance", 16.0}, {"lane", 2}, {"color", "Red"}, {"position", {-1.75, 0.0, 16.0}}}));
  // Group 2 is a yellow column in lane 2 from 68.
  EXPECT_EQ(report["obstacles"][4]["distance"], 68.0);
  // Index 4 is the first yellow block because group 1 placed its four red ones at 0 to 3.
  EXPECT_EQ(report["obstacles"][4]["color"], "Yellow");
  ASSERT_EQ(report["buildings"].size(), stage.Buildings().size());
  for (const json& b : report["buildings"]) {
    EXPECT_GE(b["floors"].get<int>(), 7);
    EXPECT_LE(b["floors"].get<int>(), 9);
    EXPECT_EQ(b["position"][1], -90.0);
    EXPECT_EQ(b["yaw"], 0.0);
  }
  ASSERT_EQ(report["clouds"].size(), stage.Clouds().size());
  for (const json& c : report["clouds"]) {
    EXPECT_TRUE(c["name"] == "CloudA" || c["name"] == "CloudB") << c.dump();
    EXPECT_EQ(c["position"][1], 80.0);
  }
}

TEST_F(CourseReportTest, SvgMapsTheSurfaceTheObstaclesAndWhereEachSwapIsDue) {
  const Stage& stage = Build(49);
  const std::string svg = CourseReport::ToSvg(stage);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  const auto& surface = *stage.RunWay().Owner().GetComponent<Engine::MeshFilter>()->Mesh();
  const std::string marker = "<polygon id=\"surface\"";
  const auto polygon = svg.find(marker);
  ASSERT_NE(polygon, std::string::npos);
  // The 8 skips the characters of points=" so that the text read begins with the first coordinate
  // and runs to the closing quote.
  const auto from = svg.find("points=\"", polygon) + 8;
  std::istringstream points(svg.substr(from, svg.find('"', from) - from));
  int corners = 0;
  // Corners are separated by blanks, so each token read is one corner, and the outline must have
  // as many as the mesh has vertices.
  for (std::string corner; points >> corner;) ++corners;
  EXPECT_EQ(corners, static_cast<int>(surface.Vertices().size()));
  // One square per obstacle, in its colour: 4 red, 8 yellow, then 11 full rows.
  EXPECT_EQ(Count(svg, "fill=\"#F82040\"/>"), 4 + 11);
  // A full row holds one block of each colour, so the 11 rows add 11 to every count: 8 + 11 = 19
  // yellow squares.
  EXPECT_EQ(Count(svg, "fill=\"#FFA900\"/>"), 8 + 11);
  EXPECT_EQ(Count(svg, "fill=\"#00B029\"/>"), 11);
  // Swaps: 1<->2 at 31 and 0<->1 at 38 (past group 1's end at 28), then 2<->1 at 95.
  EXPECT_EQ(Count(svg, "<circle "), 3);
  // The arrow's angle brackets must appear escaped in the label. The > and < around the pattern
  // pin the whole text of the element, not just a part of it.
  EXPECT_EQ(Count(svg, ">1&lt;-&gt;2<"), 1);
  EXPECT_EQ(Count(svg, ">0&lt;-&gt;1<"), 1);
  EXPECT_EQ(Count(svg, ">2&lt;-&gt;1<"), 1);
  // SVG's y axis points down, so a distance is drawn negated: 28 + 3 gives -31, 28 + 10 gives -38
  // and 92 + 3 gives -95.
  EXPECT_NE(svg.find("<circle cx=\"0.00\" cy=\"-31.00\""), std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"0.00\" cy=\"-38.00\""), std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"0.00\" cy=\"-95.00\""), std::string::npos);
  EXPECT_EQ(Count(svg, "<line id=\"start\""), 1);
  EXPECT_EQ(Count(svg, "<line id=\"goal\""), 1);
}

TEST_F(CourseReportTest, SvgEscapesTheStagesNameSoItCannotAddElements) {
  Stage& stage = Build(49);
  stage.Owner().SetName(R"(</text><script>alert('x"&')</script>)");
  const std::string svg = CourseReport::ToSvg(stage);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_NE(svg.find(">&lt;/text&gt;&lt;script&gt;alert(&apos;x&quot;&amp;&apos;)&lt;/script&gt; length 150 "),
            std::string::npos)
      << svg.substr(0, 400);
  // One title and three swap labels; a name that broke out of its element would change these
  // counts.
  EXPECT_EQ(Count(svg, "<text "), 1 + 3);
  EXPECT_EQ(Count(svg, "</text>"), 1 + 3);
}

// Every character of the map is one XML allows (the Char production of XML 1.0), in
// well-formed UTF-8: what a parser needs to read the document at all.
::testing::AssertionResult IsXmlText(const std::string& text) {
  // Byte offset of the current character, kept beside the decoded text so that a failure can be
  // located and the raw bytes looked up.
  std::size_t at = 0;
  for (const char32_t c : Engine::DecodeUtf8(text)) {
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!allowed) return ::testing::AssertionFailure() << "character U+" << std::hex << +c << " at " << at;
    // U+FFFD may truly stand in the text or may be the decoder's substitute for bad bytes. Only
    // the real one is stored as EF BF BD, so the raw bytes tell them apart.
    if (c == 0xFFFD && text.compare(at, 3, "\xEF\xBF\xBD") != 0) {
      return ::testing::AssertionFailure() << "bytes that are no UTF-8 at " << at;
    }
    // Advances by the character's encoded length, for example 3 bytes for U+FFFD and 4 for
    // U+1F600. This holds because bad bytes have already ended the loop.
    at += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return ::testing::AssertionSuccess();
}

struct NameCase {
  const char* name;
  // A std::string, since a name may contain a NUL, at which a plain C string would end.
  std::string stageName;
  std::string shown;  // as the map's title writes it
};

class SvgName : public CourseReportTest, public testing::WithParamInterface<NameCase> {};

TEST_P(SvgName, KeepsTheMapWellFormed) {
  Stage& stage = Build(49);
  stage.Owner().SetName(GetParam().stageName);
  const std::string svg = CourseReport::ToSvg(stage);
  EXPECT_TRUE(IsXmlText(svg));
  EXPECT_NE(svg.find(">" + GetParam().shown + " length 150 "), std::string::npos) << svg.substr(0, 400);
}

using namespace std::string_literals;

// Some literals are split because a hex escape takes every hex digit that follows: "\x01b" would
// be the single character 0x1B. The s suffix keeps the b behind the NUL.
INSTANTIATE_TEST_SUITE_P(
    Characters, SvgName,
    testing::Values(NameCase{"StartOfHeading",
                             "a\x01"
                             "b",
                             "a\uFFFDb"},
                    NameCase{"Nul", "a\0b"s, "a\uFFFDb"}, NameCase{"Escape", "\x1B]0;x\x07", "\uFFFD]0;x\uFFFD"},
                    NameCase{"UnitSeparator", "\x1F", "\uFFFD"}, NameCase{"NonCharacterFFFF", "a\uFFFF", "a\uFFFD"},
                    NameCase{"NonCharacterFFFE", "\xEF\xBF\xBEz", "\uFFFDz"},
                    NameCase{"StrayContinuationByte",
                             "a\x80"
                             "b",
                             "a\uFFFDb"},
                    NameCase{"EncodedSurrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                    NameCase{"TabAndLineEndsStay", "a\tb\nc", "a\tb\nc"},
                    NameCase{"DeleteAndC1Stay", "\x7F\xC2\x85", "\x7F\xC2\x85"},
                    NameCase{"PlaneOneStays", "\U0001F600 \uE000 \uFFFD", "\U0001F600 \uE000 \uFFFD"}),
    Engine::Testing::CaseName{});

// The track is a single point, so the length is 0 and no group fits. Both exports must still
// succeed, with empty lists and no surface polygon.
TEST_F(CourseReportTest, AnEmptyCourseStillGivesAReportAndAMap) {
  Testing::WriteCourseTemplates(env.assets);
  Testing::WriteStage(env.assets, "Stage9", {{Vec3(0.0f)}}, {{"_patternRatios", {1}}});
  Stage& stage = Stage::Create(9, nullptr);
  stage.Initialize();
  const json report = CourseReport::ToJson(stage);
  EXPECT_EQ(report["length"], 0.0);
  EXPECT_TRUE(report["answer"].empty());
  EXPECT_TRUE(report["obstacles"].empty());
  const std::string svg = CourseReport::ToSvg(stage);
  EXPECT_EQ(svg.find("<polygon"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace App::GameScene
