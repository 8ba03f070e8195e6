/*
 * Paints textures pixel by pixel in float colours and rounds them to bytes at the end. Lane
 * markings work out everything that depends on x once for each column, then add dashes and grain
 * down the rows. Windows repeats one cell over the grid. Both raise sizes that are too small to a
 * minimum, and both finish with opaque pixels.
 */
#include "engine/render/texture_factory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// Coverage of a band [a, b] by the pixel spanning [x0, x1] (box-filtered, so edges stay soft).
float Coverage(float x0, float x1, float a, float b) {
  // A pixel from 0 to 1 and a band from 0.25 to 2 overlap by 0.75. A band that misses the pixel
  // gives a negative overlap, clamped to 0.
  const float overlap = std::min(x1, b) - std::max(x0, a);
  return std::clamp(overlap / (x1 - x0), 0.0f, 1.0f);
}

std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

void Put(std::vector<std::uint8_t>& pixels, std::size_t index, const Rgba& c) {
  for (int k = 0; k < 4; ++k) pixels[index * 4 + k] = ToByte(c[k]);
}

// Small repeatable grain so flat surfaces do not look like plastic.
float Grain(int x, int y) {
  // Unsigned arithmetic wraps by definition, so the same pixel gets the same grain on every run.
  // The result lies between -0.5 and 0.5.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffu) / 255.0f - 0.5f;
}

}  // namespace

std::shared_ptr<Texture> TextureFactory::LaneMarkings(const LaneMarkingStyle& style) {
  const int w = std::max(style.Width, 1);
  const int h = std::max(style.Height, 1);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  const float unitsPerPixel = style.TrackWidth / w;
  const float half = style.TrackWidth * 0.5f;
  for (int px = 0; px < w; ++px) {
    // x in track units from the centre line, negative on the left (u = 0).
    const float x0 = px * unitsPerPixel - half;
    const float x1 = x0 + unitsPerPixel;
    const float xc = (x0 + x1) * 0.5f;
    const float edgeDistance = half - std::fabs(xc);
    float edge = 0.0f;
    for (float sign : {-1.0f, 1.0f}) {
      const float outer = sign * (half - style.EdgeInset);
      const float inner = sign * (half - style.EdgeInset - style.EdgeWidth);
      // On the left side the outer edge has the smaller x and on the right the larger, so min and
      // max put the band in order.
      edge += Coverage(x0, x1, std::min(outer, inner), std::max(outer, inner));
    }
    float divider = 0.0f;
    for (int lane = 1; lane < style.Lanes; ++lane) {
      // Three lanes with a pitch of 1.75 put dividers at -0.875 and 0.875; a single lane has none.
      const float at = (lane - style.Lanes * 0.5f) * style.LanePitch;
      divider += Coverage(x0, x1, at - style.LineWidth * 0.5f, at + style.LineWidth * 0.5f);
    }
    // Full at the track's edge and gone 60% of the way to the centre, 1.2 units in for the default
    // width of 4.
    const float shade = std::clamp(1.0f - edgeDistance / (half * 0.6f), 0.0f, 1.0f);
    for (int py = 0; py < h; ++py) {
      const float v0 = static_cast<float>(py) / h;
      const float v1 = static_cast<float>(py + 1) / h;
      const float dash = Coverage(v0, v1, 0.5f - style.DashFraction * 0.5f, 0.5f + style.DashFraction * 0.5f);
      Rgba c = Math::Lerp(style.Surface, style.SurfaceShade, shade * shade);
      c += Rgba(Grain(px, std::min(py, h - 1 - py)) * 0.025f);  // symmetric like the dashes
      // Painted after the grain, so fully covered pixels show the plain line colour.
      c = Math::Lerp(c, style.Edge, std::min(edge, 1.0f));
      c = Math::Lerp(c, style.Line, std::min(divider * dash, 1.0f));
      c.a = 1.0f;
      Put(pixels, static_cast<std::size_t>(py) * w + px, c);
    }
  }
  return Texture::Create(w, h, std::move(pixels), "LaneMarkings");
}

std::shared_ptr<Texture> TextureFactory::Windows(int columns, int rows, const Rgba& wall, const Rgba& pane,
                                                 int pixelsPerPane) {
  const int cell = std::max(pixelsPerPane, 4);
  const int w = std::max(columns, 1) * cell;
  const int h = std::max(rows, 1) * cell;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      // Measured at pixel centres: in a cell of 16 the pane covers columns 3 to 12 and rows 4 to
      // 13.
      const float cx = (px % cell + 0.5f) / cell;
      const float cy = (py % cell + 0.5f) / cell;
      const bool inPane = cx > 0.18f && cx < 0.82f && cy > 0.22f && cy < 0.86f;
      // Panes catch a little sky at their top.
      Rgba c = inPane ? Math::Lerp(pane, Rgba(1.0f), 0.25f * (1.0f - cy)) : wall;
      // Halved coordinates give each block of 2 x 2 pixels the same grain.
      c += Rgba(Grain(px / 2, py / 2) * 0.02f);
      c.a = 1.0f;
      Put(pixels, static_cast<std::size_t>(py) * w + px, c);
    }
  }
  return Texture::Create(w, h, std::move(pixels), "Windows");
}

}  // namespace Engine
