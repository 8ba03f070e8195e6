// Distances between points. Depends on math/.
#pragma once

#include "math/vec.h"

namespace Pavobase::Extensions::Vec3Extension {

// The length of a - b.
float Distance(Vec3 a, Vec3 b);

}  // namespace Pavobase::Extensions::Vec3Extension
