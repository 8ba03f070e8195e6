/*
 * Spawns templates and scenes from JSON that the tests write into a runtime's assets folder, and
 * checks the objects that come out or the error that names what is wrong. The fixture writes a
 * Tree and a Leaf template before each of its tests, and most tests spawn these. Two registered
 * components serve as probes: one keeps what was read and whether its link was there when it
 * awoke, the other starts further spawns in the middle of its own. Where a spawn must fail, the
 * graph is flushed or run for a frame before its objects are counted. A last test covers text
 * assets.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// A field for each kind of value a template can hold. The defaults differ from what Tree writes,
// so a field that was not read shows up.
class Sample : public Component {
 public:
  float speed = 1.0f;
  int count = 0;
  std::vector<float> weights;
  Rgba tint{1.0f};
  TemplateRef spawn;
  Ref<SceneObject> target;
  // In JSON this is the path of an object, like target, but the link goes to the Sample on that
  // object.
  Ref<Sample> peer;
  // Not a field of the template: Awake sets it.
  bool awakeSawTarget = false;

  void ReadFields(FieldReader& r) override {
    r.Read("speed", speed);
    r.Read("count", count);
    r.Read("weights", weights);
    r.Read("tint", tint);
    r.Read("spawn", spawn);
    r.Read("target", target);
    r.Read("peer", peer);
  }

 protected:
  // Keeps a note of whether the link already held at this moment; looking at target after the
  // spawn could not show the order.
  void Awake() override { awakeSawTarget = static_cast<bool>(target); }
};
REGISTER_COMPONENT(Sample, "Sample");

// Spawns its template while the spawn that made it is still reading fields, and again as it
// wakes.
class Spawner : public Component {
 public:
  // The one field the nested spawns depend on, so it is read before the first of them.
  TemplateRef inner;
  Ref<SceneObject> target;
  Ref<SceneObject> spawnedWhileReading;
  Ref<SceneObject> spawnedOnAwake;

  void ReadFields(FieldReader& r) override {
    r.Read("inner", inner);
    // Placed between two reads on purpose. A whole Tree is built here, with links of its own, and
    // the "target" read next must still be looked up among the objects of the outer template.
    spawnedWhileReading = &Templates::Instantiate(inner);
    r.Read("target", target);
  }

 protected:
  void Awake() override { spawnedOnAwake = &Templates::Instantiate(inner); }
};
REGISTER_COMPONENT(Spawner, "Spawner");

class TemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.assets.Write("Prefabs/Leaf.json", R"({"position": [0, 2, 0]})");
    // References are paths from below the root, so Tip is "Branch/Tip" without "Tree". The turn of
    // 90 degrees about y makes the tree's forward, +z, point along +x in its parent. Grafted sets
    // only a name over its template, so its position has to come from Leaf.
    env.assets.Write("Prefabs/Tree.json", R"({
      "name": "Tree", "tag": "PlayerUnit", "layer": "RunWaySurface", "position": [1, 0, 0], "rotation": [0, 90, 0],
      "components": [{"type": "Sample", "speed": 2.5, "count": 3, "weights": [1, 0, 2], "tint": "#FF8000",
                      "spawn": "Prefabs/Leaf", "target": {"ref": "Branch/Tip"}, "peer": {"ref": "Branch"}}],
      "children": [
        {"name": "Branch", "position": [0, 0, 1], "components": [{"type": "Sample"}],
         "children": [{"name": "Tip", "position": [0, 1, 0]}]},
        {"name": "Grafted", "template": "Prefabs/Leaf"}
      ]})");
  }
  // GoogleTest makes a new fixture for each test, so each starts with a fresh runtime.
  Testing::TestRuntime env;
};

TEST_F(TemplatesTest, ReadsFieldsAndResolvesReferencesBeforeAwake) {
  SceneObject& tree = Templates::Instantiate("Prefabs/Tree");
  const Sample* s = tree.GetComponent<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(tree.Tag(), "PlayerUnit");
  EXPECT_EQ(tree.Layer(), Layers::RunWaySurface);
  EXPECT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->weights, (std::vector<float>{1, 0, 2}));
  // The green byte of "#FF8000" is 0x80, which is 128 of 255, about 0.502.
  EXPECT_NEAR(s->tint.g, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(s->spawn.Path(), "Prefabs/Leaf");
  ASSERT_TRUE(s->target);
  EXPECT_EQ(s->target->Name(), "Tip");
  EXPECT_TRUE(s->awakeSawTarget);
  EXPECT_EQ(s->peer->Owner().Name(), "Branch");
  SceneObject* grafted = env.runtime.Graph().FindByName("Grafted");
  ASSERT_NE(grafted, nullptr);
  EXPECT_EQ(grafted->GetNode().Parent(), &tree.GetNode());
  // Leaf's own position: the entry gives none.
  EXPECT_EQ(grafted->GetNode().LocalPosition(), Vec3(0, 2, 0));
}

// Instances of a template share their tag's text; retagging one leaves the others as they were.
TEST_F(TemplatesTest, RetaggingOneInstanceLeavesTheOthersTags) {
  SceneObject& first = Templates::Instantiate("Prefabs/Tree");
  SceneObject& second = Templates::Instantiate("Prefabs/Tree");
  SceneObject& plain = Templates::Instantiate("Prefabs/Leaf");
  first.SetTag("Obstacle");
  EXPECT_EQ(first.Tag(), "Obstacle");
  EXPECT_EQ(second.Tag(), "PlayerUnit");
  EXPECT_TRUE(second.CompareTag("PlayerUnit"));
  EXPECT_FALSE(second.CompareTag("Obstacle"));
  // Leaf names no tag, so its copies get "Untagged".
  EXPECT_EQ(plain.Tag(), "Untagged");
  EXPECT_TRUE(plain.CompareTag("Untagged"));
  // An empty tag is a tag of its own and does not count as "Untagged".
  second.SetTag("");
  EXPECT_EQ(second.Tag(), "");
  EXPECT_FALSE(second.CompareTag("Untagged"));
  first.SetTag("Untagged");
  EXPECT_TRUE(first.CompareTag("Untagged"));
  // The template keeps its tag as well: a copy made after the retagging still gets the one in the
  // file.
  EXPECT_EQ(Templates::Instantiate("Prefabs/Tree").Tag(), "PlayerUnit");
}

TEST_F(TemplatesTest, AReferenceMayRunIntoAnInstanceOfAnotherTemplate) {
  // In a scene a path starts with the name of a root object, here Oak, and goes on into the
  // objects its template made.
  env.assets.Write("Scenes/Forest.json", R"({"objects": [
      {"name": "Oak", "template": "Prefabs/Tree"},
      {"name": "Keeper", "components": [{"type": "Sample", "target": {"ref": "Oak/Branch/Tip"},
                                          "peer": {"ref": "Oak/Branch"}}]}]})");
  Templates::SpawnScene("Forest");
  const Sample* keeper = env.runtime.Graph().FindByName("Keeper")->GetComponent<Sample>();
  ASSERT_TRUE(keeper->target);
  EXPECT_EQ(keeper->target->Name(), "Tip");
  EXPECT_EQ(keeper->target->GetNode().Parent()->Parent()->Owner().Name(), "Oak");
  ASSERT_TRUE(keeper->peer);
  EXPECT_EQ(keeper->peer->Owner().Name(), "Branch");

  // Oak is found but has no child Twig. A path that resolves only in part is an error and does not
  // link to the last object found.
  env.assets.Write("Scenes/Lost.json", R"({"objects": [
      {"name": "Oak", "template": "Prefabs/Tree"},
      {"name": "Keeper", "components": [{"type": "Sample", "target": {"ref": "Oak/Twig"}}]}]})");
  EXPECT_THROW(Templates::SpawnScene("Lost"), AssetError);
}

// Spawns begun inside another, and one after a spawn that failed, each get what their own
// templates say.
TEST_F(TemplatesTest, SpawnsInsideASpawnAndAfterAFailedOneStandApart) {
  // Nest's Spawner comes before its Sample, so a Tree is built before Sample's fields are read.
  // Both components name Egg, which exists only in Nest.
  env.assets.Write("Prefabs/Nest.json", R"({"name": "Nest", "components": [
      {"type": "Spawner", "inner": "Prefabs/Tree", "target": {"ref": "Egg"}},
      {"type": "Sample", "count": 7, "target": {"ref": "Egg"}}],
      "children": [{"name": "Egg"}]})");
  // The bad count sits on the last object, so the error comes when Broken, A and B may already be
  // there and have to be cleared away.
  env.assets.Write("Prefabs/Broken.json", R"({"name": "Broken", "children": [{"name": "A"},
      {"name": "B", "components": [{"type": "Sample", "count": "many"}]}]})");
  SceneObject& nest = Templates::Instantiate("Prefabs/Nest");
  const auto* spawner = nest.GetComponent<Spawner>();
  const auto* sample = nest.GetComponent<Sample>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->count, 7);
  ASSERT_TRUE(spawner->target);
  EXPECT_EQ(spawner->target->Name(), "Egg");
  EXPECT_EQ(sample->target.Get(), spawner->target.Get());
  // The Tree made during reading must be as complete as the one made on waking: linked within
  // itself and awake.
  for (const Ref<SceneObject>& tree : {spawner->spawnedWhileReading, spawner->spawnedOnAwake}) {
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Name(), "Tree");
    const Sample* inTree = tree->GetComponent<Sample>();
    ASSERT_NE(inTree, nullptr);
    ASSERT_TRUE(inTree->target);
    EXPECT_EQ(inTree->target->Name(), "Tip");
    EXPECT_TRUE(inTree->awakeSawTarget);
  }
  // Nest, Egg and two Trees of four objects each stay alive, 10 in all, so the failed spawn is
  // measured against this count and not against zero.
  const std::size_t before = env.runtime.Graph().Count();
  EXPECT_THROW(Templates::Instantiate("Prefabs/Broken"), AssetError);
  env.runtime.Graph().FlushDestroyed();
  EXPECT_EQ(env.runtime.Graph().Count(), before);
  // Shows that the failed spawn left nothing behind that would disturb the reading or linking of
  // the next one.
  SceneObject& again = Templates::Instantiate("Prefabs/Tree");
  ASSERT_NE(again.GetComponent<Sample>(), nullptr);
  EXPECT_EQ(again.GetComponent<Sample>()->target->Name(), "Tip");
}

TEST_F(TemplatesTest, KeepsLocalPoseUnderParentOrTakesAWorldPose) {
  SceneObject& root = World::Create("root");
  root.GetNode().SetPosition({10, 0, 0});
  SceneObject& a = Templates::Instantiate("Prefabs/Tree", &root.GetNode());
  EXPECT_EQ(a.GetNode().LocalPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(a.GetNode().Position(), Vec3(11, 0, 0));
  // The tip sits 1 forward and 1 up of the tree; the tree faces +x.
  SceneObject* tip = a.GetComponent<Sample>()->target.Get();
  // Branch and Tip together lie at (0, 1, 1) in the tree, which its turn makes (1, 1, 0). So x is
  // 10 for the root, 1 for the tree and 1 for the tip.
  EXPECT_NEAR(tip->GetNode().Position().x, 12.0f, 1e-5f);

  SceneObject& b = Templates::Instantiate("Prefabs/Tree", Vec3(0, 5, 0), Math::Identity(), &root.GetNode());
  EXPECT_NEAR(b.GetNode().Position().y, 5.0f, 1e-6f);
  // The given pose is a world pose and replaces the template's own position of x = 1. Under a
  // parent at x = 10, world x = 0 is local x = -10.
  EXPECT_NEAR(b.GetNode().LocalPosition().x, -10.0f, 1e-6f);
}

// The typed spawn hands back the root's component; a root without one is a content error that
// names the file and the type as templates name it, and the copy does not stay.
TEST_F(TemplatesTest, ASpawnOfATypeReturnsTheRootsComponentOrNamesTheTemplate) {
  SceneObject& root = World::Create("root");
  Sample& tree = Templates::Instantiate<Sample>("Prefabs/Tree", &root.GetNode());
  EXPECT_EQ(tree.Owner().Name(), "Tree");
  EXPECT_EQ(tree.speed, 2.5f);
  EXPECT_EQ(tree.GetNode().Parent(), &root.GetNode());
  Sample& placed = Templates::Instantiate<Sample>("Prefabs/Tree", Vec3(0, 5, 0), Math::Identity());
  EXPECT_NEAR(placed.GetNode().Position().y, 5.0f, 1e-6f);

  const std::size_t before = env.runtime.Graph().Count();
  try {
    // Tree's root carries a Sample but no Spawner. The copy is built in full before its root is
    // looked at, so a whole tree has to be taken away again.
    Templates::Instantiate<Spawner>("Prefabs/Tree");
    ADD_FAILURE() << "no error";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/Tree.json: the template's root has no Spawner component"),
              std::string::npos)
        << e.what();
  }
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.Graph().Count(), before) << "the refused copy stays";
}

TEST_F(TemplatesTest, BadTemplatesNameFileObjectAndField) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // The root has no name in these texts and goes by the file's name, so a child is 'Bad/Kid'. A
  // misspelt key such as "sped" is refused too, since otherwise the field would silently keep its
  // default. The last template contains itself and would never end without a limit on nesting.
  const Case cases[] = {
      {"{ not json", {"assets/Prefabs/Bad.json", "not valid JSON"}},
      {R"({"components": [{"type": "Nope"}]})",
       {"assets/Prefabs/Bad.json", "object 'Bad'", "unknown component type \"Nope\""}},
      {R"({"children": [{"name": "Kid", "components": [{"type": "Sample", "speed": "fast"}]}]})",
       {"assets/Prefabs/Bad.json", "object 'Bad/Kid'", "field 'speed'", "expected a number, got a string"}},
      {R"({"components": [{"type": "Sample", "count": 1.5}]})", {"field 'count'", "expected an integer"}},
      {R"({"components": [{"type": "Sample", "sped": 1}]})", {"field 'sped'", "is not a field"}},
      {R"({"components": [{"type": "Sample", "target": {"ref": "Missing"}}]})", {"field 'target'", "\"Missing\""}},
      {R"({"components": [{"type": "Sample", "spawn": "Prefabs/Ghost"}]})", {"field 'spawn'", "does not exist"}},
      {R"({"layer": "Sky"})", {"object 'Bad'", "unknown layer \"Sky\""}},
      {R"({"position": [1, 2]})", {"field 'position'", "array of 3 numbers"}},
      {R"({"colour": 1})", {"unknown key 'colour'"}},
      {R"({"children": [{"template": "Prefabs/Bad"}]})", {"nest too deeply"}},
  };
  for (const Case& c : cases) {
    // A runtime for each case, apart from the fixture's, so the count below starts from zero and
    // no earlier Bad.json is around.
    Testing::TestRuntime fresh;
    fresh.assets.Write("Prefabs/Bad.json", c.text);
    try {
      Templates::Instantiate("Prefabs/Bad");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const AssetError& e) {
      for (const auto& expected : c.expected) {
        const std::string fragment = Testing::InAssets(expected, fresh.assets.Path());
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what() << "\nmissing: " << fragment;
      }
    }
    fresh.runtime.RunFrames(1);
    EXPECT_EQ(fresh.runtime.Graph().Count(), 0u) << "half-built objects left by " << c.text;
  }
}

TEST_F(TemplatesTest, MissingTemplateAndSceneAreNamed) {
  EXPECT_THROW(
      {
        try {
          Templates::Instantiate("Prefabs/Absent");
        } catch (const AssetError& e) {
          // The whole message is compared here, not a fragment of it.
          EXPECT_EQ(e.what(), Testing::InAssets("assets/Prefabs/Absent.json: file not found", env.assets.Path()));
          // Passes the error on to EXPECT_THROW, which would otherwise see a block that throws
          // nothing.
          throw;
        }
      },
      AssetError);
  // "Nowhere" is a valid scene name, so the error comes from the missing file and not from the
  // check of names.
  EXPECT_THROW(env.runtime.LoadSceneNow("Nowhere"), AssetError);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(ResourcesTest, TextAssetsLoadOnceAndAMissingOneIsNamed) {
  Testing::TestRuntime env;
  env.assets.Write("Text/terms.txt", "Line one\nLine two\n");
  // Assets are asked for without their extension; ".txt" belongs to the kind of asset, as the
  // error below shows.
  const auto text = env.runtime.Assets().Text("Text/terms");
  EXPECT_EQ(*text, "Line one\nLine two\n");
  // Compares the handles and not the text, so a second load of equal contents would fail.
  EXPECT_EQ(env.runtime.Assets().Text("Text/terms"), text);  // cached
  try {
    env.runtime.Assets().Text("Text/absent");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_EQ(e.what(), Testing::InAssets("assets/Text/absent.txt: text asset not found", env.assets.Path()));
  }
}

}  // namespace
}  // namespace Engine
