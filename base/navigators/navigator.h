// The scene navigator: opens scenes by pushing, replacing or popping history entries,
// telling observers before a scene is left and right after the next one is requested.
// Depends on the engine's scene loading (scenes load at the end of the frame).
#pragma once

#include <any>
#include <optional>
#include <string>

#include "base/navigators/navigation_history.h"
#include "base/navigators/pavobase_subject.h"

namespace Pavobase::Navigators {

class Navigator {
 public:
  enum class NavigationType { None = 0, Push = 1, Pop = 2, Replace = 3 };

  struct SceneChangeData {
    enum class EventKind { BeforeSceneUnload = 0, AfterSceneLoad = 1 };
    EventKind Kind;
    std::string SceneName;
  };
  using Observer = Events::IPavobaseObserver<SceneChangeData>;

  static NavigationHistory& History();
  static NavigationType LastNavigationType();

  // Opens a scene on top of the current one.
  static void Push(const std::string& sceneName, std::any param = {});
  // Opens a scene in place of the current one.
  static void Replace(const std::string& sceneName, std::any param = {});
  // Goes back depth entries.
  static void Pop(int depth = 1);
  // Empties the history only: no notice, no load.
  static void Clear();

  // The latest entry's parameter when it holds a T; none otherwise.
  template <typename T>
  static std::optional<T> GetLatestParameter() {
    const Navigation latest = History().Latest();
    if (const T* value = std::any_cast<T>(&latest.Parameter)) return *value;
    return std::nullopt;
  }

  static void AddObserver(Observer& observer);
  static void RemoveObserver(Observer& observer);

 private:
  static void LoadScene(NavigationType navigationType);
  static void NotifyBeforeSceneUnload();
  static void NotifyAfterSceneLoad(const std::string& loadedSceneName);
};

}  // namespace Pavobase::Navigators
