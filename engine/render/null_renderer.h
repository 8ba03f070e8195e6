// A renderer that draws nothing and counts what a real one would draw: for headless runs,
// where the frame must still be planned the same way, and for tests.
#pragma once

#include "engine/render/renderer.h"

namespace Engine {

class NullRenderer final : public IRenderer {
 public:
  void Render(const RenderList& list, const RenderTarget& target) override;
  void Finish() override {}
  // Always throws: there are no pixels to save.
  void Screenshot(const std::string& path) override;

  int FramesRendered() const { return _frames; }

 private:
  int _frames = 0;
};

}  // namespace Engine
