/*
 * The constructor sets the control point; each read then interpolates twice between the three
 * points at the current Ratio.
 */
#include "base/extensions/catmull_rom.h"

namespace Pavobase {

CatmullRom::CatmullRom(Vec3 p0, Vec3 p1, Vec3 normal) : P0(p0), P2(p1) {
  const Vec3 d = p1 - p0;
  P1 = p0 + d * 0.5f + Math::Cross(Math::Normalize(d), normal);
}

Vec3 CatmullRom::Current() const {
  const Vec3 a = Math::Lerp(P0, P1, Ratio);
  const Vec3 b = Math::Lerp(P1, P2, Ratio);
  return Math::Lerp(a, b, Ratio);
}

}  // namespace Pavobase
