// The bowed curve of a lane change: from one position to another through a control point
// set beside the midpoint, so that two runners swapping lanes pass each other instead of
// colliding. Depends on math/ only.
#pragma once

#include "math/vec.h"

namespace Pavobase {

// A quadratic Bezier curve (three points) traced by repeated linear interpolation; the
// historical name stays for its users.
class CatmullRom {
 public:
  // A curve from p0 to p1 whose control point lies beside the midpoint by
  // cross(unit direction of travel, normal): with normal up, a move to +x bows toward +z.
  // A move of length 0.00001 or less does not bow.
  CatmullRom(Vec3 p0, Vec3 p1, Vec3 normal);

  // The point at Ratio: P0 at 0, P2 at 1; Ratio is not clamped, so values outside extrapolate.
  Vec3 Current() const;

  float Ratio = 0.0f;
  Vec3 P0;  // start
  Vec3 P1;  // control point, not on the curve
  Vec3 P2;  // end
};

}  // namespace Pavobase
