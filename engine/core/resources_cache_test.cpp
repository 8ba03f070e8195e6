// The resource cache loads each path once per type and hands back what it loaded for that
// path, however the asked path's characters are held: a recent hit remembered by where the
// path was must not answer for another path asked from the same place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/resources.h"

namespace Engine {
namespace {

TEST(ResourcesCacheTest, EachPathLoadsOnceAndAPathReusingAnotherOnesBufferGetsItsOwn) {
  Resources resources;
  int loads = 0;
  const auto load = [&](std::string path) {
    return resources.Load<std::string>(path, [&](Resources&) {
      ++loads;
      return std::make_shared<std::string>("loaded " + path);
    });
  };
  std::string asked = "Materials/Red";
  const std::shared_ptr<std::string> red = resources.Load<std::string>(asked, [&](Resources&) {
    ++loads;
    return std::make_shared<std::string>("red");
  });
  EXPECT_EQ(resources.Load<std::string>(asked, [&](Resources&) { return std::make_shared<std::string>("again"); }),
            red);
  asked.replace(asked.size() - 3, 3, "Tan");  // same characters' place, another path
  EXPECT_EQ(*resources.Load<std::string>(asked,
                                         [&](Resources&) {
                                           ++loads;
                                           return std::make_shared<std::string>("tan");
                                         }),
            "tan");
  asked = "Materials/Red";
  EXPECT_EQ(resources.Load<std::string>(asked, [&](Resources&) { return std::make_shared<std::string>("again"); }),
            red);
  EXPECT_EQ(*load("Materials/Red"), "red");  // asked from elsewhere
  EXPECT_EQ(loads, 2);
  resources.Clear();
  EXPECT_EQ(*load("Materials/Red"), "loaded Materials/Red");
  EXPECT_EQ(loads, 3);
}

}  // namespace
}  // namespace Engine
