// The program state.
#include "core/state.h"

#include <algorithm>
#include <filesystem>

namespace vexal {

// Builds the program state and serves the commands that work on it: adding networks, finding
// objects by title or label, and giving back unused object numbers. Each new network takes the
// next counter value, goes to the end of its list and becomes current. A NumberingScope placed
// around a command reads those lists and the log's named numbers when it ends, and lowers the
// counters accordingly.
State::State(Platform& p) : platform(p) { Randomize(); }

State::~State() = default;

net1* State::NewNetwork(int n, int dimen2) {
  return AddNetwork(MakeNetwork(n, dimen2, VertexDataKept, &LineDescriptionList));
}

net1* State::AddNetwork(std::unique_ptr<net1> net) {
  net->oznaka_tabele = NetworkCounter++;
  // The list owns the network from here on; the raw pointer taken next stays valid when the vector
  // grows, since only the unique_ptr moves.
  Networks.push_back(std::move(net));
  CurrentNetwork = Networks.back().get();
  return CurrentNetwork;
}

net1* State::NewEmptyNetwork(int n, int dimen2) {
  net1* net = NewNetwork(n, dimen2);
  ClearVertexPointers(*net);
  CreateDefaultVertices(*net, "");
  return net;
}

namespace {

// The 0 for an empty list makes "newest + 1" equal 1, the value the counters start from.
template <class T>
std::int32_t NewestNumber(const std::vector<std::unique_ptr<T>>& list) {
  // Lists are in creation order and numbers grow with it.
  return list.empty() ? 0 : list.back()->oznaka_tabele;
}

}  // namespace

NumberingScope::NumberingScope(State& st)
    : st_(st),
      counters_{st.NetworkCounter, st.PartitionCounter, st.PermutationCounter,
                st.ClusterCounter, st.HierarchyCounter, st.VectorCounter},
      outerNamed_(st.log.namedNumbers) {
  // Cleared so that the destructor sees only numbers named within this scope; the enclosing
  // scope's are merged back there.
  st.log.namedNumbers = {};
}

NumberingScope::~NumberingScope() {
  State& st = st_;
  // Kinds must stand in the same order here, in `newest`, in `counters_` and in `namedNumbers`, as
  // one index k serves them all.
  std::int32_t* counters[kObjectKindCount] = {&st.NetworkCounter,  &st.PartitionCounter,
                                              &st.PermutationCounter, &st.ClusterCounter,
                                              &st.HierarchyCounter, &st.VectorCounter};
  const std::int32_t newest[kObjectKindCount] = {
      NewestNumber(st.Networks), NewestNumber(st.Partitions), NewestNumber(st.Permutations),
      NewestNumber(st.Clusters), NewestNumber(st.Hierarchies), NewestNumber(st.Vectors)};
  std::array<std::int32_t, kObjectKindCount>& named = st.log.namedNumbers;
  for (int k = 0; k < kObjectKindCount; ++k) {
    // With a counter of 5 at the start, a command that makes 5, 6 and 7 and keeps only 5 gives
    // max(5, 5 + 1) = 6, so 8 drops to 6. The 64-bit sum cannot overflow at the largest number.
    const std::int64_t used = std::max<std::int64_t>(
        counters_[k], std::max<std::int64_t>(newest[k], named[k]) + 1);
    // The counter only comes down: a number that a disposal gave back stays so.
    if (*counters[k] > used) *counters[k] = static_cast<std::int32_t>(used);
    // Passes the names on to the enclosing scope, which would otherwise give back numbers that a
    // nested line has logged.
    named[k] = std::max(named[k], outerNamed_[k]);
  }
}

template <class T>
static T* FindByTitle(const std::vector<std::unique_ptr<T>>& list, std::string_view text) {
  // With equal titles the oldest object wins.
  for (const auto& o : list)
    if (o->vsebina == text) return o.get();
  return nullptr;
}

net1* State::FindNetworkByTitle(std::string_view t) const { return FindByTitle(Networks, t); }
clu1* State::FindPartitionByTitle(std::string_view t) const { return FindByTitle(Partitions, t); }
clu1* State::FindPermutationByTitle(std::string_view t) const {
  return FindByTitle(Permutations, t);
}
vec* State::FindVectorByTitle(std::string_view t) const { return FindByTitle(Vectors, t); }
skupina* State::FindClusterByTitle(std::string_view t) const { return FindByTitle(Clusters, t); }
hier* State::FindHierarchyByTitle(std::string_view t) const {
  return FindByTitle(Hierarchies, t);
}

int State::FindVertexByLabelInCurrentNetwork(std::string_view text) const {
  return CurrentNetwork ? FindVertexByLabel(*CurrentNetwork, text) : 0;
}

int State::CheckUndirectedOrDirected() {
  if (CurrentNetwork == nullptr || CurrentNetwork->l == NilLine) return 0;
  bool edges = false, arcs = false, loops = false;
  ForEachLine(*CurrentNetwork, [&](linesp x) {
    const lines& r = CurrentNetwork->L(x);
    if (r.loop()) loops = true;
    (r.edge() ? edges : arcs) = true;
  });
  // Loops are tested before mixing, so a network with both gets just this one warning.
  if (loops) {
    platform.ShowWarning("There are loops in the network. Remove them first.");
    return 0;
  }
  if (edges && arcs) {
    platform.ShowWarning("Network must be undirected or directed, not mixed.");
    return 0;
  }
  // At least one line was seen, so no edges means that all are arcs.
  return edges ? 1 : 2;
}

bool State::AnyObjectLoaded() const {
  return !Networks.empty() || !Partitions.empty() || !Permutations.empty() ||
         !Clusters.empty() || !Hierarchies.empty() || !Vectors.empty();
}

std::string State::InWorkingDirectory(const std::string& name) const {
  // An absolute `name` replaces the directory instead of being appended to it.
  return (std::filesystem::path(WorkingDirectory.empty() ? "." : WorkingDirectory) / name)
      .string();
}

}  // namespace vexal
