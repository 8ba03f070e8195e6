/*
 * Builds a fixed picture as one render list: sky, fog, light and camera first, then the meshes,
 * then the particles. Nothing is drawn here; the caller hands the list to a renderer and may draw
 * it many times. Block colours, tower heights and tower spacing come from one generator that
 * starts from the same state on every call. An extra or reordered draw therefore changes
 * everything placed after it.
 */
#include "bench/render_fixtures/demo_scene.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_factory.h"
#include "engine/render/texture_factory.h"

namespace Engine {

namespace {

// Repeatable draws without the engine's random source: the demo must look the same each run.
class Lcg {
 public:
  // Both ends are included, so Range(0, 2) gives 0, 1 or 2. hi must not be below lo: hi = lo - 1
  // would make the modulus zero.
  int Range(int lo, int hi) {
    // Unsigned overflow wraps, which serves as the generator's modulus of 2^64. The low bits of
    // such a state repeat after short cycles, so the result is taken from the upper 31.
    _state = _state * 6364136223846793005ull + 1442695040888963407ull;
    return lo + static_cast<int>((_state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t _state = 0x5eed;
};

glm::mat4 At(const Vec3& position) { return glm::translate(glm::mat4(1.0f), position); }

}  // namespace

RenderList DemoScene::Build(float aspect) {
  RenderList list;
  // The sky's horizon and the fog share this colour, so distant geometry fades into the sky behind
  // it.
  const Rgba horizon = Math::FromBytes(220, 234, 252);
  auto sky = Material::Create(Material::Kind::SkyGradient, Rgba(1.0f), "DemoSky");
  sky->SetSkyColors(Math::FromBytes(84, 150, 240), horizon, Math::FromBytes(196, 214, 240));
  list.Settings.SkyBox = sky;
  list.Settings.FogColor = horizon;
  list.Settings.FogStart = 25.0f;
  list.Settings.FogEnd = 210.0f;
  list.Settings.AmbientColor = Math::FromBytes(156, 160, 178);
  list.Light.Color = Math::FromBytes(255, 246, 232);
  list.Light.Intensity = 0.62f;
  list.Light.Rotation = Math::Euler(42.0f, -30.0f, 0.0f);

  list.Camera.Position = Vec3(0.0f, 5.2f, -8.5f);
  list.Camera.Rotation = Math::LookRotation(Vec3(0.0f, 0.6f, 14.0f) - list.Camera.Position);
  list.Camera.FieldOfView = 60.0f;
  list.Camera.Near = 0.3f;
  list.Camera.Far = 600.0f;
  list.Camera.Aspect = aspect;

  // Runway surface with its skirt below, as the game lays them out.
  auto surface = Material::Create(Material::Kind::Lit, Rgba(1.0f), "DemoRunWay");
  surface->SetMainTexture(TextureFactory::LaneMarkings());
  list.Meshes.push_back({MeshFactory::Strip(4.0f, -20.0f, RunWayLength, 4.0f), surface, glm::mat4(1.0f), {}});
  auto skirt = Material::Create(Material::Kind::Lit, Math::FromBytes(118, 126, 196), "DemoSideWall");
  const float skirtLength = RunWayLength + 20.0f;
  // The skirt spans the same z as the strip, from -20 to RunWayLength. Its top lies at -3.01 + 3 =
  // -0.01, just under the road, so the two faces don't coincide and flicker.
  list.Meshes.push_back({MeshFactory::Box(Vec3(3.98f, 6.0f, skirtLength)),
                         skirt,
                         At(Vec3(0.0f, -3.01f, skirtLength * 0.5f - 20.0f)),
                         {}});

  // Obstacle rows: one box mesh, a material per colour.
  const std::array<std::shared_ptr<Material>, 3> colors{
      Material::Create(Material::Kind::Lit, Math::FromBytes(248, 32, 64), "DemoRed"),
      Material::Create(Material::Kind::Lit, Math::FromBytes(255, 169, 0), "DemoYellow"),
      Material::Create(Material::Kind::Lit, Math::FromBytes(0, 176, 41), "DemoGreen"),
  };
  // Raised by half its height, so a block placed at y = 0 stands on the road.
  auto block = MeshFactory::Box(Vec3(1.3f, 1.3f, 1.3f), Vec3(0.0f, 0.65f, 0.0f));
  Lcg random;
  for (float z = 14.0f; z < RunWayLength - 10.0f; z += 12.0f) {
    for (float x : {-1.75f, 0.0f, 1.75f}) {
      list.Meshes.push_back({block, colors[static_cast<std::size_t>(random.Range(0, 2))], At(Vec3(x, 0.0f, z)), {}});
    }
  }

  // Towers: storeys 12 high from 90 below the track, 32 to each side, every 20 to 40 units.
  auto facade = Material::Create(Material::Kind::Lit, Math::FromBytes(170, 178, 196), "DemoFacade");
  facade->SetMainTexture(TextureFactory::Windows(4, 3, Math::FromBytes(236, 238, 244), Math::FromBytes(126, 150, 190)));
  auto roof = Material::Create(Material::Kind::Lit, Math::FromBytes(150, 156, 176), "DemoRoof");
  auto storey = MeshFactory::Box(Vec3(10.0f, 12.0f, 10.0f), Vec3(0.0f, 6.0f, 0.0f));
  auto cap = MeshFactory::Box(Vec3(10.8f, 1.2f, 10.8f), Vec3(0.0f, 0.6f, 0.0f));
  // The spacing is drawn after both towers' floor counts.
  for (float d = 0.0f; d < RunWayLength + 30.0f; d += static_cast<float>(random.Range(20, 40))) {
    for (float side : {-32.0f, 32.0f}) {
      const int floors = random.Range(7, 9);
      const Vec3 base(side, -90.0f, d);
      // Seven floors end at -90 + 84 = -6, nine at 18; the cap sits on that height.
      for (int f = 0; f < floors; ++f) {
        list.Meshes.push_back({storey, facade, At(base + Vec3(0.0f, 12.0f * f, 0.0f)), {}});
      }
      list.Meshes.push_back({cap, roof, At(base + Vec3(0.0f, 12.0f * floors, 0.0f)), {}});
    }
  }

  // A burst of debris over the first row, as a smash leaves it.
  for (int i = 0; i < 24; ++i) {
    // 0.2618 radians is about 15 degrees, so 24 particles close one circle.
    const float a = static_cast<float>(i) * 0.2618f;
    const float r = 0.4f + 0.05f * static_cast<float>(i % 5);
    list.Particles.push_back({Vec3(std::cos(a) * r, 1.6f + 0.08f * static_cast<float>(i % 7), 14.0f + std::sin(a) * r),
                              0.22f, Rgba(1.0f, 0.86f, 0.35f, 0.9f)});
  }
  return list;
}

}  // namespace Engine
