// Stage: the course built from a stage template. The template carries a runway (its control
// points), a seed and a few tuning numbers; Initialize turns them into the runway's meshes,
// the obstacle groups with the lane swaps that solve them (Answer), and the scenery (towers
// beside the track, clouds above it); the stage applies its colours on its first frame.
// Everything is drawn from Pavobase::XorShift, so a stage comes out the same on every play.
// Depends on the track, the progress values, Pavobase random, and the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/stage/stage_color_config.h"
#include "app/game/track/run_way.h"
#include "app/game/values/unit_color.h"
#include "base/random/xor_shift.h"
#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"

namespace App::GameScene::Entities {

class Building;
class Obstacle;

class Stage final : public Engine::Component {
 public:
  // Distance along the track between consecutive obstacle rows.
  static constexpr float BlockSpacing = 3.0f;
  static constexpr int LaneCount = 3;

  // One obstacle group and the lane swaps to make before it.
  struct BlockAnswer {
    int NumSwap = 0;                // 0, 1 or 2
    std::uint32_t SwapIndices = 0;  // one lane per byte: swap 0 in bytes 0-1, swap 1 in bytes 2-3
    float EndDistance = 0.0f;       // the last row's distance plus BlockSpacing

    static std::uint32_t MakeIndices(std::uint32_t i00, std::uint32_t i01, std::uint32_t i10, std::uint32_t i11);
    // Lane index (0 or 1) of swap times (0 or 1).
    std::uint32_t GetSwapIndex(int times, int index) const;
  };

  // Where the generator stood an obstacle, in spawn order.
  struct Placement {
    float Distance = 0.0f;
    int Lane = 0;  // 0 right, 1 centre, 2 left
    UnitColor Color = UnitColor::Green;
    Vec3 Position{0.0f};
  };

  // Template values replaced after spawning and before Initialize (the course printer).
  struct Overrides {
    std::optional<int> Seed;
    std::optional<std::vector<int>> PatternRatios;
    std::optional<float> SpanForSwap1Block;
    std::optional<float> SpanForSwap2Blocks;
  };

  // Spawns "Prefabs/Stages/Stage<stageNo>" under root, keeping the template's local pose.
  static Stage& Create(int stageNo, Engine::Node* root);

  // Builds the runway, the course, the buildings and the clouds, once.
  void Initialize();
  // Replaces template values; std::invalid_argument naming the field when a value would be
  // refused in a template. After Initialize it is misuse (a release build logs it and changes
  // nothing).
  void Override(const Overrides& overrides);

  Entities::RunWay& RunWay() const { return *_runWay; }
  const std::vector<BlockAnswer>& Answer() const { return _answer; }
  const std::vector<Placement>& Placements() const { return _placements; }
  const std::vector<Engine::Ref<Building>>& Buildings() const { return _buildings; }
  const std::vector<Engine::Ref<Engine::SceneObject>>& Clouds() const { return _clouds; }
  const std::shared_ptr<const StageColorConfig>& ColorConfig() const { return _colorConfig; }
  int Seed() const { return _seed; }
  const std::vector<int>& PatternRatios() const { return _patternRatios; }
  float SpanForSwap1Block() const { return _spanForSwap1Block; }
  float SpanForSwap2Blocks() const { return _spanForSwap2Blocks; }
  bool IsInitialized() const { return _initialized; }

  // Of a group of n rows from d, the rows whose distances (d, d + 3, ...) lie below limit.
  static int RowsBelowLimit(int n, float d, float limit);
  // What is wrong with a set of pattern weights, or empty when they are usable.
  static std::string PatternRatiosProblem(const std::vector<int>& ratios);
  // What is wrong with a seed (a negative one), or empty when it is usable.
  static std::string SeedProblem(int seed);
  // What is wrong with a span, or empty when it is usable.
  static std::string SpanProblem(float span);

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;

 private:
  // The generator's state while a course is drawn.
  struct Course {
    Pavobase::XorShift random;
    std::array<UnitColor, LaneCount> colors{UnitColor::Green, UnitColor::Yellow, UnitColor::Red};
  };

  void SetupColor();
  std::vector<BlockAnswer> CreateBlocks();
  float LocateBlocks(Course& course, int n, float d, int denom);
  float LocateBlock1Column(Course& course, int n, float d);
  float LocateBlocks2Columns(Course& course, int n, float d);
  float LocateBlocksFill(Course& course, int n, float d);
  // The shared row loop: n rows from d with obstacles in the lanes used.
  float LocateRows(const Course& course, int n, float d, const std::array<bool, LaneCount>& used);
  std::uint32_t SwapOne(Course& course);
  std::uint32_t SwapTwo(Course& course);
  static void SwapColors(Course& course, int a, int b);
  void CreateBuildings();
  void CreateClouds();

  std::shared_ptr<const StageColorConfig> _colorConfig;
  Engine::Ref<Entities::RunWay> _runWay;
  int _seed = 0;
  std::vector<Engine::TemplateRef> _cloudTemplates;
  float _spanForSwap1Block = 20.0f;
  float _spanForSwap2Blocks = 40.0f;
  std::vector<int> _patternRatios;
  std::vector<BlockAnswer> _answer;
  std::vector<Placement> _placements;
  std::vector<Engine::Ref<Building>> _buildings;
  std::vector<Engine::Ref<Engine::SceneObject>> _clouds;
  bool _initialized = false;
};

}  // namespace App::GameScene::Entities
