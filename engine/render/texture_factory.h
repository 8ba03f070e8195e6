// Procedural textures the game and tools generate instead of shipping images.
#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "math/rgba.h"

namespace Engine {

// Lane markings of a runway surface texture; lengths are in track units.
struct LaneMarkingStyle {
  int Width = 256;   // pixels across the track (u)
  int Height = 256;  // pixels along one texture repeat (v)
  float TrackWidth = 4.0f;
  float LanePitch = 1.75f;  // distance between lane centres
  int Lanes = 3;
  float LineWidth = 0.07f;    // lane divider width
  float EdgeWidth = 0.12f;    // edge line width
  float EdgeInset = 0.10f;    // gap between the track's edge and the edge line
  float DashFraction = 0.5f;  // share of a repeat painted by a divider dash (centred)
  Rgba Surface = Math::FromBytes(178, 186, 212);
  Rgba SurfaceShade = Math::FromBytes(156, 164, 196);  // near the edges
  Rgba Line = Math::FromBytes(255, 255, 255);
  Rgba Edge = Math::FromBytes(255, 255, 255);
};

class TextureFactory {
 public:
  // Runway surface: u runs across the track from its left edge, v along it. Dashes are
  // centred in v so the texture also repeats mirrored (as the runway's v runs 0, 1, 0, ...).
  static std::shared_ptr<Texture> LaneMarkings(const LaneMarkingStyle& style = {});

  // A facade: a grid of window panes on a wall, columns × rows panes per texture.
  static std::shared_ptr<Texture> Windows(int columns, int rows, const Rgba& wall, const Rgba& pane,
                                          int pixelsPerPane = 16);
};

}  // namespace Engine
