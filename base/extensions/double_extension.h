// Clamping of doubles. Depends on nothing.
#pragma once

namespace Pavobase::Extensions::DoubleExtension {

// min if self < min, else max if self > max, else self; so with min > max, values below
// min give min and all others max. NaN passes through.
double Clamp(double self, double min, double max);

}  // namespace Pavobase::Extensions::DoubleExtension
