// The one error type of content: a missing, malformed or inconsistent asset. The message
// names the file, and where it applies the object and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Engine
