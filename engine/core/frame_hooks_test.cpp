// The frame calls its hooks from lists of live components: in the scene's order, joining and
// leaving as components go live and stop, never calling one that left, and starting one that
// joined mid-walk where the frame order puts its first call. Systems walk the live lists of
// their types, which agree with a search of the scene.
#include "engine/core/frame_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

using Strings = std::vector<std::string>;

Strings& Calls() {
  static Strings calls;
  return calls;
}

class Ticker : public Component {
 public:
  explicit Ticker(std::string label) : _label(std::move(label)) {}
  std::function<void()> onFixed;
  std::function<void()> onUpdate;
  std::function<void()> onLate;

 protected:
  void OnEnable() override { Calls().push_back(_label + ".OnEnable"); }
  void OnDisable() override { Calls().push_back(_label + ".OnDisable"); }
  void Start() override { Calls().push_back(_label + ".Start"); }
  void FixedUpdate() override {
    Calls().push_back(_label + ".Fixed");
    if (onFixed) std::exchange(onFixed, nullptr)();
  }
  void Update() override {
    Calls().push_back(_label + ".Update");
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override {
    Calls().push_back(_label + ".Late");
    if (onLate) std::exchange(onLate, nullptr)();
  }

 private:
  std::string _label;
};

// Overrides no per-frame hook.
class Quiet : public Component {};

// A quiet type's subtype that does take Update.
class Woken : public Quiet {
 protected:
  void Update() override { Calls().push_back("woken.Update"); }
};

// A type with a live list of its own, as cameras and renderers have.
class Beacon : public Component {
 public:
  explicit Beacon(int id) : id(id) {}
  int id;

 protected:
  const std::type_info* LiveListType() const override { return &typeid(Beacon); }
};

class FrameHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }

  // One frame of 1/50 s: one fixed step.
  Strings Frame() {
    Calls().clear();
    env.runtime.RunFrame(0.02);
    return Calls();
  }
  Ticker& Add(const std::string& label, Node* parent = nullptr) {
    return World::Create(label, parent).AddComponent<Ticker>(label);
  }
  std::vector<int> LiveBeacons() {
    std::vector<int> ids;
    env.runtime.Graph().ForEachLive<Beacon>([&](Beacon& b) { ids.push_back(b.id); });
    return ids;
  }
  std::vector<int> SearchedBeacons() {
    std::vector<int> ids;
    for (Beacon* b : World::FindAll<Beacon>()) {
      if (b->Enabled()) ids.push_back(b->id);
    }
    return ids;
  }

  Testing::TestRuntime env;
};

TEST_F(FrameHooksTest, HooksRunInTheScenesOrderAndALateComponentTakesItsObjectsPlace) {
  SceneObject& first = World::Create("First");
  first.AddComponent<Ticker>("a");
  Add("b");
  Frame();
  // Added later to the first object: it runs before the second object's components.
  first.AddComponent<Ticker>("c");
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "b.Fixed", "c.Start", "a.Update", "c.Update", "b.Update", "a.Late", "c.Late",
                              "b.Late"}));
}

TEST_F(FrameHooksTest, DisabledAndDeactivatedComponentsAreLeftOutUntilTheyComeBack) {
  Ticker& a = Add("a");
  SceneObject& parent = a.Owner();
  Add("b", &parent.GetNode());
  Add("c");
  Frame();
  a.SetEnabled(false);
  EXPECT_EQ(Frame(), (Strings{"b.Fixed", "c.Fixed", "b.Update", "c.Update", "b.Late", "c.Late"}));
  parent.SetActive(false);
  EXPECT_EQ(Frame(), (Strings{"c.Fixed", "c.Update", "c.Late"}));
  a.SetEnabled(true);
  parent.SetActive(true);
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "c.Update", "a.Late", "b.Late",
                              "c.Late"}));
}

TEST_F(FrameHooksTest, DestroyedOrDisabledMidUpdateGetNoFurtherCallAndANewOneStartsNextFrame) {
  Ticker& a = Add("a");
  Ticker& b = Add("b");
  Ticker& c = Add("c");
  Frame();
  a.onUpdate = [&] {
    b.SetEnabled(false);        // stops before its turn
    World::Destroy(c.Owner());  // is skipped at once, and goes at the frame's end
    Add("d");                   // waits for the next frame's Start
  };
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.OnDisable", "d.OnEnable", "a.Late",
                              "c.OnDisable"}));
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "d.Start", "a.Update", "d.Update", "a.Late", "d.Late"}));
}

TEST_F(FrameHooksTest, ComponentThatDisablesItselfInUpdateGetsNoLateUpdate) {
  Ticker& a = Add("a");
  Frame();
  a.onUpdate = [&] { a.SetEnabled(false); };
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "a.Update", "a.OnDisable"}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(FrameHooksTest, EnabledMidUpdateJoinsAtTheNextPhase) {
  Ticker& a = Add("a");
  Ticker& b = Add("b");
  Frame();
  b.SetEnabled(false);
  a.onUpdate = [&] { b.SetEnabled(true); };  // already started: it is live again at once
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "a.Update", "b.OnEnable", "a.Late", "b.Late"}));
}

TEST_F(FrameHooksTest, SwitchedOffAndOnBeforeItsTurnKeepsItsCall) {
  Ticker& a = Add("a");
  Ticker& b = Add("b");
  Frame();
  a.onUpdate = [&] {
    b.SetEnabled(false);
    b.SetEnabled(true);
  };
  EXPECT_EQ(Frame(),
            (Strings{"a.Fixed", "b.Fixed", "a.Update", "b.OnDisable", "b.OnEnable", "b.Update", "a.Late", "b.Late"}));
}

TEST_F(FrameHooksTest, ComponentMadeInAFixedStepStartsThatFrameAndOneMadeInLateUpdateTheNext) {
  Ticker& a = Add("a");
  Frame();
  a.onFixed = [&] { Add("f"); };
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "f.OnEnable", "f.Start", "a.Update", "f.Update", "a.Late", "f.Late"}));
  a.onLate = [&] { Add("l"); };
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "f.Fixed", "a.Update", "f.Update", "a.Late", "l.OnEnable", "f.Late"}));
  // No FixedUpdate before its Start.
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "f.Fixed", "l.Start", "a.Update", "f.Update", "l.Update", "a.Late", "f.Late",
                              "l.Late"}));
}

TEST_F(FrameHooksTest, ComponentMadeInStartWaitsForTheNextFramesStart) {
  Add("a");
  Calls().clear();
  // Start runs before the first Update; what it makes is not started in the same pass.
  struct Maker : Component {
    void Start() override {
      Calls().push_back("m.Start");
      World::Create("n").AddComponent<Ticker>("n");
    }
  };
  World::Create("m").AddComponent<Maker>();
  EXPECT_EQ(Frame(), (Strings{"a.Start", "m.Start", "n.OnEnable", "a.Update", "a.Late"}));
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "n.Start", "a.Update", "n.Update", "a.Late", "n.Late"}));
}

TEST_F(FrameHooksTest, MovingUnderAnInactiveParentStopsTheHooksAndMovingBackResumesThem) {
  SceneObject& shelf = World::Create("Shelf");
  shelf.SetActive(false);
  Ticker& a = Add("a");
  Frame();
  a.GetNode().SetParent(&shelf.GetNode());
  EXPECT_EQ(Calls().back(), "a.OnDisable");
  EXPECT_TRUE(Frame().empty());
  a.GetNode().SetParent(nullptr);
  EXPECT_EQ(Calls().back(), "a.OnEnable");
  EXPECT_EQ(Frame(), (Strings{"a.Fixed", "a.Update", "a.Late"}));
}

TEST_F(FrameHooksTest, ManyComponentsComeAndGoInOrder) {
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = World::Create(std::to_string(i));
    o.AddComponent<Quiet>();
    tickers.push_back(&o.AddComponent<Ticker>(std::to_string(i)));
  }
  Frame();
  Frame();  // the quiet ones have left every hook list by now
  for (int i = 0; i < 40; i += 2) World::Destroy(tickers[i]->Owner());
  for (int i = 1; i < 40; i += 4) tickers[i]->SetEnabled(false);
  Frame();  // the destroyed go at its end
  for (int i = 1; i < 40; i += 4) tickers[i]->SetEnabled(true);
  Strings expected;
  for (int i = 1; i < 40; i += 2) expected.push_back(std::to_string(i) + ".Update");
  Strings updates;
  for (const std::string& call : Frame()) {
    if (call.ends_with(".Update")) updates.push_back(call);
  }
  EXPECT_EQ(updates, expected);
}

TEST_F(FrameHooksTest, LiveListOfATypeAgreesWithASearchOfTheScene) {
  std::vector<Beacon*> beacons;
  for (int i = 0; i < 12; ++i) beacons.push_back(&World::Create("b").AddComponent<Beacon>(i));
  SceneObject& late = World::Create("holder");
  beacons[3]->SetEnabled(false);
  beacons[5]->Owner().SetActive(false);
  World::Destroy(beacons[7]->Owner());
  beacons[9]->GetNode().SetParent(&beacons[5]->GetNode());  // under an inactive parent
  EXPECT_EQ(LiveBeacons(), SearchedBeacons());
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{0, 1, 2, 4, 6, 8, 10, 11}));
  Frame();
  beacons[3]->SetEnabled(true);
  // A component added to an older object comes before the later objects' ones.
  beacons.push_back(&beacons[0]->Owner().AddComponent<Beacon>(12));
  late.AddComponent<Beacon>(13);
  EXPECT_EQ(LiveBeacons(), SearchedBeacons());
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{0, 12, 1, 2, 3, 4, 6, 8, 10, 11, 13}));
  EXPECT_EQ(env.runtime.Graph().FirstLive<Beacon>()->id, 0);
  beacons[0]->SetEnabled(false);
  EXPECT_EQ(env.runtime.Graph().FirstLive<Beacon>()->id, 12);
}

TEST_F(FrameHooksTest, LiveListWalkSkipsWhatLeavesAndDefersWhatJoins) {
  World::Create("a").AddComponent<Beacon>(1);
  Beacon& second = World::Create("b").AddComponent<Beacon>(2);
  std::vector<int> seen;
  env.runtime.Graph().ForEachLive<Beacon>([&](Beacon& b) {
    seen.push_back(b.id);
    if (b.id == 1) {
      second.SetEnabled(false);
      World::Create("c").AddComponent<Beacon>(3);
      EXPECT_EQ(env.runtime.Graph().FirstLive<Beacon>()->id, 1);
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{1, 3}));
}

// A gap keeps the order of the component that left it: a sibling added after it sorts
// behind it, and the one that left takes its own place back.
TEST_F(FrameHooksTest, AGapKeepsItsPlaceAmongTheSiblingsOfItsObject) {
  SceneObject& object = World::Create("o");
  Beacon& first = object.AddComponent<Beacon>(1);
  Beacon& second = object.AddComponent<Beacon>(2);
  second.SetEnabled(false);  // the last entry is now a gap
  object.AddComponent<Beacon>(3);
  second.SetEnabled(true);
  first.SetEnabled(false);
  first.SetEnabled(true);
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LiveBeacons(), SearchedBeacons());
}

// A component that left and was freed leaves a gap that nothing takes back: not the new
// component that the pool puts in its memory, which joins in its own place.
TEST_F(FrameHooksTest, AGapOfAFreedComponentIsNotTakenByTheNextOne) {
  Beacon& first = World::Create("a").AddComponent<Beacon>(1);
  Beacon& gone = World::Create("b").AddComponent<Beacon>(2);
  gone.SetEnabled(false);
  World::Destroy(gone.Owner());
  env.runtime.Graph().FlushDestroyed();
  World::Create("c").AddComponent<Beacon>(3);
  first.Owner().AddComponent<Beacon>(4);  // joins its older object
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{1, 4, 3}));
  EXPECT_EQ(LiveBeacons(), SearchedBeacons());
}

// Each object numbers its own components: an older object's, added after a newer one's, still
// come first, and an object's own keep the order they were added in through leaves and returns.
TEST_F(FrameHooksTest, ComponentsOrderByTheirObjectThenByTheirOwnCount) {
  SceneObject& older = World::Create("older");
  SceneObject& newer = World::Create("newer");
  Beacon& n1 = newer.AddComponent<Beacon>(21);
  newer.AddComponent<Beacon>(22);
  Beacon& o1 = older.AddComponent<Beacon>(11);
  older.AddComponent<Beacon>(12);
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{11, 12, 21, 22}));
  World::Destroy(o1);
  env.runtime.Graph().FlushDestroyed();
  older.AddComponent<Beacon>(13);
  n1.SetEnabled(false);
  newer.AddComponent<Beacon>(23);
  n1.SetEnabled(true);
  EXPECT_EQ(LiveBeacons(), (std::vector<int>{12, 13, 21, 22, 23}));
  EXPECT_EQ(LiveBeacons(), SearchedBeacons());
}

// Once a type is known to take no Update, its new components skip the list; a subtype that
// overrides it is still called.
TEST_F(FrameHooksTest, TypeKnownToTakeNoUpdateLeavesOutItsNewComponentsButNotASubtypes) {
  World::Create("q").AddComponent<Quiet>();
  Frame();  // learns that Quiet takes no hook
  World::Create("q2").AddComponent<Quiet>();
  World::Create("w").AddComponent<Woken>();
  EXPECT_EQ(Frame(), (Strings{"woken.Update"}));
  EXPECT_EQ(Frame(), (Strings{"woken.Update"}));
}

// Takes Start only.
class Starter : public Component {
 protected:
  void Start() override { Calls().push_back("starter.Start"); }
};

// Once a type is known to take no hook at all, Start included, its new components wait for no
// Start; a type that takes Start, or a subtype that takes Update, still gets it.
TEST_F(FrameHooksTest, TypeKnownToTakeNoHookAtAllSkipsTheStartList) {
  FrameHooks& hooks = env.runtime.Graph().Hooks();
  World::Create("q").AddComponent<Quiet>();
  World::Create("s").AddComponent<Starter>();
  EXPECT_EQ(hooks.Starting(), 2u);
  EXPECT_EQ(Frame(), (Strings{"starter.Start"}));
  EXPECT_EQ(Frame(), Strings{});
  World::Create("q2").AddComponent<Quiet>();
  EXPECT_EQ(hooks.Starting(), 0u);
  World::Create("s2").AddComponent<Starter>();
  World::Create("w").AddComponent<Woken>();
  EXPECT_EQ(hooks.Starting(), 2u);
  EXPECT_EQ(Frame(), (Strings{"starter.Start", "woken.Update"}));
  EXPECT_EQ(Frame(), (Strings{"woken.Update"}));
}

// Components leave in one step by the place they keep in each list; a long mix of joins and
// leaves, inside and outside walks and with components added to older objects, must keep
// every list equal to a search of the scene.
TEST_F(FrameHooksTest, LongMixOfJoinsAndLeavesKeepsTheLiveListEqualToASearch) {
  std::mt19937 random(14);
  std::vector<Beacon*> beacons;
  int next = 0;
  const auto pick = [&]() -> Beacon& {
    return *beacons[std::uniform_int_distribution<std::size_t>(0, beacons.size() - 1)(random)];
  };
  const auto step = [&](int what) {
    if (beacons.empty() || what < 3) {
      beacons.push_back(&World::Create("b").AddComponent<Beacon>(next++));
    } else if (what < 5) {
      beacons.push_back(&pick().Owner().AddComponent<Beacon>(next++));  // joins among older ones
    } else if (what < 8) {
      Beacon& b = pick();
      b.SetEnabled(!b.Enabled());
    } else {
      Beacon& b = pick();
      std::erase(beacons, &b);
      World::Destroy(b);
    }
  };
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 20; ++i) step(std::uniform_int_distribution(0, 9)(random));
    env.runtime.Graph().FlushDestroyed();
    ASSERT_EQ(LiveBeacons(), SearchedBeacons()) << "round " << round;
    // The same inside a walk: what joins waits for its end, and may leave before it.
    int walked = 0;
    env.runtime.Graph().ForEachLive<Beacon>([&](Beacon&) {
      if (walked++ >= 3) return;
      const std::size_t first = beacons.size();
      for (int i = 0; i < 4; ++i) step(std::uniform_int_distribution(0, 4)(random));
      for (int i = 0; i < 3; ++i) {
        Beacon& b = *beacons[std::uniform_int_distribution<std::size_t>(first, beacons.size() - 1)(random)];
        b.SetEnabled(!b.Enabled());
      }
      step(std::uniform_int_distribution(0, 7)(random));  // none freed mid-walk
    });
    ASSERT_EQ(LiveBeacons(), SearchedBeacons()) << "round " << round << ", after a walk";
  }
  EXPECT_GT(beacons.size(), 50u);
}

}  // namespace
}  // namespace Engine
