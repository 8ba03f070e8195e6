// What the game camera shows of an object: the screen box around the meshes an object and its
// active children draw, through the real camera's view and projection, for the tests that
// look at the picture without drawing it.
#pragma once

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera_view.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "math/vec.h"

namespace App::GameScene::Testing {

// A box on the screen in fractions of its width and height (0 to 1, y up), and the nearest
// and farthest depth in front of the camera of what it holds.
struct ScreenBox {
  Vec2 Min{std::numeric_limits<float>::max()};
  Vec2 Max{std::numeric_limits<float>::lowest()};
  float Near = std::numeric_limits<float>::max();
  float Far = 0.0f;
  bool ReachesCamera = false;  // part of it lies behind the camera's near plane

  bool Empty() const { return Min.x > Max.x; }
  // The share of the screen the box covers.
  float ScreenShare() const {
    if (Empty()) return 0.0f;
    const float w = std::max(0.0f, std::min(Max.x, 1.0f) - std::max(Min.x, 0.0f));
    const float h = std::max(0.0f, std::min(Max.y, 1.0f) - std::max(Min.y, 0.0f));
    return w * h;
  }
  bool InsideScreen() const { return !ReachesCamera && Min.x >= 0 && Min.y >= 0 && Max.x <= 1 && Max.y <= 1; }
  bool Overlaps(const ScreenBox& other) const {
    if (Empty() || other.Empty()) return false;
    return Min.x < other.Max.x && other.Min.x < Max.x && Min.y < other.Max.y && other.Min.y < Max.y;
  }
};

// The projection of every triangle's part in front of the camera's near plane.
inline ScreenBox ProjectObject(const Engine::CameraView& view, Engine::SceneObject& object) {
  ScreenBox box;
  const auto add = [&](const glm::vec4& clip) {
    const Vec2 at = (Vec2(clip.x, clip.y) / clip.w + Vec2(1.0f)) * 0.5f;
    box.Min = glm::min(box.Min, at);
    box.Max = glm::max(box.Max, at);
    box.Near = std::min(box.Near, clip.w);
    box.Far = std::max(box.Far, clip.w);
  };
  const glm::mat4 viewProjection = view.ViewProjection();
  for (Engine::MeshRenderer* renderer : object.GetComponentsInChildren<Engine::MeshRenderer>()) {
    const auto* filter = renderer->GetComponent<Engine::MeshFilter>();
    if (filter == nullptr || !filter->Mesh()) continue;
    const glm::mat4 toClip = viewProjection * renderer->GetNode().LocalToWorld();
    const auto& vertices = filter->Mesh()->Vertices();
    const auto& triangles = filter->Mesh()->Triangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      glm::vec4 corner[3];
      for (int k = 0; k < 3; ++k) corner[k] = toClip * glm::vec4(vertices[triangles[t + k]], 1.0f);
      for (int k = 0; k < 3; ++k) {
        const glm::vec4& a = corner[k];
        const glm::vec4& b = corner[(k + 1) % 3];
        if (a.w >= view.Near) add(a);
        if ((a.w >= view.Near) != (b.w >= view.Near)) {
          box.ReachesCamera = true;
          add(a + (b - a) * ((view.Near - a.w) / (b.w - a.w)));
        }
      }
    }
  }
  return box;
}

}  // namespace App::GameScene::Testing
