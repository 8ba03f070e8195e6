// Names each case of a parameterised test table after the case's `name` member, so CTest
// lists names a person can read and rerun (`ctest -R Lanes/Swap.MovesUnits/ToTheLeft`).
// A name holds only letters, digits and underscores.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace Engine::Testing {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace Engine::Testing
