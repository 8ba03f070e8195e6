#include "engine/core/interned_string.h"

#include <string>

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Equal texts share one copy, whatever buffer they were read from; different texts, even a
// prefix of another, get their own.
TEST(InternedStringTest, EqualTextsShareOneCopyAndOthersDoNot) {
  std::string buffer = "Prefabs/Obstacles/Red";
  const std::string& first = InternedString(buffer);
  buffer[0] = 'X';  // the copy does not follow the buffer it came from
  EXPECT_EQ(first, "Prefabs/Obstacles/Red");
  EXPECT_EQ(&InternedString("Prefabs/Obstacles/Red"), &first);
  EXPECT_EQ(&InternedString(std::string("Prefabs/Obstacles/") + "Red"), &first);
  const std::string& prefix = InternedString("Prefabs/Obstacles");
  EXPECT_NE(&prefix, &first);
  EXPECT_EQ(prefix, "Prefabs/Obstacles");
  EXPECT_EQ(InternedString(""), "");
}

}  // namespace
}  // namespace Engine
