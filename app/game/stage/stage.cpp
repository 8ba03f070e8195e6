/*
 * Turns the values of a stage template into a course with scenery. ReadFields checks the template,
 * Override may then replace some values, and Initialize builds once: the runway first, then the
 * obstacle groups, buildings and clouds, which are placed by asking the runway for a point at a
 * distance. CreateBlocks carries one Course through its helpers, so a swap drawn after one group
 * changes the lane colours of the next. Course, buildings and clouds each start a generator of
 * their own from the same seed, so draws in one do not shift the others.
 */
#include "app/game/stage/stage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/game/stage/building.h"
#include "app/game/stage/obstacle.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "math/quat.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(Stage, "Stage");

namespace {

constexpr float CourseStartGap = 15.0f;  // the course zone begins this far past the start
constexpr float CourseEndGap = 3.0f;     // and ends this far before the goal
constexpr float BuildingSide = 32.0f;
constexpr float BuildingDepth = 90.0f;
constexpr float BuildingsPastGoal = 30.0f;
constexpr float CloudHeight = 80.0f;
constexpr float CloudLead = 5.0f;

// When Read returns false the check is skipped and span is left to its default. The value is
// written before it is checked, so a refusal has to go through reader.Fail.
void ReadSpan(Engine::FieldReader& reader, std::string_view field, float& span) {
  if (!reader.Read(field, span)) return;
  if (auto problem = Stage::SpanProblem(span); !problem.empty()) reader.Fail(field, problem);
}

}  // namespace

std::uint32_t Stage::BlockAnswer::MakeIndices(std::uint32_t i00, std::uint32_t i01, std::uint32_t i10,
                                              std::uint32_t i11) {
  // MakeIndices(0, 1, 1, 2) packs to 0x02010100. Each argument must fit in a byte, or it would
  // spill into its neighbour.
  return i00 | i01 << 8 | i10 << 16 | i11 << 24;
}

std::uint32_t Stage::BlockAnswer::GetSwapIndex(int times, int index) const {
  // Swap 1, index 0 gives a shift of 16, and swap 1, index 1 gives 24. The mask keeps the shift at
  // 0, 8, 16 or 24, so it stays within the 32 bits whatever is passed.
  const int shift = (8 * index + 16 * times) & 24;
  return (SwapIndices >> shift) & 0xFFu;
}

Stage& Stage::Create(int stageNo, Engine::Node* root) {
  const std::string path = "Prefabs/Stages/Stage" + std::to_string(stageNo);
  return Engine::Templates::Instantiate<Stage>(path, root);
}

int Stage::RowsBelowLimit(int n, float d, float limit) {
  // Counted over the same additions that place the rows, so rounding can never let a row
  // reach the limit.
  int rows = 0;
  // With n = 5, d = 10 and limit = 17 the rows at 10, 13 and 16 count and 19 does not, so the
  // result is 3.
  for (float at = d; rows < n && at < limit; at += BlockSpacing) ++rows;
  return rows;
}

std::string Stage::PatternRatiosProblem(const std::vector<int>& ratios) {
  // A wider type than int, so that the sum can pass INT_MAX and be refused here; CreateBlocks adds
  // the same weights up in a plain int.
  long long sum = 0;
  for (std::size_t k = 0; k < ratios.size(); ++k) {
    if (ratios[k] < 0) return fmt::format("has a negative weight ({} at index {})", ratios[k], k);
    sum += ratios[k];
  }
  if (sum <= 0) return "has no positive weight, so no row pattern can be chosen";
  if (sum > INT_MAX) return fmt::format("adds up to more than {}", INT_MAX);
  return {};
}

std::string Stage::SeedProblem(int seed) {
  // A seed counts the generator's skipped steps, so a negative one would draw seed 0's course.
  if (seed < 0) return fmt::format("must be 0 or more (the steps the generator skips), not {}", seed);
  return {};
}

std::string Stage::SpanProblem(float span) {
  // The finite test is needed for NaN, which would pass the comparison with zero.
  if (!std::isfinite(span) || span < 0.0f) return "must be a finite distance of zero or more";
  return {};
}

void Stage::ReadFields(Engine::FieldReader& reader) {
  reader.Read("_colorConfig", _colorConfig);
  reader.RequireLinked("_runWay", _runWay, "must refer to the stage's runway");
  if (reader.Read("_seed", _seed)) {
    if (auto problem = SeedProblem(_seed); !problem.empty()) reader.Fail("_seed", problem);
  }
  reader.Read("_cloudTemplates", _cloudTemplates);
  for (std::size_t i = 0; i < _cloudTemplates.size(); ++i) {
    if (!_cloudTemplates[i].IsSet()) reader.Fail("_cloudTemplates", fmt::format("element {} is not set", i));
  }
  ReadSpan(reader, "_spanForSwap1Block", _spanForSwap1Block);
  ReadSpan(reader, "_spanForSwap2Blocks", _spanForSwap2Blocks);
  reader.Require("_patternRatios", _patternRatios);
  if (auto problem = PatternRatiosProblem(_patternRatios); !problem.empty()) reader.Fail("_patternRatios", problem);
}

void Stage::Override(const Overrides& overrides) {
  const auto fail = [this](std::string_view field, const std::string& problem) {
    throw std::invalid_argument(fmt::format("Stage '{}': field '{}' {}", Owner().Name(), field, problem));
  };
  // The values are read only while Initialize builds, so a later change would leave the getters
  // disagreeing with the course that stands.
  if (!Engine::Expect(!_initialized, "Stage::Override",
                      "stage '" + Owner().Name() + "': overrides must come before Initialize")) {
    return;
  }
  if (overrides.Seed) {
    if (auto problem = SeedProblem(*overrides.Seed); !problem.empty()) fail("_seed", problem);
  }
  if (overrides.PatternRatios) {
    if (auto problem = PatternRatiosProblem(*overrides.PatternRatios); !problem.empty())
      fail("_patternRatios", problem);
  }
  if (overrides.SpanForSwap1Block) {
    if (auto problem = SpanProblem(*overrides.SpanForSwap1Block); !problem.empty()) fail("_spanForSwap1Block", problem);
  }
  if (overrides.SpanForSwap2Blocks) {
    if (auto problem = SpanProblem(*overrides.SpanForSwap2Blocks); !problem.empty())
      fail("_spanForSwap2Blocks", problem);
  }
  // Checked as a whole first, so a refused override changes nothing.
  if (overrides.Seed) _seed = *overrides.Seed;
  if (overrides.PatternRatios) _patternRatios = *overrides.PatternRatios;
  if (overrides.SpanForSwap1Block) _spanForSwap1Block = *overrides.SpanForSwap1Block;
  if (overrides.SpanForSwap2Blocks) _spanForSwap2Blocks = *overrides.SpanForSwap2Blocks;
}

void Stage::Initialize() {
  if (_initialized) {
    Engine::Log::Warningf("Stage '{}' is already initialised; the course is built once", Owner().Name());
    return;
  }
  // Set before the building starts, so a step that throws cannot be followed by a second run that
  // stands obstacles twice.
  _initialized = true;
  // The runway goes first because the steps below read its length and points.
  _runWay->Create();
  _answer = CreateBlocks();
  CreateBuildings();
  CreateClouds();
}

void Stage::Start() { SetupColor(); }

void Stage::SetupColor() {
  // Without a colour config the render settings and the light stay as they are.
  if (!_colorConfig) return;
  Engine::RenderSettings& settings = Engine::RenderSystem::Settings();
  settings.SkyBox = _colorConfig->SkyBox;
  settings.FogColor = _colorConfig->FogColor;
  if (auto* light = Engine::World::FindFirst<Engine::Light>()) light->SetColor(_colorConfig->LightColor);
}

// Draws groups until the course zone is full. The order of the draws is part of the result: an
// added, removed or moved draw changes every course from that point on for the same seed.
std::vector<Stage::BlockAnswer> Stage::CreateBlocks() {
  Course course;
  course.random.Skip(_seed);
  float d = _runWay->StartDistance() + CourseStartGap;
  const float limit = _runWay->Length() - CourseEndGap;
  int denom = 0;
  for (int w : _patternRatios) denom += w;
  // The swap drawn after a group belongs to the next one, so it waits here for a turn of the loop.
  // The first record therefore has no swap, and a swap drawn after the last group is dropped.
  BlockAnswer pending;
  std::vector<BlockAnswer> records;
  while (d < limit) {
    const int n = RowsBelowLimit(course.random.Range(3, 8), d, limit);
    d = LocateBlocks(course, n, d, denom);
    // Taken before the swap span is added, so EndDistance marks where the group ends and not where
    // the next begins.
    records.push_back({pending.NumSwap, pending.SwapIndices, d});
    const int e = course.random.GetNext(10);
    if (e == 0) {
      pending = {};
    } else if (e <= 6) {
      // The 0.0f is only a filler: the record above takes the swap fields from pending and its
      // distance from d.
      pending = {1, SwapOne(course), 0.0f};
      d += _spanForSwap1Block;
    } else {
      pending = {2, SwapTwo(course), 0.0f};
      d += _spanForSwap2Blocks;
    }
  }
  return records;
}

float Stage::LocateBlocks(Course& course, int n, float d, int denom) {
  // Weighted choice: r starts between 1 and denom and each weight is taken off until it drops
  // below 1. With weights 2, 1, 3 and r = 3 it goes to 1, then 0, so k = 1. A weight of zero is
  // never picked, since it cannot lower r.
  int r = course.random.GetNext(denom - 1) + 1;
  std::size_t k = 0;
  for (; k < _patternRatios.size(); ++k) {
    r -= _patternRatios[k];
    if (r < 1) break;
  }
  switch (k) {
    case 0:
      return LocateBlock1Column(course, n, d);
    case 1:
      return LocateBlocks2Columns(course, n, d);
    // Entries from the third on all fill every lane, so extra weights only add to that pattern's
    // share.
    default:
      return LocateBlocksFill(course, n, d);
  }
}

float Stage::LocateBlock1Column(Course& course, int n, float d) {
  const int column = course.random.GetNext(LaneCount - 1);
  std::array<bool, LaneCount> used{};
  used[static_cast<std::size_t>(column)] = true;
  return LocateRows(course, n, d, used);
}

float Stage::LocateBlocks2Columns(Course& course, int n, float d) {
  const int free = course.random.GetNext(LaneCount - 1);
  std::array<bool, LaneCount> used{true, true, true};
  used[static_cast<std::size_t>(free)] = false;
  return LocateRows(course, n, d, used);
}

float Stage::LocateBlocksFill(Course& course, int n, float d) { return LocateRows(course, n, d, {true, true, true}); }

// Returns the distance one spacing past the last row: two rows from 15 stand at 15 and 18, and the
// result is 21.
float Stage::LocateRows(const Course& course, int n, float d, const std::array<bool, LaneCount>& used) {
  for (int row = 0; row < n; ++row) {
    const PositionInfo info = _runWay->GetPointAt(d);
    const Quat rotation = Math::LookRotation(info.Forward, info.Normal);
    for (int lane = 0; lane < LaneCount; ++lane) {
      if (!used[static_cast<std::size_t>(lane)]) continue;
      const UnitColor color = course.colors[static_cast<std::size_t>(lane)];
      // Lane 0 lies one pitch along the rotated x axis, lane 1 on the centre line and lane 2 one
      // pitch the other way.
      const Vec3 position = info.Position + rotation * Vec3(RunWay::Pitch - RunWay::Pitch * lane, 0.0f, 0.0f);
      Obstacle::Create(color, position, rotation);
      _placements.push_back({d, lane, color, position});
    }
    d += BlockSpacing;
  }
  return d;
}

// Only neighbouring lanes are swapped: an outer lane always pairs with the centre, and the centre
// with either side. A pair of 2 and 1 packs to 0x0102, with the bytes of the second swap left
// zero.
std::uint32_t Stage::SwapOne(Course& course) {
  const int a = course.random.Range(0, 2);
  int b = 1;
  if (a == 1) b = course.random.GetNext(1) == 0 ? 0 : 2;
  SwapColors(course, a, b);
  return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8;
}

// Both orders move every colour to another lane. Green, Yellow, Red becomes Yellow, Red, Green by
// the first branch and Red, Green, Yellow by the second. The packed pairs must follow the order of
// the SwapColors calls, because the second swap acts on the result of the first.
std::uint32_t Stage::SwapTwo(Course& course) {
  if (course.random.GetNext(1) != 0) {
    SwapColors(course, 0, 1);
    SwapColors(course, 1, 2);
    return BlockAnswer::MakeIndices(0, 1, 1, 2);
  }
  SwapColors(course, 1, 2);
  SwapColors(course, 0, 1);
  return BlockAnswer::MakeIndices(1, 2, 0, 1);
}

void Stage::SwapColors(Course& course, int a, int b) {
  std::swap(course.colors[static_cast<std::size_t>(a)], course.colors[static_cast<std::size_t>(b)]);
}

void Stage::CreateBuildings() {
  // An unmeasured runway has no track to line.
  if (!_runWay->IsMeasured()) return;
  Pavobase::XorShift random;
  random.Skip(_seed);
  const float end = _runWay->Length() + BuildingsPastGoal;
  const Vec3 down(0.0f, BuildingDepth, 0.0f);
  // The gap to the next pair is drawn after both floor counts of this one, since the loop's step
  // runs after its body.
  for (float d = 0.0f; d < end; d += static_cast<float>(random.Range(20, 40))) {
    const PositionInfo info = _runWay->GetPointAt(d);
    // The cross product is at right angles to the track and its normal, so the towers keep their
    // 32 units of distance through bends.
    const Vec3 side = Math::Normalize(Math::Cross(info.Forward, info.Normal)) * BuildingSide;
    // Each side's floors are drawn in a statement of their own, which fixes the order of the
    // draws.
    const int leftFloors = random.Range(7, 9);
    _buildings.emplace_back(&Building::Create(leftFloors, &GetNode(), info.Position + side - down, info.Forward));
    const int rightFloors = random.Range(7, 9);
    _buildings.emplace_back(&Building::Create(rightFloors, &GetNode(), info.Position - side - down, info.Forward));
  }
}

void Stage::CreateClouds() {
  if (_cloudTemplates.empty()) return;
  Pavobase::XorShift random;
  random.Skip(_seed);
  for (float d = 0.0f; d < _runWay->Length(); d += static_cast<float>(random.Range(10, 20))) {
    const PositionInfo info = _runWay->GetPointAt(d);
    // The runway's own height is ignored, so clouds stay near height 80 over hills and dips; only
    // the lead along a sloping forward shifts them slightly.
    const Vec3 position = Vec3(info.Position.x, CloudHeight, info.Position.z) + CloudLead * info.Forward;
    // The draw picks one of two; a stage listing a single cloud uses it for both.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(random.GetNext(1)), _cloudTemplates.size() - 1);
    Engine::SceneObject& cloud = Engine::Templates::Instantiate(_cloudTemplates[index], &GetNode());
    cloud.GetNode().SetPosition(position);
    _clouds.emplace_back(&cloud);
  }
}

}  // namespace App::GameScene::Entities
