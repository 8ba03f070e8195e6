/*
 * Compares with min before max; NaN fails both comparisons and so comes back unchanged.
 */
#include "base/extensions/double_extension.h"

namespace Pavobase::Extensions::DoubleExtension {

double Clamp(double self, double min, double max) {
  if (self < min) return min;
  if (self > max) return max;
  return self;
}

}  // namespace Pavobase::Extensions::DoubleExtension
