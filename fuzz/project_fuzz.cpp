// Project files: read, write back what was read, read that again: as many
// objects of each kind, and the same file when written once more.
#include "files/project.h"
#include "fuzz_common.h"

namespace {

std::size_t Objects(const vexal::State& st) {
  return st.Networks.size() + st.Partitions.size() + st.Permutations.size() + st.Vectors.size() +
         st.Clusters.size() + st.Hierarchies.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input = fuzz::PathOf("in.vxp"), first = fuzz::PathOf("first.vxp"),
                    second = fuzz::PathOf("second.vxp");
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size - 1));

  fuzz::Session a;
  a.OptionsFrom(data[size - 1]);
  const bool whole = vexal::ReadProjectFile(a.st, input);
  fuzz::Check(!a.platform.busy);
  if (!whole || Objects(a.st) == 0) return 0;
  fuzz::Check(vexal::WriteProjectFile(a.st, first));

  fuzz::Session b;
  b.OptionsFrom(data[size - 1]);
  fuzz::Check(vexal::ReadProjectFile(b.st, first));
  fuzz::Check(b.st.Networks.size() == a.st.Networks.size() &&
              b.st.Partitions.size() == a.st.Partitions.size() &&
              b.st.Permutations.size() == a.st.Permutations.size() &&
              b.st.Vectors.size() == a.st.Vectors.size() &&
              b.st.Clusters.size() == a.st.Clusters.size() &&
              b.st.Hierarchies.size() == a.st.Hierarchies.size());
  fuzz::Check(vexal::WriteProjectFile(b.st, second));
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
  return 0;
}
