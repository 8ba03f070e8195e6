/*
 * Turns a built stage into two reports: JSON data with its answer, obstacles, buildings and
 * clouds, and an SVG map seen from above. Both only read the stage and skip scenery that no longer
 * exists. The map is put together as text, back to front: the bounds of the surface and the
 * buildings fix the view first, then come buildings, surface, start and goal lines, obstacles and
 * swap points. World z runs up the page while SVG's y runs down, so z is negated wherever a point
 * is drawn.
 */
#include "app/game/stage/course_report.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "app/game/stage/building.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/text_layout.h"
#include "math/quat.h"

namespace App::GameScene {
namespace {

using Entities::Stage;

// The float's shortest round-trip decimal, so 16.1f prints as 16.1 and reads back exactly.
double Number(float value) { return std::stod(fmt::format("{}", value)); }

nlohmann::json Point(const Vec3& p) { return {Number(p.x), Number(p.y), Number(p.z)}; }

// Swap due points: 3 past the previous group's end for the first, 10 for the second.
constexpr float FirstSwapLead = 3.0f;
constexpr float SecondSwapLead = 10.0f;
// Half the side of the square that marks a building, in world units.
constexpr float BuildingHalfSize = 5.0f;
// Side of an obstacle's square; half of it is taken off each coordinate to centre the square on
// the obstacle.
constexpr float ObstacleMark = 1.4f;

std::string Hex(const Rgba& c) {
  // Clamping keeps each channel at two hex digits, and adding 0.5 rounds to the nearest: 0.5
  // becomes 128, printed as 80. Alpha is dropped.
  const auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// World (x, z) on the page: z runs up.
std::string At(const Vec3& p) { return fmt::format("{:.2f},{:.2f}", p.x, -p.z); }

// Starts inside out, with each minimum above its maximum, so the first Add() sets all four sides.
// It has no meaningful size until then, and ToSvg() therefore adds the runway's position when
// there is no outline.
struct Box {
  float minX = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  float minZ = std::numeric_limits<float>::max();
  float maxZ = std::numeric_limits<float>::lowest();
  void Add(const Vec3& p, float margin = 0.0f) {
    minX = std::min(minX, p.x - margin);
    maxX = std::max(maxX, p.x + margin);
    minZ = std::min(minZ, p.z - margin);
    maxZ = std::max(maxZ, p.z + margin);
  }
};

// Left edge forward, right edge back: the outline of the surface mesh (two vertices a sample).
std::vector<Vec3> SurfaceOutline(const Stage& stage) {
  std::vector<Vec3> outline;
  const auto* filter = stage.RunWay().Owner().GetComponent<Engine::MeshFilter>();
  // Without a mesh the outline stays empty, and ToSvg() then leaves out the surface together with
  // the start and goal lines.
  if (!filter || !filter->Mesh()) return outline;
  const auto& v = filter->Mesh()->Vertices();
  for (std::size_t k = 0; k < v.size(); k += 2) outline.push_back(v[k]);
  // Walks back over the odd vertices so that the points run once around the shape. Six vertices
  // give 0, 2, 4 and then 5, 3, 1. The test k >= 2 ends the loop before the unsigned index could
  // wrap below zero.
  for (std::size_t k = v.size(); k >= 2; k -= 2) outline.push_back(v[k - 1]);
  return outline;
}

// Characters an XML document may hold: tab, line ends, and the rest of Unicode but the
// other C0 controls, surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes one character as one to four bytes, the first telling the length and the others carrying
// six bits each: U+00E9 becomes C3 A9. It does no checking of its own; XmlEscaped() has already
// replaced what XML forbids.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Names come from template files: escaped for text and for attribute values alike, so no
// name can end an element or open one, and every character XML does not allow (a control
// character, U+FFFF, a byte that is no UTF-8) becomes U+FFFD, so the map stays well-formed.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works on decoded characters, one at a time, so a multi-byte character is never split and the
  // ampersands written here are not escaped a second time.
  for (const char32_t c : Engine::DecodeUtf8(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        AppendUtf8(out, IsXmlChar(c) ? c : U'\uFFFD');
    }
  }
  return out;
}

}  // namespace

nlohmann::json CourseReport::ToJson(const Stage& stage) {
  const Entities::RunWay& runWay = stage.RunWay();
  // Made as an explicit array, here and for the lists below, so that a stage without entries gives
  // [] and not null.
  nlohmann::json answer = nlohmann::json::array();
  for (const Stage::BlockAnswer& a : stage.Answer()) {
    nlohmann::json swaps = nlohmann::json::array();
    // Lists only the NumSwap swaps in use, as index pairs, beside the raw swapIndices.
    for (int t = 0; t < a.NumSwap; ++t) swaps.push_back({a.GetSwapIndex(t, 0), a.GetSwapIndex(t, 1)});
    answer.push_back({{"numSwap", a.NumSwap},
                      {"swapIndices", a.SwapIndices},
                      {"endDistance", Number(a.EndDistance)},
                      {"swaps", std::move(swaps)}});
  }
  nlohmann::json obstacles = nlohmann::json::array();
  for (const Stage::Placement& p : stage.Placements()) {
    obstacles.push_back({{"distance", Number(p.Distance)},
                         {"lane", p.Lane},
                         {"color", UnitColorExtension::Name(p.Color)},
                         {"position", Point(p.Position)}});
  }
  nlohmann::json buildings = nlohmann::json::array();
  for (const auto& b : stage.Buildings()) {
    // The stage's list can hold references to buildings that are gone; these are left out, so
    // positions in the report need not match positions in the list.
    if (!b) continue;
    const Engine::Node& node = b->GetNode();
    buildings.push_back({{"position", Point(node.Position())},
                         {"floors", b->NumFloors()},
                         {"yaw", Number(Math::ToEuler(node.Rotation()).y)}});
  }
  nlohmann::json clouds = nlohmann::json::array();
  for (const auto& c : stage.Clouds()) {
    if (c) clouds.push_back({{"position", Point(c->GetNode().Position())}, {"name", c->Name()}});
  }
  return {{"length", Number(runWay.Length())},
          {"startDistance", Number(runWay.StartDistance())},
          {"seed", stage.Seed()},
          {"ratios", stage.PatternRatios()},
          {"spans",
           {{"swap1Block", Number(stage.SpanForSwap1Block())}, {"swap2Blocks", Number(stage.SpanForSwap2Blocks())}}},
          {"answer", std::move(answer)},
          {"obstacles", std::move(obstacles)},
          {"buildings", std::move(buildings)},
          {"clouds", std::move(clouds)}};
}

std::string CourseReport::ToSvg(const Stage& stage) {
  const Entities::RunWay& runWay = stage.RunWay();
  const std::vector<Vec3> outline = SurfaceOutline(stage);
  Box box;
  for (const Vec3& p : outline) box.Add(p);
  for (const auto& b : stage.Buildings()) {
    // A turned square reaches out to half its diagonal, 5 * 1.414 = 7.07, so a margin of 7.5 holds
    // it at any yaw.
    if (b) box.Add(b->GetNode().Position(), BuildingHalfSize * 1.5f);
  }
  if (outline.empty()) box.Add(runWay.GetNode().Position());
  const float margin = 12.0f;
  const float x0 = box.minX - margin;
  // The top of the page is the largest z, hence the negated maximum: with maxZ = 100 and the
  // margin of 12 the view starts at -112.
  const float y0 = -box.maxZ - margin;
  const float w = box.maxX - box.minX + 2 * margin;
  const float h = box.maxZ - box.minZ + 2 * margin;

  // The page is twice as wide and high as its viewBox, which makes one world unit two pixels.
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"{:.2f} {:.2f} {:.2f} {:.2f}\" width=\"{:.0f}\" "
      "height=\"{:.0f}\">\n",
      x0, y0, w, h, w * 2, h * 2);
  svg += fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" fill=\"#EEF1F6\"/>\n", x0, y0,
                     w, h);
  // The stage's name is free text and goes in escaped; the other values in this line are numbers.
  svg += fmt::format(
      "<text x=\"{:.2f}\" y=\"{:.2f}\" font-family=\"sans-serif\" font-size=\"5\" fill=\"#222\">{} length {} seed {} "
      "groups {}</text>\n",
      x0 + 2, y0 + 7, XmlEscaped(stage.Owner().Name()), Number(runWay.Length()), stage.Seed(), stage.Answer().size());

  svg += "<g id=\"buildings\" fill=\"#9AA3B5\" fill-opacity=\"0.5\">\n";
  for (const auto& b : stage.Buildings()) {
    if (!b) continue;
    const Engine::Node& node = b->GetNode();
    const Vec3 p = node.Position();
    // The square is drawn unturned and then rotated about its own centre. Yaw turns +z toward +x,
    // which on this page is from up to right, clockwise like SVG's rotate, so the angle needs no
    // change of sign.
    svg += fmt::format(
        "<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.1f}\" height=\"{:.1f}\" transform=\"rotate({:.1f} {})\"/>\n",
        p.x - BuildingHalfSize, -p.z - BuildingHalfSize, 2 * BuildingHalfSize, 2 * BuildingHalfSize,
        Math::ToEuler(node.Rotation()).y, At(p));
  }
  svg += "</g>\n";

  if (!outline.empty()) {
    svg += "<polygon id=\"surface\" fill=\"#B2BAD4\" stroke=\"#4A5068\" stroke-width=\"0.3\" points=\"";
    for (const Vec3& p : outline) svg += At(p) + " ";
    svg += "\"/>\n";
    // Draws a line across the runway at distance d. The cross product of the forward and normal
    // directions points sideways, and half the width along it to either side gives the two ends.
    const auto across = [&](float d, const char* id, const char* color) {
      const Entities::PositionInfo info = runWay.GetPointAt(d);
      const Vec3 side = Math::Normalize(Math::Cross(info.Forward, info.Normal)) * (runWay.Width() * 0.5f);
      svg += fmt::format(
          "<line id=\"{}\" x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke=\"{}\" "
          "stroke-width=\"0.8\"/>\n",
          id, (info.Position + side).x, -(info.Position + side).z, (info.Position - side).x, -(info.Position - side).z,
          color);
    };
    across(runWay.StartDistance(), "start", "#2E7D32");
    across(runWay.Length(), "goal", "#111111");
  }

  svg += "<g id=\"obstacles\" stroke=\"#222\" stroke-width=\"0.15\">\n";
  for (const Stage::Placement& p : stage.Placements()) {
    svg += fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{}\" height=\"{}\" fill=\"{}\"/>\n",
                       p.Position.x - ObstacleMark / 2, -p.Position.z - ObstacleMark / 2, ObstacleMark, ObstacleMark,
                       Hex(ToColor(p.Color)));
  }
  svg += "</g>\n";

  svg += "<g id=\"swaps\" font-family=\"sans-serif\" font-size=\"3.5\">\n";
  const auto& answer = stage.Answer();
  for (std::size_t j = 0; j < answer.size(); ++j) {
    // Swap points are measured from the end of the group before, or from 0 for the first group.
    // After a group ending at 40 they lie at 43 and 50.
    const float previousEnd = j == 0 ? 0.0f : answer[j - 1].EndDistance;
    for (int t = 0; t < answer[j].NumSwap; ++t) {
      const Vec3 p = runWay.GetPointAt(previousEnd + (t == 0 ? FirstSwapLead : SecondSwapLead)).Position;
      // The label stands 1.5 units beyond half the runway's width to the right of the circle, and
      // its arrow is written with entities because a bare < would open an element.
      svg += fmt::format(
          "<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"1.2\" fill=\"#FFFFFF\" stroke=\"#222\" stroke-width=\"0.3\"/>"
          "<text x=\"{:.2f}\" y=\"{:.2f}\" fill=\"#222\">{}&lt;-&gt;{}</text>\n",
          p.x, -p.z, p.x + runWay.Width() * 0.5f + 1.5f, -p.z + 1.2f, answer[j].GetSwapIndex(t, 0),
          answer[j].GetSwapIndex(t, 1));
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace App::GameScene
