#include "app/game/stage/stage_art.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/mesh_factory.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture_factory.h"

namespace App::GameScene::Entities {
namespace {

const bool registered = [] {
  Engine::RenderAssets::RegisterMesh("Builtin/EmblemCircle", &StageArt::EmblemCircle);
  Engine::RenderAssets::RegisterMesh("Builtin/EmblemTriangle", &StageArt::EmblemTriangle);
  Engine::RenderAssets::RegisterMesh("Builtin/EmblemSquare", &StageArt::EmblemSquare);
  Engine::RenderAssets::RegisterMesh("Builtin/CloudPuff", &StageArt::CloudPuff);
  Engine::RenderAssets::RegisterMesh("Builtin/Storey", &StageArt::Storey);
  Engine::RenderAssets::RegisterTexture("Builtin/RunWayLanes", &StageArt::RunWayLanes);
  Engine::RenderAssets::RegisterTexture("Builtin/GoalChecker", &StageArt::GoalChecker);
  Engine::RenderAssets::RegisterTexture("Builtin/Windows", &StageArt::Windows);
  return true;
}();

struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<int> triangles;

  int Add(const Vec3& v, const Vec3& n) {
    vertices.push_back(v);
    normals.push_back(n);
    return static_cast<int>(vertices.size()) - 1;
  }
  // Orders the corners so the triangle faces along facing (clockwise as seen from there).
  void Triangle(int a, int b, int c, const Vec3& facing) {
    const Vec3 cross = Math::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (Math::Dot(cross, facing) >= 0.0f) {
      triangles.insert(triangles.end(), {a, b, c});
    } else {
      triangles.insert(triangles.end(), {a, c, b});
    }
  }
  std::shared_ptr<Engine::Mesh> Build(std::string name) {
    auto mesh = std::make_shared<Engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// A convex outline (counter-clockwise in x, y) raised by EmblemDepth toward -z.
std::shared_ptr<Engine::Mesh> Raised(const std::vector<Vec2>& outline, std::string name) {
  MeshData m;
  const float z = -StageArt::EmblemDepth;
  const Vec3 front(0.0f, 0.0f, -1.0f);
  const int centre = m.Add(Vec3(0.0f, 0.0f, z), front);
  const int first = static_cast<int>(m.vertices.size());
  for (const Vec2& p : outline) m.Add(Vec3(p, z), front);
  const int count = static_cast<int>(outline.size());
  for (int i = 0; i < count; ++i) m.Triangle(centre, first + i, first + (i + 1) % count, front);
  for (int i = 0; i < count; ++i) {
    const Vec2 a = outline[static_cast<std::size_t>(i)];
    const Vec2 b = outline[static_cast<std::size_t>((i + 1) % count)];
    const Vec3 out = Math::Normalize(Vec3(b.y - a.y, a.x - b.x, 0.0f));
    const int a0 = m.Add(Vec3(a, z), out);
    const int b0 = m.Add(Vec3(b, z), out);
    const int b1 = m.Add(Vec3(b, 0.0f), out);
    const int a1 = m.Add(Vec3(a, 0.0f), out);
    m.Triangle(a0, b0, b1, out);
    m.Triangle(a0, b1, a1, out);
  }
  return m.Build(std::move(name));
}

std::vector<Vec2> RegularPolygon(int corners, float radius, float startDegrees) {
  std::vector<Vec2> outline;
  for (int i = 0; i < corners; ++i) {
    const float angle = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) *
                        std::numbers::pi_v<float> / 180.0f;
    outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return outline;
}

std::vector<std::uint8_t> Pixels(int width, int height) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4));
}

void Put(std::vector<std::uint8_t>& pixels, int width, int x, int y, const Rgba& c) {
  const std::size_t at = static_cast<std::size_t>((y * width + x) * 4);
  for (int k = 0; k < 4; ++k) pixels[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
}

}  // namespace

std::shared_ptr<Engine::Mesh> StageArt::EmblemCircle() {
  return Raised(RegularPolygon(32, 0.36f, 0.0f), "EmblemCircle");
}

std::shared_ptr<Engine::Mesh> StageArt::EmblemTriangle() {
  // Pointing up, its centroid on the origin.
  return Raised(RegularPolygon(3, 0.44f, 90.0f), "EmblemTriangle");
}

std::shared_ptr<Engine::Mesh> StageArt::EmblemSquare() {
  return Raised(RegularPolygon(4, 0.44f, 45.0f), "EmblemSquare");
}

std::shared_ptr<Engine::Mesh> StageArt::CloudPuff() {
  constexpr int Slices = 12;
  constexpr int Stacks = 8;
  MeshData m;
  for (int stack = 0; stack <= Stacks; ++stack) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(stack) / Stacks;
    for (int slice = 0; slice <= Slices; ++slice) {
      const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice) / Slices;
      const Vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
      m.Add(n * 0.5f, n);
    }
  }
  for (int stack = 0; stack < Stacks; ++stack) {
    for (int slice = 0; slice < Slices; ++slice) {
      const int a = stack * (Slices + 1) + slice;
      const int b = a + Slices + 1;
      // Quads at the poles collapse to one triangle; the degenerate half is left out.
      if (stack != 0) m.Triangle(a, a + 1, b, m.normals[static_cast<std::size_t>(a)] + m.normals[static_cast<std::size_t>(b)]);
      if (stack != Stacks - 1) m.Triangle(a + 1, b + 1, b, m.normals[static_cast<std::size_t>(a + 1)] + m.normals[static_cast<std::size_t>(b)]);
    }
  }
  return m.Build("CloudPuff");
}

std::shared_ptr<Engine::Mesh> StageArt::Storey() {
  return Engine::MeshFactory::Box(Vec3(10.0f, 12.0f, 10.0f), Vec3(0.0f, 6.0f, 0.0f));
}

std::shared_ptr<Engine::Texture> StageArt::RunWayLanes() {
  Engine::LaneMarkingStyle style;
  style.TrackWidth = 6.0f;
  return Engine::TextureFactory::LaneMarkings(style);
}

std::shared_ptr<Engine::Texture> StageArt::GoalChecker() {
  constexpr int Square = 8;
  constexpr int Across = 12;
  constexpr int Along = 4;
  const int width = Across * Square;
  const int height = Along * Square;
  auto pixels = Pixels(width, height);
  const Rgba white(1.0f), black(0.08f, 0.08f, 0.1f, 1.0f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) Put(pixels, width, x, y, ((x / Square + y / Square) % 2 == 0) ? white : black);
  }
  return Engine::Texture::Create(width, height, std::move(pixels), "GoalChecker");
}

std::shared_ptr<Engine::Texture> StageArt::Windows() {
  return Engine::TextureFactory::Windows(4, 3, Math::FromBytes(150, 160, 178), Math::FromBytes(58, 74, 102));
}

}  // namespace App::GameScene::Entities
