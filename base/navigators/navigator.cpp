/*
 * Changes scenes by editing a history stack and then loading whichever entry ends up on top. Push,
 * Replace and Pop share one order: announce the scene being left, change the history, load. The
 * history, the observers and the last navigation type live in a single state shared by all
 * callers.
 */
#include "base/navigators/navigator.h"

#include "engine/core/world.h"

namespace Pavobase::Navigators {
namespace {

struct NavigatorState {
  NavigationHistory history;
  Events::PavobaseSubject<Navigator::SceneChangeData> sceneChangeSubject;
  Navigator::NavigationType lastNavigationType = Navigator::NavigationType::None;
};

NavigatorState& State() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static NavigatorState state;
  return state;
}

}  // namespace

NavigationHistory& Navigator::History() { return State().history; }
Navigator::NavigationType Navigator::LastNavigationType() { return State().lastNavigationType; }

void Navigator::Push(const std::string& sceneName, std::any param) {
  // Must come before the history changes, because the notice takes its scene name from the top
  // entry.
  NotifyBeforeSceneUnload();
  History().Push(sceneName, std::move(param));
  LoadScene(NavigationType::Push);
}

void Navigator::Replace(const std::string& sceneName, std::any param) {
  NotifyBeforeSceneUnload();
  History().Pop(1);
  History().Push(sceneName, std::move(param));
  LoadScene(NavigationType::Replace);
}

void Navigator::Pop(int depth) {
  NotifyBeforeSceneUnload();
  // With A, B, C stacked, Pop(2) announces C and loads A; Pop(0) loads C again.
  History().Pop(depth);
  LoadScene(NavigationType::Pop);
}

void Navigator::Clear() { History().Clear(); }

void Navigator::AddObserver(Observer& observer) { State().sceneChangeSubject.Subscribe(observer); }
void Navigator::RemoveObserver(Observer& observer) { State().sceneChangeSubject.Unsubscribe(observer); }

void Navigator::LoadScene(NavigationType navigationType) {
  if (History().IsEmpty()) return;
  const Navigation latest = History().Latest();
  if (!latest.IsValid()) return;
  // Set before the load and its notice, so observers of AfterSceneLoad read the new type, while
  // those of BeforeSceneUnload still read the previous one.
  State().lastNavigationType = navigationType;
  Engine::World::LoadScene(latest.SceneName);
  NotifyAfterSceneLoad(latest.SceneName);
}

void Navigator::NotifyBeforeSceneUnload() {
  const Navigation latest = History().Latest();
  if (!latest.IsValid()) return;
  State().sceneChangeSubject.Notify({SceneChangeData::EventKind::BeforeSceneUnload, latest.SceneName});
}

void Navigator::NotifyAfterSceneLoad(const std::string& loadedSceneName) {
  State().sceneChangeSubject.Notify({SceneChangeData::EventKind::AfterSceneLoad, loadedSceneName});
}

}  // namespace Pavobase::Navigators
