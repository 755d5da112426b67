// Project files: read, write back what was read, read that again: as many
// objects of each kind with the same names, networks with the same labels,
// and the same file when written once more.
// network_checks.h comes first: fuzz_common.h defines Check as a macro,
// which would rename the function of that name there.
#include "network_checks.h"

#include "core/dialogs.h"
#include "files/project.h"
#include "fuzz_common.h"

namespace {

std::size_t Objects(const vexal::State& st) {
  return st.Networks.size() + st.Partitions.size() + st.Permutations.size() + st.Vectors.size() +
         st.Clusters.size() + st.Hierarchies.size();
}

// The objects of a kind in both sessions have the same names.
template <class List>
void CheckSameNames(const List& a, const List& b) {
  fuzz::Check(a.size() == b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    fuzz::Check(vexal::TitleNamePart(a[i]->vsebina) == vexal::TitleNamePart(b[i]->vsebina));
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
  CheckSameNames(a.st.Networks, b.st.Networks);
  CheckSameNames(a.st.Partitions, b.st.Partitions);
  CheckSameNames(a.st.Permutations, b.st.Permutations);
  CheckSameNames(a.st.Vectors, b.st.Vectors);
  CheckSameNames(a.st.Clusters, b.st.Clusters);
  CheckSameNames(a.st.Hierarchies, b.st.Hierarchies);
  for (std::size_t i = 0; i < a.st.Networks.size(); ++i)
    fuzzcheck::CheckSameLabels(*a.st.Networks[i], *b.st.Networks[i], a.st.options.SaveUnicode);
  fuzz::Check(vexal::WriteProjectFile(b.st, second));
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
  return 0;
}
