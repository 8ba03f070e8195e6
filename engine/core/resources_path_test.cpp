// Which resource paths stay inside the assets folder: relative ones without a ".." part.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "engine/core/resources.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

struct PathCase {
  const char* name;
  // A view keeps its length, so the case with a NUL inside arrives with all 10 characters; as a C
  // string it would end at "Prefabs" and be accepted.
  std::string_view path;
  bool inside;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class StaysInsideTest : public ::testing::TestWithParam<PathCase> {};

// The check works on the characters alone, so no folder or Resources object is needed.
TEST_P(StaysInsideTest, AcceptsOnlyRelativePathsWithoutParentParts) {
  EXPECT_EQ(Resources::StaysInside(GetParam().path), GetParam().inside) << GetParam().path;
}

using namespace std::string_view_literals;

// Only a segment that is exactly ".." is refused, so "..Hidden" and "a..b" pass as names. Segments
// are not resolved against each other: "Prefabs/.." is refused although it would lead back to the
// assets folder itself.
INSTANTIATE_TEST_SUITE_P(
    Paths, StaysInsideTest,
    ::testing::Values(PathCase{"Plain", "Prefabs/Stages/Stage1", true}, PathCase{"OneName", "Fader", true},
                      PathCase{"DotsInAName", "Prefabs/..Hidden/a..b", true},
                      PathCase{"CurrentFolderPart", "./Prefabs/./Stage1", true},
                      PathCase{"TrailingSlash", "Prefabs/", true}, PathCase{"DoubledSlash", "Prefabs//Stage1", true},
                      PathCase{"Empty", "", false}, PathCase{"Absolute", "/etc/hostname", false},
                      PathCase{"ParentFirst", "../Outside", false}, PathCase{"ParentInside", "Prefabs/../../x", false},
                      PathCase{"ParentLast", "Prefabs/..", false}, PathCase{"ParentAlone", "..", false},
                      PathCase{"NulInside", "Prefabs\0/x"sv, false}),
    Testing::CaseName{});

}  // namespace
}  // namespace Engine
