// Track: the runway a stage's squad runs along. Its course is a chain of control points
// (RunWayPath children) read in overlapping triples (0,1,2), (2,3,4), ... as quadratic Bezier
// segments; the runway measures them once, answers where the track is at a distance from its
// start, and builds the running surface (with its collider), the skirts below its edges, the
// goal line and the goal floor. Depends on the engine core, render and physics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game/track/irun_way.h"
#include "app/game/track/run_way_path.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace App::GameScene::Entities {

class RunWay final : public Engine::Component, public IRunWay {
 public:
  // Parameter increment of the measuring polyline (20 chords per segment).
  static constexpr float Step = 0.05f;
  static constexpr float Pitch = 1.75f;
  // The longest track built, and the farthest start distance either way: the surface is
  // sampled every few units along it, so a longer (or endless) track is refused.
  static constexpr float MaxLength = 100'000.0f;

  float LinePitch() const override { return Pitch; }
  float StartDistance() const override { return _startDistance; }
  float GoalDistance() const override { return _length; }
  float Length() const override { return _length; }
  // Past Length the last segment's quadratic is extended; before 0 the first one. An
  // unmeasured runway answers with its own object's pose.
  PositionInfo GetPointAt(float distance) const override;
  // The track at the start distance, in whichever segment it lies, and a point a short way
  // (one measuring step) ahead on that segment.
  void GetStartPoint(PositionInfo& info, Vec3& forward, Vec3& left) const override;

  // Measures the path and builds the meshes and the goal floor; with fewer than 3 control
  // points it builds nothing and logs why. AssetError if the track is longer than MaxLength
  // or has no finite length.
  void Create();
  // Fills the segment lengths and Length, and keeps the segments as the control points stand
  // now: samples follow the track as it was measured.
  void ComputeLength();

  // Measured: at least one segment.
  bool IsMeasured() const { return !_distances.empty(); }
  float Width() const { return _width; }
  // Measured length of each segment, in track order.
  const std::vector<float>& Distances() const { return _distances; }

  void ReadFields(Engine::FieldReader& reader) override;

 private:
  // One quadratic segment prepared for evaluation, from its control points' world poses when
  // the track is measured: every sample of a course then costs a few multiplications, not a
  // walk up the points' parents.
  struct Bezier {
    Bezier(const RunWayPath& p0, const RunWayPath& p1, const RunWayPath& p2);
    // 0 at the first point, 1 at the third; outside 0..1 the quadratic extrapolates.
    PositionInfo GetPosition(float ratio) const;

    Vec3 _p0, _p1, _n0, _n1, _seg0, _seg1, _nseg0, _nseg1;
  };

  // A distance as a segment and the parameter within it (past Length the last segment,
  // before 0 the first, extrapolated). Needs a measured runway.
  struct Place {
    std::size_t segment;
    float ratio;
  };
  Place Locate(float distance) const;
  const Bezier& SegmentAt(std::size_t k) const;
  // Half the width, to the runner's left of the sampled point.
  Vec3 SideOf(const PositionInfo& info) const;

  void CreateVertices(std::vector<Vec3>& vertices, std::vector<Vec3>& normals, std::vector<int>& tris) const;
  void CreateRunWay(const std::vector<Vec3>& vertices, std::vector<Vec3> normals, std::vector<int> triangles);
  std::vector<Vec2> CreateUv(const std::vector<Vec3>& vertices) const;
  void CreateSideWall(const std::vector<Vec3>& vertices);
  void CreateGoalLine();
  void CreateGoalFloor();

  std::vector<Engine::Ref<RunWayPath>> _path;
  std::string _file;  // the template, for messages
  float _width = 4.0f;
  float _startDistance = 1.0f;
  float _endDistance = 5.0f;
  std::shared_ptr<Engine::Material> _material;
  std::shared_ptr<Engine::Material> _sideWallMaterial;
  std::shared_ptr<Engine::Material> _goalMaterial;
  float _length = 0.0f;
  std::vector<float> _distances;
  // Where each segment starts along the track: running sums of _distances, so that a sample
  // finds its segment by bisection however long the track is.
  std::vector<float> _starts;
  std::vector<Bezier> _segments;  // one per entry of _distances
};

}  // namespace App::GameScene::Entities
