/*
 * Registers three hooks during static initialisation, one of which throws, and follows them
 * through a single run. The hooks leave their traces in file-level variables that the test reads
 * afterwards. Since the hooks can run only once per process, the whole sequence is one test, and
 * nothing else in the process may call RunAll before it.
 */
#include "engine/core/startup_hooks.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_graph.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

std::vector<std::string> order;
// -1 tells a hook that never ran from one that ran and found no objects.
int objectsWhenFirstRan = -1;

void CreateFaderLikeObject() {
  order.push_back("fader");
  // Counted before the hook creates its own object, so 0 means that the graph was still empty.
  objectsWhenFirstRan = static_cast<int>(Runtime::Current().Graph().Count());
  World::DontDestroyOnLoad(World::Create("Persistent"));
}
REGISTER_STARTUP_HOOK(CreateFaderLikeObject);

void FailingHook() {
  order.push_back("failing");
  throw std::runtime_error("no token");
}
REGISTER_STARTUP_HOOK(FailingHook);

// Initialised after the two registrations above, as variables of one file are in order of
// definition, so "debug" comes last.
const bool lambdaRegistered = StartupHooks::Register("DebugLines", [] { order.push_back("debug"); });

// The whole once-per-process life of the hooks, as a program lives it: the runtime exists,
// the hooks run, then the first scene is spawned.
TEST(StartupHooksTest, EachHookRunsOnceInRegistrationOrderBeforeTheFirstScene) {
  ASSERT_TRUE(lambdaRegistered);
  Testing::TestRuntime env;
  env.assets.Write("Scenes/Boot.json", R"({"objects": [{"name": "BootController"}]})");
  LogCapture log;
  ASSERT_FALSE(StartupHooks::HaveRun());

  StartupHooks::RunAll();
  StartupHooks::RunAll();
  EXPECT_TRUE(StartupHooks::HaveRun());
  EXPECT_EQ(order, (std::vector<std::string>{"fader", "failing", "debug"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "start-up hook 'FailingHook' failed: no token"), 1);

  env.runtime.LoadSceneNow("Boot");
  EXPECT_EQ(objectsWhenFirstRan, 0);
  EXPECT_NE(env.runtime.Graph().FindByName("Persistent"), nullptr);
  EXPECT_NE(env.runtime.Graph().FindByName("BootController"), nullptr);

  int late = 0;
  // The refused hook is never stored, so late stays 0 through the next RunAll.
  EXPECT_FALSE(StartupHooks::Register("Late", [&] { ++late; }));
  StartupHooks::RunAll();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "start-up hook 'Late' was registered after start-up"), 1);
}

}  // namespace
}  // namespace Engine
