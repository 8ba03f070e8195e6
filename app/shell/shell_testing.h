// Test support for the shell: a headless runtime over the game's assets with a data folder
// of its own (which may hold a stand-in "BuildSettings.json"), the application's start-up done as the program does it,
// a scripted pointer on a 1080 x 1920 screen, and taps on a widget's screen position. Used only by *_test.cpp files.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/shell/boot/bootstrap.h"
#include "base/sounds/sound_manager.h"
#include "engine/input/pointer_input.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/canvas_layout.h"

namespace App::Shell::Testing {

class ShellScene {
 public:
  ShellScene() : ShellScene(std::make_unique<Engine::Testing::TempDir>()) {}
  // Over the data folder of an earlier run (a second start).
  explicit ShellScene(std::unique_ptr<Engine::Testing::TempDir> data)
      : data(std::move(data)), runtime(Engine::RuntimeOptions{SQUADRUN_ASSETS, this->data->Path(), true}) {
    runtime.SetPointerSource(&pointer);
    // A "BuildSettings.json" in the data folder stands in for the game's own.
    const auto buildSettings = this->data->Path() / "BuildSettings.json";
    if (std::filesystem::exists(buildSettings)) runtime.Assets().MapFile("BuildSettings.json", buildSettings);
    Bootstrap::InitializeApplication();
  }

  void Load(const std::string& scene) {
    runtime.LoadSceneNow(scene);
    runtime.RunFrames(1);
  }
  void RunSeconds(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

  // The screen point at the centre of an object's rectangle.
  static Vec2 CentreOf(const Engine::SceneObject& object) {
    const Engine::UiPlacement placement = Engine::CanvasLayout::PlacementOf(object);
    return placement.ToScreen.Apply(placement.Rect.Center());
  }
  // Down and up over two frames at the object's centre, then a frame to settle.
  void Tap(const Engine::SceneObject& object) { TapAt(CentreOf(object)); }
  void TapAt(Vec2 at) {
    pointer.Press(at);
    pointer.Release(at);
    runtime.RunFrames(3);
  }
  // The live object whose path of names ends with the given one ("Agreement/Panel/Ok Button").
  static Engine::SceneObject& Find(const std::string& path);

  static int ClicksPlaying() {
    int playing = 0;
    for (const auto& channel : Pavobase::Sounds::SoundManager::Instance().GetChannels()) {
      if (channel->IsPlaying() && channel->EntityId() == std::string("DM-CGS-01")) ++playing;
    }
    return playing;
  }

  std::unique_ptr<Engine::Testing::TempDir> data;
  Engine::ScriptedPointer pointer;
  Engine::Runtime runtime;
};

inline Engine::SceneObject& ShellScene::Find(const std::string& path) {
  Engine::SceneObject* found = nullptr;
  for (const auto& owned : Engine::Runtime::Current().Graph().Objects()) {
    Engine::SceneObject* candidate = owned.get();
    if (candidate->IsDestroying()) continue;
    std::string full = candidate->Name();
    for (Engine::Node* n = candidate->GetNode().Parent(); n; n = n->Parent()) full = n->Owner().Name() + "/" + full;
    if (full == path || full.ends_with("/" + path)) found = candidate;
  }
  if (!found) throw std::runtime_error("no object at " + path);
  return *found;
}

}  // namespace App::Shell::Testing
