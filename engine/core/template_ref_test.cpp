/*
 * Checks that references made from equal text share one stored string, and that an empty path
 * counts as no reference.
 */
#include "engine/core/template_ref.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(TemplateRefTest, ReferencesToOnePathShareOneString) {
  std::string first = "Prefabs/Effects/Garbage";
  const TemplateRef a(first);
  first.assign("Prefabs/Other");  // the reference keeps no view of the caller's text
  // Built in a separate string, so equal addresses below can come only from interning.
  const TemplateRef b(std::string("Prefabs/Effects/") + "Garbage");
  EXPECT_EQ(a.Path(), "Prefabs/Effects/Garbage");
  EXPECT_EQ(&a.Path(), &b.Path());
  EXPECT_NE(&a.Path(), &TemplateRef("Prefabs/Other").Path());
}

TEST(TemplateRefTest, AnEmptyPathIsUnset) {
  EXPECT_FALSE(TemplateRef().IsSet());
  EXPECT_FALSE(TemplateRef("").IsSet());
  // An unset reference still returns a valid empty string.
  EXPECT_EQ(TemplateRef().Path(), "");
  EXPECT_TRUE(TemplateRef("Prefabs/Leaf").IsSet());
}

}  // namespace
}  // namespace Engine
