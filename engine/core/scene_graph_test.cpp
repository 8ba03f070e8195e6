/*
 * Tests the order and timing of component hooks, deferred destruction, searches and scene loads
 * through a real runtime. A Recorder component writes each hook call to a shared journal, and the
 * tests compare that journal with the expected sequence after running exact 1/60 s frames. Each
 * test gets its own runtime from the fixture and an emptied journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public Component {
 public:
  // Read at the moment a hook runs, so a label assigned after AddComponent misses Awake and
  // OnEnable, which were already logged as "r".
  std::string label = "r";
  void ReadFields(FieldReader& reader) override { reader.Read("label", label); }

 protected:
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
  void Update() override { Journal().push_back(label + ".Update"); }
  void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};
// Registration lets the JSON in the tests below name this type.
REGISTER_COMPONENT(Recorder, "Recorder");

class SceneGraphTest : public ::testing::Test {
 protected:
  // The journal is a function static that outlives each fixture, so entries of an earlier test
  // must be dropped.
  void SetUp() override { Journal().clear(); }
  Testing::TestRuntime env;
  Runtime& rt = env.runtime;
};

TEST_F(SceneGraphTest, LifecycleHooksRunInFrameOrder) {
  SceneObject& o = World::Create("o");
  o.AddComponent<Recorder>();
  // AddComponent on an awake, active object runs both hooks at once, before any frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Journal().clear();

  // Frame 1 (1/60 s) has no fixed step yet; frame 2 reaches 0.0333 s and has one.
  rt.RunFrames(2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.FixedUpdate", "r.Update",
                                                 "r.LateUpdate"}));
  Journal().clear();

  o.SetActive(false);
  rt.RunFrames(1);
  World::Destroy(o);
  rt.RunFrames(1);
  // SetActive(false) logs OnDisable immediately and the idle frame adds nothing. The destroy then
  // finds the component already disabled and logs only OnDestroy.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneGraphTest, FixedStepsAreFiveInSixExactFrames) {
  SceneObject& o = World::Create("o");
  o.AddComponent<Recorder>();
  // FixedUpdate needs a started component. This frame starts it and leaves 0.0167 s in the
  // accumulator, too little for a step.
  rt.RunFrames(1);  // Start
  Journal().clear();
  rt.RunFrames(60);
  // 61 frames amount to 1.0167 s, which holds 50 whole steps of 0.02 s, and none of them fell in
  // the first frame.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.FixedUpdate"), 50);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Update"), 60);
}

TEST_F(SceneGraphTest, HandleReadsNoneOnceDestroyedAtFrameEnd) {
  SceneObject& parent = World::Create("parent");
  SceneObject& child = World::Create("child", &parent.GetNode());
  Recorder& comp = child.AddComponent<Recorder>();
  Ref<SceneObject> parentRef(&parent);
  Ref<SceneObject> childRef(&child);
  Ref<Recorder> compRef(&comp);

  World::Destroy(parent);
  EXPECT_TRUE(parentRef);  // deferred: still there during the frame
  EXPECT_TRUE(parentRef->IsDestroying());
  rt.RunFrames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.Get(), nullptr);
  // The child went with its parent although only the parent was passed to Destroy.
  EXPECT_EQ(rt.Graph().Count(), 0u);
}

TEST_F(SceneGraphTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& o = World::Create("o");
  Recorder& comp = o.AddComponent<Recorder>();
  Ref<Recorder> ref(&comp);
  World::Destroy(comp);
  rt.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(rt.Graph().Count(), 1u);
}

TEST_F(SceneGraphTest, FindFirstSkipsInactiveAndDisabled) {
  SceneObject& a = World::Create("a");
  a.AddComponent<Recorder>().label = "a";
  SceneObject& b = World::Create("b");
  b.AddComponent<Recorder>().label = "b";
  a.SetActive(false);
  // ASSERT rather than EXPECT, because the next line dereferences the result.
  ASSERT_NE(World::FindFirst<Recorder>(), nullptr);
  EXPECT_EQ(World::FindFirst<Recorder>()->label, "b");
  b.GetComponent<Recorder>()->SetEnabled(false);
  EXPECT_EQ(World::FindFirst<Recorder>(), nullptr);
}

TEST_F(SceneGraphTest, InactiveObjectWakesWhenFirstActivated) {
  env.assets.Write("Prefabs/Sleeper.json", R"({"active": false, "components": [{"type": "Recorder", "label": "s"}]})");
  SceneObject& o = Templates::Instantiate("Prefabs/Sleeper");
  // Awaken skips an object that is inactive, so not even Awake has run yet.
  EXPECT_TRUE(Journal().empty());
  o.SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(SceneGraphTest, SceneLoadKeepsOnlyPersistentObjects) {
  env.assets.Write("Scenes/Next.json",
                   R"({"objects": [{"name": "fresh", "components": [{"type": "Recorder", "label": "n"}]}]})");
  SceneObject& keep = World::Create("keep");
  World::Create("keepChild", &keep.GetNode());
  World::DontDestroyOnLoad(keep);
  World::Create("lose").AddComponent<Recorder>().label = "lose";
  // Drops the "r.Awake" and "r.OnEnable" entries written before the label became "lose".
  Journal().clear();

  World::LoadScene("Next");
  EXPECT_NE(rt.Graph().FindByName("lose"), nullptr);  // not before the frame ends
  rt.RunFrames(1);
  EXPECT_EQ(rt.Graph().FindByName("lose"), nullptr);
  EXPECT_NE(rt.Graph().FindByName("keep"), nullptr);
  EXPECT_NE(rt.Graph().FindByName("keepChild"), nullptr);
  EXPECT_NE(rt.Graph().FindByName("fresh"), nullptr);
  EXPECT_EQ(rt.SceneName(), "Next");
  // The old object still gets a whole frame of calls before the swap. No FixedUpdate appears,
  // since one frame of 0.0167 s is shorter than a step. The new object wakes during the load,
  // after the Start pass of that frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"lose.Start", "lose.Update", "lose.LateUpdate", "lose.OnDisable",
                                                 "lose.OnDestroy", "n.Awake", "n.OnEnable"}));
  // The new scene starts in the next frame, before its first Update.
  Journal().clear();
  rt.RunFrames(1);
  ASSERT_GE(Journal().size(), 2u);
  // A fixed step does fall in this frame, but it comes before the Start pass and skips components
  // that have not started, so Start is still the first entry.
  EXPECT_EQ(Journal()[0], "n.Start");
  EXPECT_EQ(Journal()[1], "n.Update");
}

}  // namespace
}  // namespace Engine
