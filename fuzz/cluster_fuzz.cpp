// Cluster files: read, write back what was read, read that again: the same
// members, and the same file when written once more.
#include "fuzz_common.h"
#include "objects/clusters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input = fuzz::PathOf("in.cls"), first = fuzz::PathOf("first.cls"),
                    second = fuzz::PathOf("second.cls");
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size - 1));

  fuzz::Session a;
  a.OptionsFrom(data[size - 1]);
  if (!vexal::ReadClusterFile(a.st, input, true)) return 0;
  fuzz::Check(!a.platform.busy && a.st.CurrentCluster != nullptr);
  vexal::skupina* read = a.st.CurrentCluster;
  fuzz::Check(vexal::WriteClusterFile(a.st, read, first, true));

  fuzz::Session b;
  b.OptionsFrom(data[size - 1]);
  fuzz::Check(vexal::ReadClusterFile(b.st, first, true));
  vexal::skupina* again = b.st.CurrentCluster;
  fuzz::Check(again->dimen == read->dimen);
  fuzz::Check(vexal::WriteClusterFile(b.st, again, second, true));
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
  return 0;
}
