/*
 * Measures the straight-line distance between two points as a vector length.
 */
#include "base/extensions/vec3_extension.h"

namespace Pavobase::Extensions::Vec3Extension {

float Distance(Vec3 a, Vec3 b) { return Math::Length(a - b); }

}  // namespace Pavobase::Extensions::Vec3Extension
