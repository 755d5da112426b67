// Dividing values: the thresholds typed for splitting a range of values into
// classes, shared by the commands that ask for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

// Reads the dividing values from an answer to InputDividingValuesText into
// `thresholds` (cleared first). "#k" asks for k classes of equal width
// between minimum and maximum (k above maxClasses counts as maxClasses;
// fewer than two classes give no threshold); otherwise the answer is a list
// of numbers, read up to the first field that is not a finite number.
// True when at least one threshold was read.
// "#k" answers above this many classes are read as this many: a mistyped
// number of classes must not build an endless report.
inline constexpr std::int32_t kMaxDividingClasses = 10000;

bool ParseDividingValues(std::string text, double maximum, double minimum, std::int32_t maxClasses,
                         std::vector<double>& thresholds);

}  // namespace vexal
