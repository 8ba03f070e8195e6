/*
 * Checks the mesh's consistency report, revision, bounds and normals, then the shapes the mesh
 * factory builds. The mesh tests mostly start from one good triangle and change a single thing, so
 * a failure points at that change. The factory tests share a helper that compares each triangle's
 * winding with the stored normals.
 */
#include "engine/geometry/mesh.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_factory.h"

namespace Engine {
namespace {

// Lies flat in the ground plane. The edges from corner 0 are (0,0,1) and (1,0,0), whose cross
// product is (0,1,0), so the front faces up.
std::shared_ptr<Mesh> Triangle() {
  auto mesh = std::make_shared<Mesh>("tri");
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2});
  return mesh;
}

TEST(MeshTest, ProblemNamesTheMeshAndWhatDisagrees) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*spoil)(Mesh&);
    const char* fragment;  // empty: no problem
  };
  const Case cases[] = {
      {"consistent", [](Mesh&) {}, ""},
      {"normals short",
       [](Mesh& m) {
         m.SetNormals({{0, 1, 0}});
       },
       "1 normals for 3 vertices"},
      {"uv long", [](Mesh& m) { m.SetUv(std::vector<Vec2>(4)); }, "4 texture coordinates for 3 vertices"},
      {"colours short", [](Mesh& m) { m.SetColors(std::vector<Rgba>(2)); }, "2 colours for 3 vertices"},
      {"index past the end",
       [](Mesh& m) {
         m.SetTriangles({0, 1, 3});
       },
       "index 3 at position 2 is outside 0..2"},
      {"negative index",
       [](Mesh& m) {
         m.SetTriangles({-1, 1, 2});
       },
       "index -1 at position 0"},
      {"partial triangle",
       [](Mesh& m) {
         // The indices are in range, so the count check alone can catch this one: 4 % 3 leaves 1.
         m.SetTriangles({0, 1, 2, 0});
       },
       "4 triangle indices is not a multiple of 3"},
      {"vertices removed after triangles",
       [](Mesh& m) {
         // With one vertex left, index 0 at position 0 is still valid, so the report names the
         // next one, index 1 at position 1.
         m.SetVertices({{0, 0, 0}});
       },
       "index 1 at position 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh triangle per case keeps one case's damage out of the next.
    auto mesh = Triangle();
    c.spoil(*mesh);
    if (std::string(c.fragment).empty()) {
      EXPECT_EQ(mesh->Problem(), "");
    } else {
      EXPECT_NE(mesh->Problem().find(c.fragment), std::string::npos) << mesh->Problem();
      EXPECT_NE(mesh->Problem().find("\"tri\""), std::string::npos) << mesh->Problem();
    }
  }
}

// Problem caches its answer by revision. Asking once while the mesh is bad fills that cache, so
// the second answer proves that SetTriangles made it stale.
TEST(MeshTest, ProblemIsReevaluatedAfterAFix) {
  auto mesh = Triangle();
  mesh->SetTriangles({0, 1, 5});
  ASSERT_NE(mesh->Problem(), "");
  mesh->SetTriangles({0, 1, 2});
  EXPECT_EQ(mesh->Problem(), "");
}

TEST(MeshTest, EveryChangeRaisesTheRevisionAndVerticesSetTheBounds) {
  Mesh mesh;
  auto revision = mesh.Revision();
  // The smallest and largest values are spread over both vertices, so the bounds must be worked
  // out per axis and cannot be a copy of either vertex.
  mesh.SetVertices({{-1, 2, 3}, {4, -5, 0}});
  EXPECT_GT(mesh.Revision(), revision);
  EXPECT_EQ(mesh.GetBounds().Min, Vec3(-1, -5, 0));
  EXPECT_EQ(mesh.GetBounds().Max, Vec3(4, 2, 3));
  // The unary plus turns each lambda into a function pointer, giving the list one element type.
  // The setters put empty arrays over empty ones, so the revision has to count calls, not
  // differences in content.
  for (auto change :
       {+[](Mesh& m) { m.SetNormals({}); }, +[](Mesh& m) { m.SetUv({}); }, +[](Mesh& m) { m.SetColors({}); },
        +[](Mesh& m) { m.SetTriangles({}); }, +[](Mesh& m) { m.Clear(); }}) {
    revision = mesh.Revision();
    change(mesh);
    EXPECT_GT(mesh.Revision(), revision);
  }
  // Clear ran last in the list, so the box of the two vertices must be gone.
  EXPECT_EQ(mesh.GetBounds().Size(), Vec3(0.0f));
  EXPECT_NE(Mesh().Id(), Mesh().Id());
}

TEST(MeshTest, RecalculatedNormalsPointOutOfClockwiseFrontFaces) {
  auto mesh = Triangle();  // clockwise seen from above
  mesh->RecalculateNormals();
  ASSERT_EQ(mesh->Normals().size(), 3u);
  for (const Vec3& n : mesh->Normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

// Every triangle of a factory mesh must face the way its vertex normals say, or the
// renderer culls it.
void ExpectWindingMatchesNormals(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& t = mesh.Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const Vec3 face = Math::Normalize(Math::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
    // Both vectors have length 1 when the stored normal does, so 0.99 allows about 8 degrees
    // between them. The first corner's normal stands for the whole triangle.
    EXPECT_GT(Math::Dot(face, n[t[i]]), 0.99f) << "triangle " << i / 3;
  }
}

TEST(MeshFactoryTest, BoxFacesOutwardWithClockwiseTriangles) {
  // Size 2, 4, 6 around (1, 0, 0) gives x from 1 - 1 to 1 + 1, y from -2 to 2 and z from -3 to 3.
  auto box = MeshFactory::Box(Vec3(2, 4, 6), Vec3(1, 0, 0));
  EXPECT_EQ(box->Problem(), "");
  // Six faces with four corners each: corners are not shared between faces, so each face can keep
  // its own flat normal. Two triangles per face make 12.
  EXPECT_EQ(box->Vertices().size(), 24u);
  EXPECT_EQ(box->TriangleCount(), 12);
  EXPECT_EQ(box->GetBounds().Min, Vec3(0, -2, -3));
  EXPECT_EQ(box->GetBounds().Max, Vec3(2, 2, 3));
  ExpectWindingMatchesNormals(*box);
  for (std::size_t i = 0; i < box->Vertices().size(); ++i) {
    // Outward: each normal points away from the centre.
    EXPECT_GT(Math::Dot(box->Vertices()[i] - Vec3(1, 0, 0), box->Normals()[i]), 0.0f);
  }
}

TEST(MeshFactoryTest, StripFollowsTheRunwayLayout) {
  struct Case {
    float end;
    int samples;
  };
  // From -20 in steps of 4: to 30 the last step is 2 long; 40 is reached exactly once.
  for (const Case c : {Case{30.0f, 14}, Case{40.0f, 16}}) {
    SCOPED_TRACE(c.end);
    auto strip = MeshFactory::Strip(4.0f, -20.0f, c.end, 4.0f);
    ASSERT_EQ(strip->Problem(), "");
    // Each sample is a left and right vertex pair, and each gap between samples is two triangles,
    // or 6 indices: 14 samples give 28 vertices and 78 indices.
    ASSERT_EQ(strip->Vertices().size(), static_cast<std::size_t>(2 * c.samples));
    EXPECT_EQ(strip->Triangles().size(), static_cast<std::size_t>(6 * (c.samples - 1)));
    EXPECT_EQ(strip->Vertices().back().z, c.end);
    EXPECT_EQ(strip->Vertices()[0], Vec3(-2, 0, -20));  // left edge first
    EXPECT_EQ(strip->Vertices()[1], Vec3(2, 0, -20));
    for (int s = 0; s < c.samples; ++s) {
      // The second texture coordinate alternates 0, 1, 0, 1 from sample to sample, also across the
      // short last step.
      EXPECT_EQ(strip->Uv()[2 * s], Vec2(0.0f, static_cast<float>(s % 2)));
      EXPECT_EQ(strip->Uv()[2 * s + 1], Vec2(1.0f, static_cast<float>(s % 2)));
    }
    ExpectWindingMatchesNormals(*strip);
  }
}

}  // namespace
}  // namespace Engine
