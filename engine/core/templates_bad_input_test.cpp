// Hostile templates and scenes: each must end in an AssetError naming the file (and where it
// applies the object and the field) and leave no object behind, never a crash or a hang.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

// A component with a field for each kind of number the cases push out of range, and a template
// path for the path cases. A bad case sets one of these at a time, so the field its error names
// can only be the one under test.
class Gauge : public Component {
 public:
  int count = 0;
  unsigned seed = 0;
  float speed = 0.0f;
  std::vector<float> weights;
  Rgba tint{1.0f};
  TemplateRef spawn;
  void ReadFields(FieldReader& r) override {
    r.Read("_spawn", spawn);
    r.Read("_count", count);
    r.Read("_seed", seed);
    r.Read("_speed", speed);
    r.Read("_weights", weights);
    r.Read("_tint", tint);
  }
};
// The string is what an entry gives as "type"; WithGauge below has to spell it the same way.
REGISTER_COMPONENT(Gauge, "Gauge");

// A component whose link must name an object.
class Tether : public Component {
 public:
  Ref<SceneObject> target;
  // The last argument becomes part of the error when the key is there but holds null. A missing
  // key and a path that leads to no object are refused with other texts, and the Links cases tell
  // the three apart.
  void ReadFields(FieldReader& r) override { r.RequireLinked("_target", target, "must name the tether's target"); }
};
REGISTER_COMPONENT(Tether, "Tether");

// levels objects, each the only child of the one before.
std::string Chain(int levels, const std::string& leaf = "{}") {
  // The leaf counts as a level, so levels - 1 wrappers are opened and as many closed: Chain(3) is
  // {"children": [{"children": [{}]}]}, and Chain(1) is the leaf alone. A loop builds it, so a
  // hundred thousand levels cost no call depth here.
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"children": [)";
  text += leaf;
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

// The fields follow a comma, so they must hold at least one "key": value pair; an empty string
// would leave a trailing comma and fail as bad JSON instead of reaching the component.
std::string WithGauge(const std::string& fields) { return R"({"components": [{"type": "Gauge", )" + fields + "}]}"; }

// One refused file. Each string in expected must occur somewhere in the error, in no particular
// order. The cases and the two helpers below fill the members by position, so moving a member
// means changing them too.
struct BadCase {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
  std::string helper = {};  // "Prefabs/Helper.json", when the case needs a second template
  bool scene = false;       // the text is scene "Bad" rather than template "Prefabs/Bad"
  // Makes a text of megabytes when its case runs, not in every process the suite starts.
  std::string (*make)() = nullptr;

  // A maker wins over the stored text. It is a plain function pointer, so the lambdas given to
  // LargeCase cannot capture anything.
  std::string Text() const { return make ? make() : text; }
};

// Leaves the helper empty and sets the scene flag, so the text is written as a scene and spawned
// through SpawnScene.
BadCase SceneCase(const char* name, std::string text, std::vector<std::string> expected) {
  return {name, std::move(text), std::move(expected), {}, true};
}
// Leaves the stored text empty, since Text() will call the maker.
BadCase LargeCase(const char* name, std::string (*make)(), std::vector<std::string> expected, bool scene = false) {
  return {name, {}, std::move(expected), {}, scene, make};
}

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadTemplate : public testing::TestWithParam<BadCase> {};

// Writes the case's file into a runtime of its own, spawns it and wants three things: an
// AssetError, a message with the right start and fragments, and an empty graph. An exception of
// another type is not caught here, so GoogleTest reports it as a failure.
TEST_P(BadTemplate, IsRefusedByNameAndLeavesNothing) {
  const BadCase& c = GetParam();
  Testing::TestRuntime env;
  env.assets.Write(c.scene ? "Scenes/Bad.json" : "Prefabs/Bad.json", c.Text());
  if (!c.helper.empty()) env.assets.Write("Prefabs/Helper.json", c.helper);
  try {
    if (c.scene) {
      Templates::SpawnScene("Bad");
    } else {
      Templates::Instantiate("Prefabs/Bad");
    }
    ADD_FAILURE() << "accepted";
  } catch (const AssetError& e) {
    const std::string message = e.what();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Scenes must name the whole file; templates fix only the folder, and cases that care which
    // file is blamed list "Bad.json" among their fragments.
    EXPECT_EQ(message.rfind(
                  Testing::InAssets(c.scene ? "assets/Scenes/Bad.json: " : "assets/Prefabs/", env.assets.Path()), 0),
              0u)
        << message;
    for (const auto& fragment : c.expected) {
      EXPECT_NE(message.find(fragment), std::string::npos) << message << "\nmissing: " << fragment;
    }
  }
  // A frame passes before the count, so that objects merely marked for destruction are gone by
  // then and what is still counted was really left behind.
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.Graph().Count(), 0u);
}

// The values sit just past a limit or would turn into a plausible number if cut down. 4294967299
// is 2^32 + 3 and would wrap to 3 in an int; 4294967297 would become 1 in an unsigned;
// 18446744073709551615 is 2^64 - 1, which reads as -1 in a signed 64-bit integer. 1e39 fits a
// double but not a float, whose largest value is about 3.4e38, so the reader refuses it by field.
// 1e400 does not even fit a double and fails earlier, as JSON.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BadTemplate,
    testing::Values(
        BadCase{"BeyondDoubleAlone", "1e400", {"Bad.json", "not valid JSON", "1e400"}},
        BadCase{"BeyondDoubleInField", WithGauge(R"("_speed": -1e400)"), {"Bad.json", "not valid JSON"}},
        BadCase{"IntAboveInt32", WithGauge(R"("_count": 4294967299)"), {"field '_count'", "4294967299", "outside"}},
        BadCase{"IntBelowInt32", WithGauge(R"("_count": -2147483649)"), {"field '_count'", "outside"}},
        BadCase{"IntAboveInt64", WithGauge(R"("_count": 18446744073709551615)"), {"field '_count'", "outside"}},
        BadCase{"UnsignedAbove32Bits", WithGauge(R"("_seed": 4294967297)"), {"field '_seed'", "outside"}},
        BadCase{"UnsignedNegative", WithGauge(R"("_seed": -1)"), {"field '_seed'", "non-negative"}},
        BadCase{"FloatBeyondFloat", WithGauge(R"("_speed": 1e39)"), {"field '_speed'", "beyond the range of a float"}},
        BadCase{"FloatListBeyondFloat", WithGauge(R"("_weights": [1, -3.5e38])"), {"field '_weights'", "beyond"}},
        BadCase{"ColourBeyondFloat", WithGauge(R"("_tint": [1, 1, 1e300])"), {"field '_tint'", "element 2"}},
        BadCase{
            "PositionBeyondFloat", R"({"position": [0, 1e39, 0]})", {"object 'Bad'", "field 'position'", "element 1"}},
        BadCase{"RotationBeyondFloat", R"({"rotation": [1e39, 0, 0]})", {"field 'rotation'", "element 0"}},
        BadCase{"UniformScaleBeyondFloat", R"({"scale": 1e308})", {"field 'scale'", "beyond"}},
        BadCase{"ScaleBeyondFloat", R"({"scale": [1e308, 1, 1]})", {"field 'scale'", "element 0"}}),
    Testing::CaseName{});

// The limit is 256 levels and 257 is the first refused. Depth runs on through instances:
// Chain(200) has 199 plain levels, and its leaf is an instance whose own root takes the leaf's
// place, so a helper of 101 levels gives 199 + 101 = 300. Each file alone would pass, so the sum
// has to be checked.
INSTANTIATE_TEST_SUITE_P(Nesting, BadTemplate,
                         testing::Values(BadCase{"ChildrenDeeperThanTheLimit",
                                                 Chain(257),
                                                 {"object 'Bad/Object/", "nest deeper than 256 levels"}},
                                         // Deep enough to overflow the stack of a recursive reader many times over.
                                         LargeCase("ChildrenHundredThousandDeep", [] { return Chain(100'000); },
                                                   {"nest deeper than 256 levels"}),
                                         BadCase{"DeepThroughANestedTemplate",
                                                 Chain(200, R"({"template": "Prefabs/Helper"})"),
                                                 {"with template \"Prefabs/Helper\"", "300 levels"},
                                                 Chain(101)}),
                         Testing::CaseName{});

// Three ways for a required link to fail: the key is absent, the value is null, or the path leads
// to no object in the template. Each has a message of its own.
INSTANTIATE_TEST_SUITE_P(Links, BadTemplate,
                         testing::Values(BadCase{"LinkMissing",
                                                 R"({"components": [{"type": "Tether"}]})",
                                                 {"field '_target'", "is required but missing"}},
                                         BadCase{"LinkToNothing",
                                                 R"({"components": [{"type": "Tether", "_target": null}]})",
                                                 {"field '_target'", "must name the tether's target"}},
                                         BadCase{"LinkToNoObject",
                                                 R"({"components": [{"type": "Tether", "_target": {"ref": "Gone"}}]})",
                                                 {"field '_target'", "refers to \"Gone\""}}),
                         Testing::CaseName{});

// A template whose root has `children` children, each an instance of `child` ("" for a
// plain object).
std::string FanOut(int children, const std::string& child) {
  // FanOut(2, "Prefabs/L0") is a root with two entries {"template": "Prefabs/L0"}. The root is an
  // object too, so n plain children make n + 1 objects.
  std::string text = R"({"children": [)";
  for (int i = 0; i < children; ++i) {
    text += i == 0 ? "" : ",";
    text += child.empty() ? "{}" : R"({"template": ")" + child + R"("})";
  }
  return text + "]}";
}

// An empty expected list is what marks a case that must build; only then is objects compared.
struct FanOutCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // asset path, text
  std::string spawn;                                       // a template's path, or "Scene:<name>"
  std::vector<std::string> expected;                       // in the error; none: it builds
  std::size_t objects = 0;                                 // made when it builds
};

void PrintTo(const FanOutCase& c, std::ostream* os) { *os << c.name; }

class TemplateFanOut : public testing::TestWithParam<FanOutCase> {};

// Counted before anything is made: a refused spawn costs the plans' compilation alone.
TEST_P(TemplateFanOut, OneSpawnMakesAtMostTwoHundredThousandObjects) {
  const FanOutCase& c = GetParam();
  Testing::TestRuntime env;
  // All files are written before the spawn, since the templates refer to one another.
  for (const auto& [path, text] : c.files) env.assets.Write(path, text);
  auto spawn = [&] {
    // The prefix "Scene:" is six characters long, and the rest is the scene's name. Anything else
    // is taken as a template's path.
    if (c.spawn.rfind("Scene:", 0) == 0) {
      Templates::SpawnScene(c.spawn.substr(6));
    } else {
      Templates::Instantiate(c.spawn);
    }
  };
  if (c.expected.empty()) {
    spawn();
    EXPECT_EQ(env.runtime.Graph().Count(), c.objects);
    return;
  }
  try {
    spawn();
    ADD_FAILURE() << "accepted";
  } catch (const AssetError& e) {
    for (const auto& written : c.expected) {
      // The cases are set up before this runtime exists and cannot know its assets folder, so the
      // expected text is adapted to it here.
      const std::string fragment = Testing::InAssets(written, env.assets.Path());
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what() << "\nmissing: " << fragment;
    }
  }
  env.runtime.RunFrames(1);
  EXPECT_EQ(env.runtime.Graph().Count(), 0u);
}

// Levels of templates, each with a hundred instances of the one below: 101, 10,101,
// 1,010,101 objects (and 10^8 a level further).
const std::vector<std::pair<std::string, std::string>> HundredFold = {
    {"Prefabs/L0.json", "{}"},
    {"Prefabs/L1.json", FanOut(100, "Prefabs/L0")},
    {"Prefabs/L2.json", FanOut(100, "Prefabs/L1")},
    {"Prefabs/L3.json", FanOut(100, "Prefabs/L2")},
    {"Prefabs/L4.json", FanOut(100, "Prefabs/L3")},
    {"Scenes/Crowd.json", R"({"objects": [)" + FanOut(20, "Prefabs/L2") + "]}"},
};

// L2 makes 1 + 100 * 101 = 10,101 objects and builds. L3 would make 1,010,101, so spawning L4 is
// already refused inside L3, at its instances of L2. The scene has one root with 20 instances of
// L2, 1 + 20 * 10,101 = 202,021 objects, although each instance alone is allowed. For the flat
// files the root counts: 199,999 children make exactly 200,000. The refused flat file holds about
// 200,002 JSON values, under the limit of 250,000 values, so it is the object limit that stops it.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateFanOut,
    testing::Values(
        FanOutCase{"FourLevelsOfAHundred",
                   HundredFold,
                   "Prefabs/L4",
                   {"assets/Prefabs/L3.json: object 'L3/Object': ",
                    "with template \"Prefabs/L2\" (10101 objects a copy)", "more than 200000 objects"}},
        FanOutCase{"ThreeLevelsOfAHundredBuild", HundredFold, "Prefabs/L2", {}, 10'101},
        FanOutCase{"ASceneOfManyInstances",
                   HundredFold,
                   "Scene:Crowd",
                   {"assets/Scenes/Crowd.json: object 'Object/Object': ", "with template \"Prefabs/L2\"",
                    "more than 200000 objects"}},
        FanOutCase{
            "PlainObjectsAtTheLimitBuild", {{"Prefabs/Flat.json", FanOut(199'999, "")}}, "Prefabs/Flat", {}, 200'000},
        FanOutCase{"PlainObjectsOneOverTheLimit",
                   {{"Prefabs/Flat.json", FanOut(200'000, "")}},
                   "Prefabs/Flat",
                   {"assets/Prefabs/Flat.json: object 'Flat/Object': one spawn would make more than 200000 objects"}}),
    Testing::CaseName{});

// The counterpart of the refused chains: 200 plain levels and a helper of 56 make exactly 256, the
// last depth allowed, and again across two files.
TEST(BadTemplateDepth, TheDeepestAllowedChainBuilds) {
  Testing::TestRuntime env;
  env.assets.Write("Prefabs/Helper.json", Chain(56));
  env.assets.Write("Prefabs/Deep.json", Chain(201, R"({"template": "Prefabs/Helper"})"));
  SceneObject& root = Templates::Instantiate("Prefabs/Deep");
  int levels = 1;
  // The root is level 1 and each step goes to the first child, which is the only one in a chain.
  for (const Node* n = &root.GetNode(); !n->Children().empty(); n = n->Children().front()) ++levels;
  EXPECT_EQ(levels, 256);
}

// The same checks reached through a scene. An entry without a name is called 'Object' here, while
// a template's unnamed root goes by its file name, 'Bad'. 2147483648 is one more than the largest
// int.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BadTemplate,
    testing::Values(SceneCase("BeyondDouble", R"({"objects": [{"position": [1e400, 0, 0]}]})", {"not valid JSON"}),
                    SceneCase("NotAnObject", "[]", {"\"objects\" array"}),
                    SceneCase("ObjectsDeeperThanTheLimit", R"({"objects": [)" + Chain(300) + "]}",
                              {"nest deeper than 256 levels"}),
                    SceneCase("IntAboveInt32", R"({"objects": [)" + WithGauge(R"("_count": 2147483648)") + "]}",
                              {"object 'Object'", "field '_count'", "outside"})),
    Testing::CaseName{});

// n copies of an element, comma-separated.
std::string Repeated(const std::string& element, std::size_t n) {
  // An element may hold several values: 130,000 copies of {"name": "x"} are 260,000, an object and
  // a string each, so that file passes the value limit with fewer than 200,000 objects.
  std::string text;
  // Room for a comma after each copy, one more than is written. Three million copies of "{}" take
  // 9 MB, which would otherwise be reached by repeated regrowing and copying.
  text.reserve((element.size() + 1) * n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) text += ',';
    text += element;
  }
  return text;
}

// What a file may cost, not only its bytes: a few megabytes of "{}" would be millions of objects.
INSTANTIATE_TEST_SUITE_P(
    Costs, BadTemplate,
    testing::Values(
        LargeCase(
            "ManyEmptyObjects", [] { return R"({"objects": [)" + Repeated("{}", 300'000) + "]}"; },
            {"more than 250000 values"}, true),
        LargeCase(
            "ThreeMillionEmptyObjects", [] { return R"({"objects": [)" + Repeated("{}", 3'000'000) + "]}"; },
            {"more than 250000 values"}, true),
        LargeCase("ManyNumbersInAField", [] { return WithGauge(R"("_weights": [)" + Repeated("0", 250'000) + "]"); },
                  {"Bad.json: more than 250000 values"}),
        LargeCase("ManyChildren", [] { return R"({"children": [)" + Repeated(R"({"name": "x"})", 130'000) + "]}"; },
                  {"more than 250000 values"})),
    Testing::CaseName{});

// The count is exact: a document of MaxJsonValues values loads (five are the template's own:
// its object, the component list, the component, its type and the list of weights).
TEST(BadTemplateCost, ADocumentOfTheMostValuesLoads) {
  Testing::TestRuntime env;
  // 249,995 weights and the five other values make exactly 250,000.
  env.assets.Write("Prefabs/Full.json", WithGauge(R"("_weights": [)" + Repeated("0", 249'995) + "]"));
  EXPECT_EQ(Templates::Instantiate("Prefabs/Full").GetComponent<Gauge>()->weights.size(), 249'995u);
  // One more weight makes 250,001 values, the first count refused. The file has a name of its own,
  // so the result does not depend on whether the first one is still loaded.
  env.assets.Write("Prefabs/Over.json", WithGauge(R"("_weights": [)" + Repeated("0", 249'996) + "]"));
  EXPECT_THROW(Templates::Instantiate("Prefabs/Over"), AssetError);
}

// Paths are refused both in a component's field and as an entry's template.
// "Prefabs/../../Outside" starts inside the assets and only then climbs out, so looking at the
// first part of a path is not enough. No such file is written by these cases; the error has to be
// about the path, not about a missing file.
INSTANTIATE_TEST_SUITE_P(Paths, BadTemplate,
                         testing::Values(BadCase{"FieldTemplateOutside",
                                                 WithGauge(R"("_spawn": "/etc/hostname")"),
                                                 {"field '_spawn'", "\"/etc/hostname\", which reaches outside"}},
                                         BadCase{"TemplateInTheParentFolder",
                                                 R"({"children": [{"name": "Leak", "template": "../Outside"}]})",
                                                 {"object 'Bad/Leak'",
                                                  "\"../Outside\", which reaches outside the assets folder"}},
                                         BadCase{"TemplateWithParentInside",
                                                 R"({"template": "Prefabs/../../Outside"})",
                                                 {"\"Prefabs/../../Outside\", which reaches outside"}},
                                         BadCase{"TemplateAbsolute",
                                                 R"({"template": "/etc/hostname"})",
                                                 {"\"/etc/hostname\", which reaches outside"}}),
                         Testing::CaseName{});

struct SceneNameCase {
  const char* name;
  const char* scene;
};

void PrintTo(const SceneNameCase& c, std::ostream* os) { *os << c.name; }

class BadSceneName : public testing::TestWithParam<SceneNameCase> {};

// Each name reaches a file that would load as a scene, were names paths.
TEST_P(BadSceneName, IsRefusedAndTheCurrentSceneStays) {
  Testing::TestRuntime env;
  // A well-formed scene, so that none of the decoys below could be turned down for its contents.
  const std::string scene = R"({"objects": [{"name": "Intruder"}]})";
  env.assets.Write("Scenes/Current.json", R"({"objects": [{"name": "Stays"}]})");
  env.assets.Write("Prefabs/Stages/Stage1.json", scene);
  env.assets.Write("Scenes/Sub/Inner.json", scene);
  env.assets.Write("Scenes/.hidden.json", scene);
  env.assets.Write("../Outside.json", scene);
  // This decoy lies beside the runtime's assets folder, not in it, so the test keeps its path and
  // removes the file itself at the end.
  const std::string outside = (env.assets.Path().parent_path() / "Outside.json").string();
  env.runtime.LoadSceneNow("Current");
  const std::string name = GetParam().scene;
  // Asking whether a refused name exists answers false, while loading or spawning it throws.
  EXPECT_FALSE(Templates::SceneExists(name));
  try {
    env.runtime.LoadSceneNow(name);
    ADD_FAILURE() << "loaded";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a scene name"), std::string::npos) << e.what();
  }
  // The one object is the current scene's. A refused load must neither drop it nor add the
  // intruder next to it.
  EXPECT_EQ(env.runtime.Graph().Count(), 1u);
  EXPECT_THROW(Templates::SpawnScene(name), AssetError);
  // The checks above are EXPECTs, which do not leave the test, so a failed one still gets here.
  std::filesystem::remove(outside);
}

// A backslash separates folders on Windows and is an ordinary character elsewhere; it is refused
// on every platform because only the listed characters are allowed.
INSTANTIATE_TEST_SUITE_P(Scenes, BadSceneName,
                         testing::Values(SceneNameCase{"IntoAnotherFolder", "../Prefabs/Stages/Stage1"},
                                         SceneNameCase{"OutOfTheAssets", "../../Outside"},
                                         SceneNameCase{"Absolute", "/tmp/Outside"},
                                         SceneNameCase{"Subfolder", "Sub/Inner"},
                                         SceneNameCase{"Backslash", "Sub\\Inner"}, SceneNameCase{"Hidden", ".hidden"},
                                         SceneNameCase{"Empty", ""}),
                         Testing::CaseName{});

// No runtime is made and none of these scenes is written: a name is judged by its characters
// alone. "Stage.7" shows that a dot is refused only at the start.
TEST(SceneNames, NamesOfTheGamesScenesAreNames) {
  for (const char* name : {"BootScene", "GameScene", "KitGallery", "Squad-Preview_2", "Stage.7"}) {
    EXPECT_TRUE(Templates::IsSceneName(name)) << name;
  }
}

}  // namespace
}  // namespace Engine
