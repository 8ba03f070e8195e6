// The stage's scenery: buildings beside the track, clouds above it, and its colours.
#include <gtest/gtest.h>

#include "app/game/stage/building.h"
#include "app/game/stage/stage.h"
#include "app/game/track/track_testing.h"
#include "base/random/xor_shift.h"
#include "engine/core/templates.h"
#include "engine/render/light.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"
#include "math/quat.h"

namespace App::GameScene::Entities {
namespace {

using nlohmann::json;

class SceneryTest : public testing::Test {
 protected:
  // Stages and buildings are spawned from these templates, so they are written before any test
  // body runs. The member env is already constructed when this body starts.
  SceneryTest() { Testing::WriteCourseTemplates(env.assets); }

  Stage& Build(const json& fields, float length = 100.0f) {
    // The weights are a required field, so a default is supplied and each test passes only what it
    // is about. Since update runs afterwards, a test can still replace them.
    json all = {{"_patternRatios", {1, 1, 1}}};
    all.update(fields);
    // The name written here and the number given to Create must agree, because Create finds the
    // template by its number.
    Testing::WriteStage(env.assets, "Stage9", Testing::Straight(length), all);
    Stage& stage = Stage::Create(9, nullptr);
    stage.Initialize();
    return stage;
  }
  // Looks at direct children only and keeps their order and duplicates; the storey heights below
  // are compared in that order.
  std::vector<Engine::SceneObject*> ChildrenNamed(Engine::Node& node, const std::string& name) {
    std::vector<Engine::SceneObject*> found;
    for (Engine::Node* child : node.Children()) {
      if (child->Owner().Name() == name) found.push_back(&child->Owner());
    }
    return found;
  }

  Engine::Testing::TestRuntime env;
};

// The roof counts as a floor, so n floors mean n - 1 storeys 12 apart with the top at 12 x (n -
// 1). Seven floors put storeys at 0 to 60 and the top at 72; a single floor has no storey and its
// top at 0.
struct FloorsCase {
  const char* name;
  int floors;
  std::vector<float> storeys;
  float top;
};

class BuildingFloors : public SceneryTest, public testing::WithParamInterface<FloorsCase> {};

TEST_P(BuildingFloors, StackStoreysTwelveApartUnderTheRoof) {
  Engine::SceneObject& root = Engine::World::Create("Root");
  Building& building = Building::Create(GetParam().floors, &root.GetNode(), Vec3(5, -90, 8), Vec3(0, 0, 1));
  EXPECT_EQ(building.NumFloors(), GetParam().floors);
  EXPECT_EQ(building.GetNode().Parent(), &root.GetNode());
  EXPECT_EQ(building.GetNode().Position(), Vec3(5, -90, 8));
  std::vector<float> storeys;
  for (auto* floor : ChildrenNamed(building.GetNode(), "Floor")) storeys.push_back(floor->GetNode().LocalPosition().y);
  EXPECT_EQ(storeys, GetParam().storeys);
  const auto tops = ChildrenNamed(building.GetNode(), "Top");
  // Checked with ASSERT because the next line indexes the first entry.
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(tops[0]->GetNode().LocalPosition(), Vec3(0, GetParam().top, 0));
}

INSTANTIATE_TEST_SUITE_P(Building, BuildingFloors,
                         testing::Values(FloorsCase{"SevenFloors", 7, {0, 12, 24, 36, 48, 60}, 72},
                                         FloorsCase{"NineFloors", 9, {0, 12, 24, 36, 48, 60, 72, 84}, 96},
                                         FloorsCase{"OneFloor", 1, {}, 0}),
                         Engine::Testing::CaseName{});

// Yaw is expected between 0 and 360 and grows from +z towards +x, so -x is 270 and not -90.
struct YawCase {
  const char* name;
  Vec3 forward;
  float yaw;
};

class BuildingYaw : public SceneryTest, public testing::WithParamInterface<YawCase> {};

TEST_P(BuildingYaw, TurnsItsLocalZAlongTheTracksHorizontalDirection) {
  Building& building = Building::Create(7, nullptr, Vec3(0.0f), GetParam().forward);
  EXPECT_NEAR(Math::ToEuler(building.GetNode().Rotation()).y, GetParam().yaw, 1e-3f);
  // The climb is dropped before normalising: (0.5, 3, 0.5) becomes (0.5, 0, 0.5) and so about
  // (0.707, 0, 0.707), the same 45 degrees as the level diagonal.
  const Vec3 level = Math::Normalize(Vec3(GetParam().forward.x, 0, GetParam().forward.z));
  EXPECT_NEAR(Math::Distance(building.GetNode().Forward(), level), 0.0f, 1e-5f);
  // A building beside a climbing track must turn without tilting.
  EXPECT_NEAR(Math::Distance(building.GetNode().Up(), Vec3(0, 1, 0)), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Building, BuildingYaw,
                         testing::Values(YawCase{"AlongZ", Vec3(0, 0, 1), 0}, YawCase{"AlongX", Vec3(1, 0, 0), 90},
                                         YawCase{"AgainstZ", Vec3(0, 0, -1), 180},
                                         YawCase{"AgainstX", Vec3(-1, 0, 0), 270},
                                         YawCase{"Diagonal", Vec3(2, 0, 2), 45},
                                         YawCase{"DiagonalClimbing", Vec3(0.5f, 3, 0.5f), 45}),
                         Engine::Testing::CaseName{});

// The draws the scenery makes per pair of buildings: left floors, right floors, gap.
struct PairModel {
  float d;
  int left;
  int right;
};
// Replays the stage's draws on a separate generator, so the expected layout does not come from the
// code under test. The order of the calls is part of the contract: one draw added, removed or
// moved would shift every later pair.
std::vector<PairModel> ModelPairs(int seed, float length) {
  Pavobase::XorShift random;
  random.Skip(seed);
  std::vector<PairModel> pairs;
  // The gap is drawn in the loop header, after both floor counts of the pair. The first pair
  // stands at 0, so the result is not empty for any runway length of zero or more and back() may
  // be used.
  for (float d = 0; d < length + 30.0f; d += static_cast<float>(random.Range(20, 40))) {
    const int left = random.Range(7, 9);
    const int right = random.Range(7, 9);
    pairs.push_back({d, left, right});
  }
  return pairs;
}

TEST_F(SceneryTest, BuildingPairsLineTheTrackFromTheStartToThirtyPastTheGoal) {
  // A seed whose last pair falls in 128 <= d < 130, just inside the end.
  int seed = 0;
  while (seed < 200 && ModelPairs(seed, 100.0f).back().d < 128.0f) ++seed;
  // The search stops at 200 when no seed fits, which would leave the test without its edge case.
  ASSERT_LT(seed, 200);
  const Stage& stage = Build({{"_seed", seed}});
  // Modelled again with the measured runway length, since that is what the stage works from and a
  // slight difference from 100 could move the end.
  const auto pairs = ModelPairs(seed, stage.RunWay().Length());
  // With the last pair this close to 130, scenery that stopped 2 or more units short would lack a
  // pair and fail the count below.
  ASSERT_GE(pairs.back().d, 128.0f);
  // Buildings are stored in pairs, left at index 2i and right at 2i + 1.
  ASSERT_EQ(stage.Buildings().size(), 2 * pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const Building& left = *stage.Buildings()[2 * i];
    const Building& right = *stage.Buildings()[2 * i + 1];
    // The track runs straight along z, so the distance is the z coordinate and the pair stands 32
    // to either side of the line.
    EXPECT_NEAR(Math::Distance(left.GetNode().Position(), Vec3(-32, -90, pairs[i].d)), 0.0f, 1e-3f) << i;
    EXPECT_NEAR(Math::Distance(right.GetNode().Position(), Vec3(32, -90, pairs[i].d)), 0.0f, 1e-3f) << i;
    EXPECT_EQ(left.NumFloors(), pairs[i].left);
    EXPECT_EQ(right.NumFloors(), pairs[i].right);
    EXPECT_EQ(left.GetNode().Parent(), &stage.GetNode());
  }
}

TEST_F(SceneryTest, CloudsFlyAtEightyAheadOfTheirSamplesOneOfTwoKinds) {
  const int seed = 11;
  const Stage& stage = Build({{"_seed", seed}, {"_cloudTemplates", {"Prefabs/Clouds/A", "Prefabs/Clouds/B"}}});
  // The clouds start from the seed afresh and do not continue the buildings' draws. This
  // independence is what lets a stage lose its clouds without any other change.
  Pavobase::XorShift random;
  random.Skip(seed);
  std::vector<std::pair<float, int>> expected;
  // The kind is drawn in the body and the gap in the loop header, so each cloud takes its kind
  // first and then the distance to the next.
  for (float d = 0; d < stage.RunWay().Length(); d += static_cast<float>(random.Range(10, 20))) {
    expected.emplace_back(d, random.GetNext(1));
  }
  ASSERT_EQ(stage.Clouds().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Engine::SceneObject& cloud = *stage.Clouds()[i];
    // A draw of 0 selects the first template of the list; otherwise the second is expected.
    EXPECT_EQ(cloud.Name(), expected[i].second == 0 ? "CloudA" : "CloudB");
    EXPECT_EQ(cloud.GetNode().Parent(), &stage.GetNode());
    // Five times the unnormalised forward: half the 100-unit chord, so 250 ahead.
    const Vec3 at(0, 80, expected[i].first + 250.0f);
    EXPECT_NEAR(Math::Distance(cloud.GetNode().Position(), at), 0.0f, 1e-3f) << i;
  }
}

TEST_F(SceneryTest, WithoutCloudTemplatesThereAreNoCloudsAndNothingElseChanges) {
  // Reduces a stage to one number per building and per obstacle, in order. A building at z 40 with
  // 8 floors becomes 8040, and an obstacle at 16 in lane 2 becomes 36.
  auto describe = [](const Stage& stage) {
    std::vector<float> values;
    for (const auto& b : stage.Buildings()) values.push_back(b->GetNode().Position().z + 1000.0f * b->NumFloors());
    for (const auto& p : stage.Placements()) values.push_back(p.Distance + 10.0f * p.Lane);
    return values;
  };
  std::vector<float> with, without, empty;
  {
    // The stage is read from this runtime's assets, so the templates are written again here; those
    // of the fixture went to env. Only plain numbers leave the block, because the stage ends with
    // the runtime.
    Engine::Testing::TestRuntime local;
    Testing::WriteCourseTemplates(local.assets);
    Testing::WriteStage(
        local.assets, "Stage9", Testing::Straight(300.0f),
        {{"_seed", 5}, {"_patternRatios", {1, 1, 1}}, {"_cloudTemplates", {"Prefabs/Clouds/A", "Prefabs/Clouds/B"}}});
    Stage& stage = Stage::Create(9, nullptr);
    stage.Initialize();
    // Without clouds in this first build, the comparison would set two cloudless stages against
    // each other and prove nothing.
    ASSERT_FALSE(stage.Clouds().empty());
    with = describe(stage);
  }
  // The target pointer also selects the variant: the field is left out for one and given as an
  // empty list for the other.
  for (auto* target : {&without, &empty}) {
    Engine::Testing::TestRuntime local;
    Testing::WriteCourseTemplates(local.assets);
    json fields = {{"_seed", 5}, {"_patternRatios", {1, 1, 1}}};
    if (target == &empty) fields["_cloudTemplates"] = json::array();
    Testing::WriteStage(local.assets, "Stage9", Testing::Straight(300.0f), fields);
    Stage& stage = Stage::Create(9, nullptr);
    stage.Initialize();
    EXPECT_TRUE(stage.Clouds().empty());
    // Also looks in the scene itself, so a cloud that was spawned but not listed would be noticed.
    EXPECT_EQ(local.runtime.Graph().FindByName("CloudA"), nullptr);
    *target = describe(stage);
  }
  EXPECT_EQ(with, without);
  EXPECT_EQ(with, empty);
}

TEST_F(SceneryTest, ASingleCloudTemplateServesBothDraws) {
  const Stage& stage = Build({{"_seed", 2}, {"_cloudTemplates", {"Prefabs/Clouds/B"}}}, 300.0f);
  // With gaps of at most 20 over 300 units some 15 clouds are due, which gives both draws a chance
  // to occur. An index taken straight from the draw would overrun the single-entry list.
  ASSERT_GT(stage.Clouds().size(), 5u);
  for (const auto& cloud : stage.Clouds()) EXPECT_EQ(cloud->Name(), "CloudB");
}

class StageColorsTest : public SceneryTest {
 protected:
  // Runs after the base constructor and only writes files. The configuration names the sky
  // material by path, so both must exist by the time a stage is spawned.
  StageColorsTest() {
    env.assets.Write(
        "Materials/TestSky.json",
        R"({"Shader": "SkyGradient", "SkyTop": "#102040", "SkyHorizon": "#FF8040", "SkyBottom": "#201008"})");
    env.assets.Write("Stages/Colors/Test.json",
                     R"({"SkyBox": "Materials/TestSky", "LightColor": "#FFB070", "FogColor": "#F0A070"})");
  }
};

TEST_F(StageColorsTest, AreAppliedOnTheStagesFirstFrame) {
  Engine::Light& light = Engine::World::Create("Sun").AddComponent<Engine::Light>();
  Build({{"_colorConfig", "Stages/Colors/Test"}});
  // Building the stage must not touch the render settings yet; the change belongs to the first
  // frame. This check also shows that the sky was not already the expected one.
  EXPECT_NE(Engine::RenderSystem::Settings().SkyBox, Engine::RenderAssets::LoadMaterial("Materials/TestSky"));
  env.runtime.RunFrames(1);
  // Compares pointers, which works because loading the same material path again yields the shared
  // instance.
  EXPECT_EQ(Engine::RenderSystem::Settings().SkyBox, Engine::RenderAssets::LoadMaterial("Materials/TestSky"));
  // The three bytes are those of "#F0A070" in the configuration, and the light's below those of
  // "#FFB070".
  EXPECT_EQ(Engine::RenderSystem::Settings().FogColor, Math::FromBytes(0xF0, 0xA0, 0x70));
  EXPECT_EQ(light.Color(), Math::FromBytes(0xFF, 0xB0, 0x70));
}

TEST_F(StageColorsTest, WithoutALightOnlySkyAndFogChange) {
  Build({{"_colorConfig", "Stages/Colors/Test"}});
  // With no light in the scene the light colour has nowhere to go, yet the frame must still run
  // and set the rest.
  env.runtime.RunFrames(1);
  EXPECT_EQ(Engine::RenderSystem::Settings().FogColor, Math::FromBytes(0xF0, 0xA0, 0x70));
}

TEST_F(StageColorsTest, WithoutAConfigurationTheScenesOwnColoursStay) {
  Engine::Light& light = Engine::World::Create("Sun").AddComponent<Engine::Light>();
  // The light and fog values differ from those of the test configuration and are not plain white,
  // so either a stray configuration or a reset to defaults would show.
  light.SetColor(Rgba(0.2f, 0.3f, 0.4f, 1.0f));
  auto sky = Engine::RenderAssets::LoadMaterial("Materials/TestSky");
  Engine::RenderSystem::Settings().SkyBox = sky;
  Engine::RenderSystem::Settings().FogColor = Rgba(0.5f);
  Build(json::object());
  env.runtime.RunFrames(1);
  EXPECT_EQ(Engine::RenderSystem::Settings().SkyBox, sky);
  EXPECT_EQ(Engine::RenderSystem::Settings().FogColor, Rgba(0.5f));
  EXPECT_EQ(light.Color(), Rgba(0.2f, 0.3f, 0.4f, 1.0f));
}

// The complaint is a fragment that must occur in the message, not the whole text.
struct BadConfigCase {
  const char* name;
  const char* config;
  const char* complaint;
};

class BadColorConfig : public StageColorsTest, public testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadColorConfig, IsRefusedNamingTheAssetAndWhatIsWrong) {
  env.assets.Write("Stages/Colors/Bad.json", GetParam().config);
  // A single weight is enough for a valid stage, so the colour configuration is the only thing
  // left to refuse.
  Testing::WriteStage(env.assets, "Stage9", Testing::Straight(60.0f),
                      {{"_patternRatios", {1}}, {"_colorConfig", "Stages/Colors/Bad"}});
  try {
    // Initialize is not called: the configuration is decoded while the template is spawned, so the
    // refusal has to come from Create.
    Stage::Create(9, nullptr);
    FAIL() << "accepted " << GetParam().config;
  } catch (const Engine::AssetError& e) {
    const std::string message = e.what();
    // The message is built in layers. Decode adds the stage's field, Load names the file that was
    // read, and the innermost part tells what is wrong in it.
    EXPECT_NE(message.find("field '_colorConfig'"), std::string::npos) << message;
    EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
  }
}

// The cases fail at different points of Load: the array before any field is read, the missing or
// invalid fields in Require, and the extra key only in CheckAllRead after all the required ones
// were found.
INSTANTIATE_TEST_SUITE_P(
    StageColorConfig, BadColorConfig,
    testing::Values(
        BadConfigCase{"NoFogColor", R"({"SkyBox": "Materials/TestSky", "LightColor": "#FFFFFF"})", "'FogColor'"},
        BadConfigCase{"UnknownField",
                      R"({"SkyBox": "Materials/TestSky", "LightColor": "#FFFFFF", "FogColor": "#FFFFFF", "Fog": 1})",
                      "'Fog'"},
        BadConfigCase{"MissingSkyMaterial",
                      R"({"SkyBox": "Materials/Nope", "LightColor": "#FFFFFF", "FogColor": "#FFFFFF"})", "'SkyBox'"},
        BadConfigCase{"LightColorNotAColour",
                      R"({"SkyBox": "Materials/TestSky", "LightColor": "pink", "FogColor": "#FFFFFF"})",
                      "'LightColor'"},
        BadConfigCase{"NotAnObject", R"([1, 2])", "JSON object"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace App::GameScene::Entities
