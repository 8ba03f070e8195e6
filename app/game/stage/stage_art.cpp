/*
 * Builds the stage's meshes and textures in code and registers them under Builtin names, so that
 * assets can refer to them like loaded ones. Mesh builders collect vertices in a MeshData, either
 * point by point or by appending scaled copies of simpler meshes, and Build hands the lists over
 * to an engine mesh. An obstacle is a coloured box with a raised emblem on two faces, plus a
 * simpler version for the distance. The patterned goal textures are filled pixel by pixel as RGBA
 * bytes, while the lane and window textures come from the engine's factory.
 */
#include "app/game/stage/stage_art.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/mesh_factory.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture_factory.h"

namespace App::GameScene::Entities {
namespace {

// The initialiser runs for its side effect, during static initialisation, and the bool only gives
// it something to initialise.
const bool registered = [] {
  for (UnitColor color : {UnitColor::Red, UnitColor::Yellow, UnitColor::Green}) {
    // The mesh lambda captures color by value because it is stored and may run after the loop
    // variable is gone.
    Engine::RenderAssets::RegisterMesh("Builtin/Obstacle" + UnitColorExtension::Name(color),
                                       [color] { return StageArt::Obstacle(color); });
  }
  Engine::RenderAssets::RegisterMesh("Builtin/Storey", &StageArt::Storey);
  Engine::RenderAssets::RegisterMesh("Builtin/RoofCap", &StageArt::RoofCap);
  Engine::RenderAssets::RegisterMesh("Builtin/CloudA", [] { return StageArt::Cloud(0); });
  Engine::RenderAssets::RegisterMesh("Builtin/CloudB", [] { return StageArt::Cloud(1); });
  Engine::RenderAssets::RegisterTexture("Builtin/RunWayLanes", &StageArt::RunWayLanes);
  Engine::RenderAssets::RegisterTexture("Builtin/GoalChecker", &StageArt::GoalChecker);
  Engine::RenderAssets::RegisterTexture("Builtin/GoalTiles", &StageArt::GoalTiles);
  Engine::RenderAssets::RegisterTexture("Builtin/Windows", &StageArt::Windows);
  return true;
}();

constexpr float Pi = std::numbers::pi_v<float>;

// Vertex lists that meshes are appended to; colours and texture coordinates stay in step
// with the vertices once any part has them.
struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Rgba> colors;
  std::vector<int> triangles;

  // Pushes to all four lists at once, so one index is valid in each, and returns that index for
  // use in Triangle. The texture coordinate is a zero placeholder.
  int Add(const Vec3& v, const Vec3& n, const Rgba& color) {
    vertices.push_back(v);
    normals.push_back(n);
    uv.emplace_back(0.0f);
    colors.push_back(color);
    return static_cast<int>(vertices.size()) - 1;
  }
  // Orders the corners so the triangle faces along facing (clockwise as seen from there).
  void Triangle(int a, int b, int c, const Vec3& facing) {
    // For corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1). A facing of (0,0,-1)
    // gives a dot product of -1, so the last two corners trade places. Callers can thus pass
    // corners in either order, but facing must not lie in the triangle's plane.
    const Vec3 cross = Math::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (Math::Dot(cross, facing) >= 0.0f) {
      triangles.insert(triangles.end(), {a, b, c});
    } else {
      triangles.insert(triangles.end(), {a, c, b});
    }
  }
  // A copy of a mesh, scaled, turned by yaw (0 or 180 degrees) and moved.
  void Append(const Engine::Mesh& mesh, const Vec3& scale, bool turned, const Vec3& offset, const Rgba& color) {
    // Taken before the copy, as the mesh's own indices count from 0: appended after 24 vertices,
    // its index 0 becomes 24.
    const int base = static_cast<int>(vertices.size());
    // A half turn about y negates both x and z. Two sign changes are a rotation and not a mirror
    // image, so the triangles can be copied without reordering.
    const Vec3 flip = turned ? Vec3(-1, 1, -1) : Vec3(1.0f);
    for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
      vertices.push_back(mesh.Vertices()[i] * scale * flip + offset);
      // Normals are divided by the scale, where positions are multiplied, to stay at right angles
      // to a surface stretched unevenly. No component of scale may be zero, and a mirroring scale
      // would turn the copied triangles inside out.
      normals.push_back(Math::Normalize(mesh.Normals()[i] / scale) * flip);
      uv.push_back(mesh.Uv().empty() ? Vec2(0.0f) : mesh.Uv()[i]);
      colors.push_back(color);
    }
    for (int t : mesh.Triangles()) triangles.push_back(base + t);
  }
  // Moves the lists out, so a MeshData builds one mesh and is then spent. Without keepColors the
  // gathered colours are dropped and the mesh gets none.
  std::shared_ptr<Engine::Mesh> Build(std::string name, bool keepColors) {
    auto mesh = std::make_shared<Engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    if (keepColors) mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// A convex outline (counter-clockwise in x, y), raised toward -z: a face at -EmblemRelief and,
// with walls, walls back to z = 0.
std::shared_ptr<Engine::Mesh> Raised(const std::vector<Vec2>& outline, bool walls) {
  MeshData m;
  const float z = -StageArt::EmblemRelief;
  const Vec3 front(0.0f, 0.0f, -1.0f);
  const Rgba white(1.0f);
  // The face is a fan around this centre point, so the outline must enclose the origin.
  const int centre = m.Add(Vec3(0.0f, 0.0f, z), front, white);
  const int first = static_cast<int>(m.vertices.size());
  for (const Vec2& p : outline) m.Add(Vec3(p, z), front, white);
  const int count = static_cast<int>(outline.size());
  for (int i = 0; i < count; ++i) m.Triangle(centre, first + i, first + (i + 1) % count, front);
  for (int i = 0; walls && i < count; ++i) {
    const Vec2 a = outline[static_cast<std::size_t>(i)];
    const Vec2 b = outline[static_cast<std::size_t>((i + 1) % count)];
    // For a counter-clockwise outline this is the edge turned to point outward: from (1,0) to
    // (0,1) it gives (1,1) before normalising. A clockwise outline would get walls facing inward.
    const Vec3 out = Math::Normalize(Vec3(b.y - a.y, a.x - b.x, 0.0f));
    // Each wall gets four vertices of its own instead of sharing the face's, so its normal stays
    // flat and the edges look sharp.
    const int a0 = m.Add(Vec3(a, z), out, white);
    const int b0 = m.Add(Vec3(b, z), out, white);
    const int b1 = m.Add(Vec3(b, 0.0f), out, white);
    const int a1 = m.Add(Vec3(a, 0.0f), out, white);
    m.Triangle(a0, b0, b1, out);
    m.Triangle(a0, b1, a1, out);
  }
  return m.Build("Emblem", false);
}

// Lists corners counter-clockwise, as Raised needs. Four corners from 45 degrees fall at 45, 135,
// 225 and 315, which gives a square with level sides about 0.31 from the centre.
std::vector<Vec2> RegularPolygon(int corners, float radius, float startDegrees) {
  std::vector<Vec2> outline;
  for (int i = 0; i < corners; ++i) {
    const float angle = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * Pi / 180.0f;
    outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return outline;
}

// circleCorners: how round the green circle is.
std::vector<Vec2> EmblemOutline(UnitColor color, int circleCorners) {
  // Only the green outline uses circleCorners; the triangle and square are the same near and far.
  switch (color) {
    case UnitColor::Green:
      return RegularPolygon(circleCorners, 0.36f, 0.0f);  // circle
    case UnitColor::Yellow:
      return RegularPolygon(3, 0.44f, 90.0f);  // triangle pointing up
    default:
      return RegularPolygon(4, 0.44f, 45.0f);  // square
  }
}

// The block with the emblem on both faces, the emblem as Raised makes it.
std::shared_ptr<Engine::Mesh> Block(UnitColor color, const std::shared_ptr<Engine::Mesh>& emblem, std::string name) {
  MeshData m;
  // Lifting the parts by half the height puts the block's foot at y = 0, so an obstacle can be
  // placed by its point on the track.
  const float centre = StageArt::ObstacleHeight / 2;
  m.Append(*Engine::MeshFactory::Box(Vec3(StageArt::ObstacleWidth, StageArt::ObstacleHeight, StageArt::ObstacleDepth)),
           Vec3(1.0f), false, Vec3(0, centre, 0), ToColor(color));
  const Rgba white(1.0f);
  // The emblem's back plane, z = 0, is laid on the block's face, so the relief stands out from it.
  // The second copy is turned to face +z.
  m.Append(*emblem, Vec3(1.0f), false, Vec3(0, centre, -StageArt::ObstacleDepth / 2), white);
  m.Append(*emblem, Vec3(1.0f), true, Vec3(0, centre, StageArt::ObstacleDepth / 2), white);
  return m.Build(std::move(name), true);
}

}  // namespace

std::shared_ptr<Engine::Mesh> StageArt::Emblem(UnitColor color) { return Raised(EmblemOutline(color, 32), true); }

std::shared_ptr<Engine::Mesh> StageArt::Sphere() {
  constexpr int Slices = 12;
  constexpr int Stacks = 8;
  MeshData m;
  for (int stack = 0; stack <= Stacks; ++stack) {
    const float polar = Pi * static_cast<float>(stack) / Stacks;
    // Runs one past the last slice, so each ring ends on a copy of its first point: 13 vertices a
    // ring, 117 in all. The triangle loop can then use slice + 1 without wrapping round.
    for (int slice = 0; slice <= Slices; ++slice) {
      const float azimuth = 2.0f * Pi * static_cast<float>(slice) / Slices;
      const Vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
      // A radius of 0.5 makes the sphere one unit across, so a scale given to Append is the
      // finished size.
      m.Add(n * 0.5f, n, Rgba(1.0f));
    }
  }
  const auto normal = [&](int i) { return m.normals[static_cast<std::size_t>(i)]; };
  for (int stack = 0; stack < Stacks; ++stack) {
    for (int slice = 0; slice < Slices; ++slice) {
      // Corner a is on this ring and b is below it on the next: stack 1, slice 2 gives a = 15 and
      // b = 28.
      const int a = stack * (Slices + 1) + slice;
      const int b = a + Slices + 1;
      // Quads at the poles collapse to one triangle; the degenerate half is left out.
      if (stack != 0) m.Triangle(a, a + 1, b, normal(a) + normal(b));
      if (stack != Stacks - 1) m.Triangle(a + 1, b + 1, b, normal(a + 1) + normal(b));
    }
  }
  return m.Build("Sphere", false);
}

namespace {

std::vector<std::uint8_t> Pixels(int width, int height) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4));
}

void Put(std::vector<std::uint8_t>& pixels, int width, int x, int y, const Rgba& c) {
  // Rows are stored one after another at four bytes a pixel: x = 3, y = 1 in a 96-wide image
  // starts at byte 396. Colour components must lie in 0 to 1, since a larger one would not fit its
  // byte.
  const std::size_t at = static_cast<std::size_t>((y * width + x) * 4);
  for (int k = 0; k < 4; ++k)
    pixels[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
}

}  // namespace

std::shared_ptr<Engine::Mesh> StageArt::Obstacle(UnitColor color) {
  const std::string name = "Obstacle" + UnitColorExtension::Name(color);
  // The near version's 204 triangles are 12 for the box and 96 for each emblem, 32 on its face and
  // 64 on its walls.
  auto obstacle = Block(color, Emblem(color), name);
  // Most obstacles in view are far away, where the emblem's walls are under a pixel wide and a
  // 12-cornered circle looks as round: the green block in 36 triangles instead of 204.
  obstacle->SetFarVersion(Block(color, Raised(EmblemOutline(color, 12), false), name + "Far"), FarObstaclePixels);
  return obstacle;
}

std::shared_ptr<Engine::Mesh> StageArt::Storey() {
  return Engine::MeshFactory::Box(Vec3(10.0f, 12.0f, 10.0f), Vec3(0.0f, 6.0f, 0.0f));
}

std::shared_ptr<Engine::Mesh> StageArt::RoofCap() {
  MeshData m;
  const auto box = Engine::MeshFactory::Box(Vec3(1.0f));
  // The slab is 0.8 thick and centred at 12.4, so it rests at 12.0, the height of one Storey, and
  // overhangs its 10-unit width by 0.3 a side. The small box, 2.0 high at 13.8, starts at the
  // slab's top, 12.8. Changing Storey's size means moving both.
  m.Append(*box, Vec3(10.6f, 0.8f, 10.6f), false, Vec3(0, 12.4f, 0), Rgba(1.0f));
  m.Append(*box, Vec3(2.4f, 2.0f, 2.4f), false, Vec3(2.0f, 13.8f, -1.5f), Rgba(1.0f));
  return m.Build("RoofCap", false);
}

std::shared_ptr<Engine::Mesh> StageArt::Cloud(int kind) {
  struct Puff {
    Vec3 at;
    Vec3 size;
  };
  static const std::vector<Puff> three = {
      {{0, 0, 0}, {16, 4.5f, 10}}, {{7, 1.2f, 2}, {9, 4, 7}}, {{-6.5f, 0.6f, -1}, {10, 3.5f, 7}}};
  static const std::vector<Puff> four = {{{0, 0, 0}, {11, 4, 8}},
                                         {{6, 0.8f, -2}, {8, 3.5f, 6}},
                                         {{-5, 1.5f, 1.5f}, {8, 5, 7}},
                                         {{1, 2.2f, 0.5f}, {6, 3, 5}}};
  MeshData m;
  const auto sphere = Sphere();
  // Any kind other than 0 gives the four-puff cloud. The puffs overlap and are joined into one
  // mesh.
  for (const Puff& p : kind == 0 ? three : four) m.Append(*sphere, p.size, false, p.at, Rgba(1.0f));
  return m.Build(kind == 0 ? "CloudA" : "CloudB", false);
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
    // Integer division finds the square and the parity of the sum its colour: x = 9, y = 0 lies in
    // square 1, 0 and is black. Both square counts are even, so the pattern continues unbroken
    // when the texture repeats.
    for (int x = 0; x < width; ++x) Put(pixels, width, x, y, ((x / Square + y / Square) % 2 == 0) ? white : black);
  }
  return Engine::Texture::Create(width, height, std::move(pixels), "GoalChecker");
}

std::shared_ptr<Engine::Texture> StageArt::GoalTiles() {
  constexpr int Size = 32;
  constexpr int Joint = 2;  // pixels of the joint on each tile's low edges
  auto pixels = Pixels(Size, Size);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const bool joint = x < Joint || y < Joint;
      // Four slabs a tile, each a shade apart, so the platform does not read as one flat sheet.
      const float slab = 0.94f + 0.03f * static_cast<float>(((x * 2 / Size) + 2 * (y * 2 / Size)) % 3);
      const float shade = joint ? 0.8f : slab;
      Put(pixels, Size, x, y, Rgba(shade, shade, shade, 1.0f));
    }
  }
  return Engine::Texture::Create(Size, Size, std::move(pixels), "GoalTiles");
}

std::shared_ptr<Engine::Texture> StageArt::Windows() {
  return Engine::TextureFactory::Windows(4, 3, Math::FromBytes(150, 160, 178), Math::FromBytes(58, 74, 102));
}

}  // namespace App::GameScene::Entities
