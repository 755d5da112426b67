// Vector files: read, write back what was read, read that again: the same
// dimension, and the same file when written once more.
#include <cmath>

#include "fuzz_common.h"
#include "objects/vectors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input = fuzz::PathOf("in.vec"), first = fuzz::PathOf("first.vec"),
                    second = fuzz::PathOf("second.vec");
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size - 1));

  fuzz::Session a;
  a.OptionsFrom(data[size - 1]);
  if (!vexal::ReadVectorFile(a.st, input, true)) return 0;
  fuzz::Check(!a.platform.busy && a.st.CurrentVector != nullptr);
  vexal::vec* read = a.st.CurrentVector;
  fuzz::Check(read->p.size() == static_cast<std::size_t>(read->dimen) + 1);
  fuzz::Check(vexal::WriteVectorFile(a.st, read, first, 0, true));

  fuzz::Session b;
  b.OptionsFrom(data[size - 1]);
  fuzz::Check(vexal::ReadVectorFile(b.st, first, true));
  vexal::vec* again = b.st.CurrentVector;
  fuzz::Check(again->dimen == read->dimen);
  // Infinities and NaN come back as themselves.
  for (int i = 1; i <= read->dimen; ++i) {
    const double x = read->p[i], y = again->p[i];
    fuzz::Check(std::isnan(x) == std::isnan(y) && (std::isfinite(x) || std::isnan(x) || x == y));
  }
  fuzz::Check(vexal::WriteVectorFile(b.st, again, second, 0, true));
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
  return 0;
}
