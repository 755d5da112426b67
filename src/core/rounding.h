// Rounding of reals to integers: the nearest integer, halves to the even
// neighbour. One helper for every place that rounds (pixels, colours, arrow
// sizes, mean classes), so that they agree; the library's and Qt's own
// rounding take halves away from zero.
#pragma once

#include <cmath>
#include <cstdint>

namespace vexal {

// Nearest integer, ties to even. NaN gives 0; values beyond the 32-bit range
// are clamped to it (a pixel far outside the window stays far outside).
inline std::int32_t RoundHalfEven(double x) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  const double f = std::floor(x);
  const double diff = x - f;
  double r = f;
  if (diff > 0.5) {
    r = f + 1;
  } else if (diff == 0.5) {
    // f even: stay; f odd: go up.
    r = (std::fmod(f, 2.0) == 0.0) ? f : f + 1;
  }
  return static_cast<std::int32_t>(r);
}

}  // namespace vexal
