// Dividing values.
#include "core/dividing.h"

#include <algorithm>
#include <cmath>

#include "core/dialogs.h"
#include "core/text.h"

namespace vexal {

bool ParseDividingValues(std::string text, double maximum, double minimum, std::int32_t maxClasses,
                         std::vector<double>& thresholds) {
  thresholds.clear();
  if (!text.empty() && text[0] == '#') {
    // In 64 bits: "#-2147483648" must give no class, not wrap into billions.
    const std::int64_t k = std::min(StrToIntOrZero(text.substr(1)), maxClasses);
    std::string generated;
    // With #5 over 0 to 10 the text becomes 0, 2.5, 5 and 7.5: k - 1 values from the minimum up,
    // the maximum left out. For k below 2 the loop never runs, so the zero divisor k - 1 = 0 is
    // not reached.
    for (std::int64_t j = 0; j <= k - 2; ++j)
      generated += RealToStr(0, 5, minimum + (maximum - minimum) * j / (k - 1)) + " ";
    text = generated;
  }
  std::size_t pos = 0;
  for (;;) {
    const std::string f = NextSignedField(text, pos);
    double x;
    // A bad field ends the reading but keeps the thresholds before it.
    if (f.empty() || !ParseReal(f, x) || !std::isfinite(x)) break;
    thresholds.push_back(x);
  }
  return !thresholds.empty();
}

}  // namespace vexal
