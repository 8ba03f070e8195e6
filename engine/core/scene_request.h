// A scene load asked for during a frame; the runtime carries it out when the frame ends,
// after the deferred destroys.
#pragma once

#include <optional>
#include <string>

namespace Engine {

struct SceneRequest {
  std::optional<std::string> Pending;
};

}  // namespace Engine
