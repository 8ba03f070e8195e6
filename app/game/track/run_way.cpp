/*
 * Turns a chain of control points into a track of quadratic Bezier segments that can be sampled by
 * distance, and builds the meshes that show it. Create relies on the values ReadFields stores: it
 * measures the segments in ComputeLength first, because the surface, walls, goal line and goal
 * floor all derive from points sampled by GetPointAt. Locate turns a distance into a segment and a
 * ratio from _distances, _starts and _segments, which ComputeLength fills together and which must
 * stay in step. An empty _distances marks a track without segments, and point queries then answer
 * with the node's own pose.
 */
#include "app/game/track/run_way.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/geometry/mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"

namespace App::GameScene::Entities {

REGISTER_COMPONENT(RunWay, "RunWay");

namespace {

constexpr float SurfaceStart = -20.0f;  // the surface begins this far before distance 0
constexpr float SurfaceStep = 4.0f;
constexpr float SkirtDepth = 6.0f;
constexpr float GoalLineLength = 2.0f;
// Lifts the goal line along world y so that it does not share a plane with the surface and flicker
// against it.
const Vec3 GoalLineLift{0.0f, 0.015f, 0.0f};

// A zero-length segment (coincident points) has the same point at every parameter.
float Ratio(float d, float segmentLength) { return segmentLength > 0.0f ? d / segmentLength : 0.0f; }

// "Stage1/RunWay": how the object is named in messages.
std::string PathOf(const Engine::SceneObject& object) {
  std::string path = object.Name();
  for (const Engine::Node* n = object.GetNode().Parent(); n; n = n->Parent()) path = n->Owner().Name() + "/" + path;
  return path;
}

}  // namespace

RunWay::Bezier::Bezier(const RunWayPath& p0, const RunWayPath& p1, const RunWayPath& p2)
    : _p0(p0.Position()), _p1(p1.Position()), _n0(p0.Normal()), _n1(p1.Normal()) {
  _seg0 = _p1 - _p0;
  _seg1 = p2.Position() - _p1;
  _nseg0 = _n1 - _n0;
  _nseg1 = p2.Normal() - _n1;
}

// Interpolates twice: a and b slide along the two control edges, and the point slides from a to b.
// With control points at z = 0, 10 and 20, ratio 0.5 gives a = 5, b = 15 and the point 10. The
// vector d has the direction of the tangent but half the derivative's length. Ratios outside 0 to
// 1 continue the same curve, which Locate relies on.
PositionInfo RunWay::Bezier::GetPosition(float ratio) const {
  const Vec3 a = _p0 + _seg0 * ratio;
  const Vec3 b = _p1 + _seg1 * ratio;
  const Vec3 d = b - a;
  const Vec3 na = _n0 + _nseg0 * ratio;
  const Vec3 nb = _n1 + _nseg1 * ratio;
  return {a + d * ratio, d, na + (nb - na) * ratio};
}

const RunWay::Bezier& RunWay::SegmentAt(std::size_t k) const { return _segments[k]; }

void RunWay::ReadFields(Engine::FieldReader& reader) {
  _file = reader.File();
  reader.Read("_path", _path);
  // ComputeLength dereferences the control points without a check of its own, so nulls have to be
  // reported here.
  for (std::size_t i = 0; i < _path.size(); ++i) {
    if (!_path[i]) reader.Fail("_path", "element " + std::to_string(i) + " is null; every control point must be set");
  }
  if (reader.Read("_width", _width) && !(std::isfinite(_width) && _width > 0.0f)) {
    reader.Fail("_width", "must be a positive width");
  }
  // The negated comparison also rejects NaN, which a plain "greater than MaxLength" test would let
  // through.
  if (reader.Read("_startDistance", _startDistance) && !(std::abs(_startDistance) <= MaxLength)) {
    reader.Fail("_startDistance", fmt::format("must be a distance between -{0} and {0}", MaxLength));
  }
  if (reader.Read("_endDistance", _endDistance) && !(std::abs(_endDistance) <= MaxLength)) {
    reader.Fail("_endDistance", fmt::format("must be a distance between -{0} and {0}", MaxLength));
  }
  reader.Read("_material", _material);
  reader.Read("_sideWallMaterial", _sideWallMaterial);
  reader.Read("_goalMaterial", _goalMaterial);
}

void RunWay::Create() {
  // Cleared before the early return below, so a track with too few points reads as empty and not
  // as its former self.
  _length = 0.0f;
  _distances.clear();
  _starts.clear();
  _segments.clear();
  if (_path.size() < 3) {
    Engine::Log::Warningf("RunWay '{}' has {} control point(s) in _path; a track needs at least 3, so it stays empty",
                          PathOf(Owner()), _path.size());
    return;
  }
  if (_path.size() % 2 == 0) {
    Engine::Log::Warningf(
        "RunWay '{}' in {} has {} control points in _path; segments take them in odd-sized chains (3, 5, 7, ...), so "
        "the last one is not used",
        PathOf(Owner()), _file, _path.size());
  }
  ComputeLength();
  // Written as a negation so that a NaN length is refused too; the surface loop needs a finite
  // length to end.
  if (!(_length <= MaxLength)) {
    const float length = _length;
    // Emptied before the throw, so later point queries take the node fallback.
    _length = 0.0f;
    _distances.clear();
    _segments.clear();
    throw Engine::AssetError(
        fmt::format("{}: object '{}': component RunWay: field '_path' makes a track {}; at most {} units are allowed",
                    _file, PathOf(Owner()),
                    std::isfinite(length) ? fmt::format("{} units long", length) : "of no finite length", MaxLength));
  }
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<int> tris;
  CreateVertices(vertices, normals, tris);
  // Normals and triangles are moved away here, but the vertices are only lent, because
  // CreateSideWall still needs them.
  CreateRunWay(vertices, std::move(normals), std::move(tris));
  CreateSideWall(vertices);
  CreateGoalLine();
  CreateGoalFloor();
}

void RunWay::ComputeLength() {
  std::vector<float> distances;
  std::vector<float> starts{0.0f};
  std::vector<Bezier> segments;
  float total = 0.0f;
  // Neighbouring segments share a control point: five points give (0, 1, 2) and (2, 3, 4). With
  // six, the loop stops before i = 4 and the last point stays unused.
  for (std::size_t i = 0; i + 2 < _path.size(); i += 2) {
    const Bezier& bezier = segments.emplace_back(*_path[i], *_path[i + 1], *_path[i + 2]);
    Vec3 prev = bezier.GetPosition(0.0f).Position;
    float sum = 0.0f;
    float t = 0.0f;
    // Single-precision steps: exactly 20 chords, the last sample at t = 1.0000001.
    do {
      t += Step;
      const Vec3 cur = bezier.GetPosition(t).Position;
      sum += Math::Distance(cur, prev);
      prev = cur;
    } while (t < 1.0f);
    distances.push_back(sum);
    total += sum;
    starts.push_back(total);
  }
  _distances = std::move(distances);
  _starts = std::move(starts);
  _segments = std::move(segments);
  _length = total;
}

// Needs at least one segment, since size() - 1 would wrap on an empty list. For segments of 10 and
// 30 units _starts is {0, 10, 40}: distance 25 gives segment 1 at ratio 0.5, and distance 46 gives
// segment 1 at ratio 1.2, past the end of the curve.
RunWay::Place RunWay::Locate(float distance) const {
  const std::size_t last = _distances.size() - 1;
  if (!(distance < _length)) {
    return {last, Ratio(distance - _length + _distances[last], _distances[last])};
  }
  // The first segment whose end is at or past the distance: a distance on a boundary stays
  // in the earlier segment. Bounded at the last one, which serves what rounding leaves past
  // the sums.
  const std::size_t k =
      std::min<std::size_t>(std::lower_bound(_starts.begin() + 1, _starts.end(), distance) - _starts.begin() - 1, last);
  // A negative distance lands in segment 0 with a negative ratio, extending the track backwards.
  // The ratio is a share of length used directly as the curve parameter, so equal distances give
  // only roughly equal spacing on a bent segment.
  return {k, Ratio(distance - _starts[k], _distances[k])};
}

PositionInfo RunWay::GetPointAt(float distance) const {
  if (_distances.empty()) {
    const Engine::Node& node = GetNode();
    return {node.Position(), node.Forward(), node.Up()};
  }
  const Place place = Locate(distance);
  return SegmentAt(place.segment).GetPosition(place.ratio);
}

void RunWay::GetStartPoint(PositionInfo& info, Vec3& forward, Vec3& left) const {
  if (_distances.empty()) {
    info = GetPointAt(0.0f);
    forward = info.Position + info.Forward;
  } else {
    // The segment the start distance lies in, and a point a short way ahead on it.
    const Place place = Locate(_startDistance);
    const Bezier& bezier = SegmentAt(place.segment);
    info = bezier.GetPosition(place.ratio);
    // Stays on the same curve even if the ratio passes 1, so no step into the next segment is
    // needed.
    forward = bezier.GetPosition(place.ratio + Step).Position;
  }
  left = Math::Normalize(Math::Cross(forward - info.Position, info.Normal));
}

// Half the track's width towards the runner's left, the same cross product order as in
// GetStartPoint. Normalizing is needed because neither input has unit length.
Vec3 RunWay::SideOf(const PositionInfo& info) const {
  return Math::Normalize(Math::Cross(info.Forward, info.Normal)) * (_width * 0.5f);
}

void RunWay::CreateVertices(std::vector<Vec3>& vertices, std::vector<Vec3>& normals, std::vector<int>& tris) const {
  vertices.clear();
  normals.clear();
  tris.clear();
  // Samples run from -20 in steps of 4, with the last one clamped to the track's end. A length of
  // 10 gives -20, -16, ..., 8, 10: nine samples, 18 vertices and 16 triangles.
  float d = SurfaceStart;
  for (int s = 0;; ++s) {
    const PositionInfo info = GetPointAt(d);
    const Vec3 side = SideOf(info);
    vertices.push_back(info.Position + side);
    vertices.push_back(info.Position - side);
    normals.push_back(info.Normal);
    normals.push_back(info.Normal);
    if (s >= 1) {
      // Sample s owns vertices 2s (left) and 2s + 1 (right). The two triangles join it to the
      // sample before, so s = 1 gives 0, 2, 1 and 2, 3, 1.
      tris.insert(tris.end(), {2 * s - 2, 2 * s, 2 * s - 1, 2 * s, 2 * s + 1, 2 * s - 1});
    }
    // Tested after the sample is stored, so the surface includes a pair exactly at _length.
    if (d >= _length) break;
    d = std::min(_length, d + SurfaceStep);
  }
}

void RunWay::CreateRunWay(const std::vector<Vec3>& vertices, std::vector<Vec3> normals, std::vector<int> triangles) {
  Owner().AddComponent<Engine::MeshRenderer>().SetSharedMaterial(_material);
  auto& filter = Owner().AddComponent<Engine::MeshFilter>();
  auto mesh = std::make_shared<Engine::Mesh>("RunWay");
  mesh->SetVertices(vertices);
  mesh->SetTriangles(std::move(triangles));
  mesh->SetNormals(std::move(normals));
  filter.SetMesh(mesh);
  mesh->SetUv(CreateUv(vertices));
  // Added last, once the filter holds the finished mesh.
  Owner().AddComponent<Engine::MeshCollider>();  // takes the filter's mesh
}

std::vector<Vec2> RunWay::CreateUv(const std::vector<Vec3>& vertices) const {
  std::vector<Vec2> uv(vertices.size());
  for (std::size_t k = 0; k < uv.size(); ++k) {
    // v alternates between 0 and 1 from sample to sample, so the texture runs forwards on one
    // strip and mirrored on the next, and a shorter last strip squeezes it.
    const float v = (k / 2) % 2 == 0 ? 0.0f : 1.0f;
    uv[k] = Vec2(k % 2 == 0 ? 0.0f : 1.0f, v);
  }
  return uv;
}

void RunWay::CreateSideWall(const std::vector<Vec3>& vertices) {
  const std::size_t n = vertices.size();
  // The edge points are copied instead of shared with the surface because the walls need sideways
  // normals.
  std::vector<Vec3> wall(2 * n);
  std::vector<Vec3> wallNormals(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    wall[2 * k] = vertices[k];
    wall[2 * k + 1] = vertices[k] - Vec3(0.0f, SkirtDepth, 0.0f);
    // Fixed world directions, not turned with the track: even surface vertices are left.
    const Vec3 normal(k % 2 == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
    wallNormals[2 * k] = normal;
    wallNormals[2 * k + 1] = normal;
  }
  std::vector<int> tris;
  const int samples = static_cast<int>(n / 2);
  tris.reserve(static_cast<std::size_t>(std::max(samples - 1, 0)) * 12);
  for (int s = 0; s + 1 < samples; ++s) {
    // Four wall vertices per sample: left top, left bottom, right top, right bottom. The next
    // sample's begin at b + 4.
    const int b = 4 * s;
    // The right wall is wound opposite to the left one, so that both face away from the track.
    tris.insert(tris.end(), {b + 4, b, b + 5, b, b + 1, b + 5, b + 2, b + 6, b + 3, b + 6, b + 7, b + 3});
  }
  Engine::SceneObject& skirt = Engine::World::Create("SideWall", &GetNode());  // identity local pose
  skirt.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(_sideWallMaterial);
  auto mesh = std::make_shared<Engine::Mesh>("SideWall");
  mesh->SetVertices(std::move(wall));
  mesh->SetNormals(std::move(wallNormals));
  mesh->SetTriangles(std::move(tris));
  skirt.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
}

void RunWay::CreateGoalLine() {
  // Spans the last stretch up to _length, independent of _endDistance. On a track shorter than the
  // line, the distance goes negative and Locate extends the first segment backwards.
  const PositionInfo a = GetPointAt(_length - GoalLineLength);
  const PositionInfo b = GetPointAt(_length);
  const Vec3 sideA = SideOf(a);
  const Vec3 sideB = SideOf(b);
  Engine::SceneObject& line = Engine::World::Create("GoalLine");
  if (Engine::Node* parent = GetNode().Parent()) line.GetNode().SetParent(parent, true);
  line.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(_goalMaterial);
  auto mesh = std::make_shared<Engine::Mesh>("GoalLine");
  mesh->SetVertices({a.Position + sideA + GoalLineLift, a.Position - sideA + GoalLineLift,
                     b.Position + sideB + GoalLineLift, b.Position - sideB + GoalLineLift});
  mesh->SetNormals({a.Normal, a.Normal, b.Normal, b.Normal});
  mesh->SetTriangles({0, 2, 1, 2, 3, 1});
  mesh->SetUv({Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)});
  line.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
}

void RunWay::CreateGoalFloor() {
  const PositionInfo b = GetPointAt(_length);
  Engine::Node& floor = Engine::Templates::Instantiate("Prefabs/Stages/GoalFloor").GetNode();
  floor.SetPosition(b.Position);
  // Dropping the y part of the direction keeps the floor level when the track ends on a slope.
  floor.LookAt(b.Position + Vec3(b.Forward.x, 0.0f, b.Forward.z), Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace App::GameScene::Entities
