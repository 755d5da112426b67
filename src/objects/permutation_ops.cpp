// Operations that create, derive and compose permutations and the partitions made from them.
#include "objects/permutation_ops.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "core/arrays.h"
#include "core/dialogs.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"

namespace vexal {

namespace {

std::string Num(const clu1& c) { return std::to_string(c.oznaka_tabele); }
std::string Dim(const clu1& c) { return " (" + std::to_string(c.dimen) + ")"; }

// Hands `ok` back so that a caller can test, warn and leave in one statement; nothing is shown
// when the condition holds.
bool Need(State& st, bool ok, const char* message) {
  if (!ok) ShowWarning(st, message);
  return ok;
}

// Rejects null, an object of no values, and one whose array is shorter than its dimension. Callers
// rely on this when they index p[1..dimen] without further bounds checks.
bool Present(const clu1* c) { return c != nullptr && ValueCount(*c) > 0 && ValueCount(*c) == c->dimen; }

// Titles the object and logs "<letter> <new> <what> (<n>)".
clu1* Done(State& st, clu1* c, bool partition, const std::string& title, const std::string& logText) {
  // Callers pass both texts without the dimension, which is added here and by SetObjectTitle.
  // Reordering C2 by P3 into the new C7 with 10 values logs "C 7 REORPART 2 3 (10)".
  SetObjectTitle(*c, title);
  LogLine(st, std::string(partition ? "C " : "P ") + Num(*c) + " " + logText + Dim(*c));
  return c;
}

bool DimensionOk(State& st, int n) {
  return Need(st, n >= 1, "Dimension of permutation must be at least 1!");
}

// X*Y into a new object of X's dimension.
clu1* Compose(State& st, const clu1& x, const clu1& y, bool partition, const std::string& title,
              const std::string& logText) {
  // Result[i] is y[x[i]], so x supplies positions in y and the two dimensions may differ. With x =
  // (2,3,1) and y = (5,6,7) the result is (6,7,5).
  const int n = x.dimen, m = y.dimen;
  clu1* c = TryNewPartition(st, n, partition);
  if (c == nullptr) return nullptr;
  for (int i = 1; i <= n; ++i) {
    const std::int32_t k = x.p[i];
    // The range test keeps the index inside y. A value of x that is zero, negative, missing or
    // above m gives a missing class: with m = 2, the 3 in x = (2,3,1) has nothing to point at.
    c->p[i] = k >= 1 && k <= m ? y.p[k] : MissingClass;
  }
  return Done(st, c, partition, title, logText);
}

}  // namespace

bool ProperPermutation(State& st, const clu1& p) {
  const std::string problem = PermutationProblem(p);
  if (problem.empty()) return true;
  std::string text = "P";
  text.append(Num(p)).append(" is not a permutation of 1..").append(std::to_string(p.dimen));
  ShowWarning(st, text.append(": ").append(problem).append("!"));
  return false;
}

// Weaker than ProperPermutation: values outside 1..n pass as long as none repeats. For n = 3,
// (7,0,2) is accepted, while (0,1,0) is refused for holding 0 at positions 1 and 3.
bool NoValueTwice(State& st, const clu1& p) {
  const int n = ValueCount(p);
  std::vector<std::int32_t> seenAt(static_cast<std::size_t>(n) + 1, 0);
  std::unordered_map<std::int32_t, std::int32_t> others;
  for (int i = 1; i <= n; ++i) {
    const std::int32_t v = p.p[i];
    // Values in 1..n use the array; the rest, which may be negative or huge, go to the map so that
    // they neither index nor size the array. Both start a value at 0, which can mean "not seen
    // yet" because positions begin at 1.
    std::int32_t& at = v >= 1 && v <= n ? seenAt[static_cast<std::size_t>(v)] : others[v];
    if (at != 0) {
      ShowWarning(st, "P" + Num(p) + " holds " + std::to_string(v) + " twice (positions " + std::to_string(at) +
                          " and " + std::to_string(i) + ")!");
      return false;
    }
    at = i;
  }
  return true;
}

clu1* CreateRandomPermutation(State& st, int n) {
  if (!DimensionOk(st, n)) return nullptr;
  clu1* c = TryNewPartition(st, n, false);
  if (c == nullptr) return nullptr;
  // Reached only once the dimension is accepted and the object exists, so a refused request does
  // not get as far as the generator.
  st.Randomize();
  FillRandomPermutation(st.random, c->p, n);
  return Done(st, c, false, "Random permutation", "RNDP ");
}

clu1* CreateRandomTwoModePermutation(State& st, int n, int m) {
  if (!DimensionOk(st, n)) return nullptr;
  // Together with the next check this keeps both m and n - m within 0..n. The limits themselves
  // are allowed: m = 0 or m = n leaves one mode empty.
  if (!Need(st, m <= n, "Number of vertices in subset cannot be larger than total number of vertices!"))
    return nullptr;
  if (!Need(st, m >= 0, "Number of vertices in the first subset cannot be negative!")) return nullptr;
  clu1* c = TryNewPartition(st, n, false);
  if (c == nullptr) return nullptr;
  st.Randomize();
  // The second mode first, drawn into 1..n-m and moved up by m from the top
  // down, then the first mode into 1..m: the order of the draws matters for
  // a given seed.
  FillRandomPermutation(st.random, c->p, n - m);
  // With n = 5, m = 2 and a draw of (3,1,2), positions 3 to 5 become (5,3,4). Going upwards would
  // write 5 to position 3 before its 2 had been read, and position 5 would then get 7 instead of
  // 4.
  for (int i = n - m; i >= 1; --i) c->p[m + i] = c->p[i] + m;
  intarray first;
  FillRandomPermutation(st.random, first, m);
  // Overwrites what the first draw left in positions 1..m; the + 1 skips the unused element 0.
  // With first = (2,1), the example above ends as (2,1,5,3,4).
  std::copy(first.begin() + 1, first.begin() + 1 + m, c->p.begin() + 1);
  return Done(st, c, false, "Random 2-Mode permutation [" + std::to_string(m) + "]",
              "RNDP2M [" + std::to_string(m) + "]");
}

clu1* CreateIdentityPermutation(State& st, int n) {
  if (!DimensionOk(st, n)) return nullptr;
  clu1* c = TryNewPartition(st, n, false);
  if (c == nullptr) return nullptr;
  std::iota(c->p.begin() + 1, c->p.end(), 1);
  return Done(st, c, false, "Identity permutation", "IDPERM");
}

clu1* CreateInversePermutation(State& st, const clu1* permutation) {
  if (!Need(st, Present(permutation), "Permutation needed!")) return nullptr;
  // An inverse needs one position for each vertex, so (2,2,1) is refused here, before an object is
  // created.
  if (!ProperPermutation(st, *permutation)) return nullptr;
  const int n = permutation->dimen;
  clu1* c = TryNewPartition(st, n, false);
  if (c == nullptr) return nullptr;
  InvertPermutation(permutation->p, c->p, n);
  return Done(st, c, false, "Inverse permutation of P" + Num(*permutation),
              "INVPERM " + Num(*permutation));
}

clu1* CreateMirrorPermutation(State& st, const clu1* permutation) {
  if (!Need(st, Present(permutation), "Permutation needed!")) return nullptr;
  if (!ProperPermutation(st, *permutation)) return nullptr;
  const int n = permutation->dimen;
  clu1* c = TryNewPartition(st, n, false);
  if (c == nullptr) return nullptr;
  MirrorIntoPartition(permutation->p, *c, n);
  return Done(st, c, false, "Mirror permutation of P" + Num(*permutation),
              "MIRRORPERM " + Num(*permutation));
}

clu1* FusePermutations(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, Present(first) && Present(second), "Select two permutations first!")) return nullptr;
  const int n1 = first->dimen, n2 = second->dimen;
  // The sum is taken in 64 bits because two large int dimensions could overflow before the
  // comparison. Staying strictly below the maximum also leaves room for element 0 in the count of
  // elements.
  if (!Need(st, std::int64_t{n1} + n2 < std::numeric_limits<std::int32_t>::max(),
            "The fused permutation would be too large!"))
    return nullptr;
  clu1* c = TryNewPartition(st, n1 + n2, false);
  if (c == nullptr) return nullptr;
  std::copy(first->p.begin() + 1, first->p.begin() + 1 + n1, c->p.begin() + 1);
  // The second permutation's vertices are numbered after those of the first: (2,1) and (1,3,2)
  // give (2,1,3,5,4). Neither input is checked for being a proper permutation.
  for (int i = 1; i <= n2; ++i) {
    // A value raised beyond 32 bits can be no vertex: it becomes missing.
    const std::int64_t x = std::int64_t{second->p[i]} + n1;
    // A missing value stays missing after the shift, since n1 is positive and IsMissingClass
    // accepts everything from MissingClass upwards.
    c->p[n1 + i] = x > std::numeric_limits<std::int32_t>::max() ? MissingClass
                                                                 : static_cast<std::int32_t>(x);
  }
  return Done(st, c, false, "Fusion of P" + Num(*first) + " and P" + Num(*second),
              "FUSEPERM " + Num(*first) + " " + Num(*second));
}

clu1* PermutationFromPartition(State& st, const clu1* partition) {
  if (!Need(st, Present(partition), "Partition needed!")) return nullptr;
  const int n = partition->dimen;
  clu1* c = TryNewPartition(st, n, false);
  if (c == nullptr) return nullptr;
  SortVerticesByCluster(partition->p, c->p, n);
  return Done(st, c, false, "From partition " + Num(*partition), "MPER " + Num(*partition));
}

clu1* PartitionFromPermutation(State& st, const clu1* permutation, int k) {
  if (!Need(st, Present(permutation), "Permutation needed!")) return nullptr;
  // Only the lower bound is checked here; a k above the number of vertices is passed on to
  // SplitPermutationIntoGroups.
  if (!Need(st, k >= 1, "Number of clusters must be at least 1!")) return nullptr;
  if (!ProperPermutation(st, *permutation)) return nullptr;
  const int n = permutation->dimen;
  clu1* c = TryNewPartition(st, n, true);
  if (c == nullptr) return nullptr;
  SplitPermutationIntoGroups(permutation->p, c->p, n, k);
  const std::string kk = std::to_string(k);
  return Done(st, c, true, "From Permutation " + Num(*permutation) + " [" + kk + "]",
              "MAKEPERMPAR " + Num(*permutation) + " [" + kk + "]");
}

clu1* ReorderPartition(State& st, const clu1* partition, const clu1* permutation) {
  if (!Need(st, Present(partition) && Present(permutation), "Cannot Reorder!")) return nullptr;
  if (partition->dimen != permutation->dimen) {
    ShowWarning(st, "Cannot reorder partition! C" + Num(*partition) + " has " +
                        std::to_string(partition->dimen) + " vertices, P" + Num(*permutation) + " has " +
                        std::to_string(permutation->dimen) + ".");
    return nullptr;
  }
  // A position holding no vertex would get an invented class.
  for (int i = 1; i <= permutation->dimen; ++i) {
    const std::int32_t x = permutation->p[i];
    if (x < 1 || x > partition->dimen) {
      ShowWarning(st, "Cannot Reorder! Position " + std::to_string(i) + " of P" + Num(*permutation) +
                          " holds " + std::to_string(x) + ", not a vertex of C" + Num(*partition) +
                          " (1.." + std::to_string(partition->dimen) + ").");
      return nullptr;
    }
  }
  // A vertex held twice would put one class in two places and lose another.
  if (!ProperPermutation(st, *permutation)) return nullptr;
  // The permutation goes first, so position i receives the class of the vertex placed there: P =
  // (3,1,2) and C = (5,6,7) give (7,5,6). After the checks above, no position falls back to
  // MissingClass in Compose.
  return Compose(st, *permutation, *partition, true,
                 "Reordering of C" + Num(*partition) + " according to P" + Num(*permutation),
                 "REORPART " + Num(*partition) + " " + Num(*permutation));
}

clu1* ComposePartitionPermutation(State& st, const clu1* partition, const clu1* permutation) {
  if (!Need(st, Present(partition) && Present(permutation), "Partition and Permutation needed!"))
    return nullptr;
  // Here the class numbers are the positions looked up in the permutation, so repeats are normal.
  // C = (1,2,2,4) with P = (3,1,2) gives 3, 1, 1 and a missing class, because P has no position 4.
  return Compose(st, *partition, *permutation, true,
                 "Functional Composition C" + Num(*partition) + "*P" + Num(*permutation),
                 "FUNCCOMPPARTPERM " + Num(*partition) + " " + Num(*permutation));
}

clu1* ComposePermutationPartition(State& st, const clu1* permutation, const clu1* partition) {
  if (!Need(st, Present(partition) && Present(permutation), "Permutation and Partition needed!"))
    return nullptr;
  // Unlike ReorderPartition, this accepts different dimensions and values that are no vertex of
  // the partition; those positions become missing. Only a repeated value is refused.
  if (!NoValueTwice(st, *permutation)) return nullptr;
  return Compose(st, *permutation, *partition, true,
                 "Functional Composition P" + Num(*permutation) + "*C" + Num(*partition),
                 "FUNCCOMPPERMPART " + Num(*permutation) + " " + Num(*partition));
}

clu1* ComposePartitions(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, Present(first) && Present(second), "Two Partitions needed. Select them first!"))
    return nullptr;
  // Recodes the classes of the first through the second: (1,2,3,1) with (1,1,2) gives (1,1,2,1),
  // merging classes 1 and 2. Several vertices may share a class, so repeats are not checked.
  return Compose(st, *first, *second, true,
                 "Functional Composition C" + Num(*first) + "*C" + Num(*second),
                 "FUNCCOMPPARTPART " + Num(*first) + " " + Num(*second));
}

clu1* ComposePermutations(State& st, const clu1* first, const clu1* second) {
  if (!Need(st, Present(first) && Present(second), "Two Permutations needed. Select them first!"))
    return nullptr;
  if (!NoValueTwice(st, *first) || !NoValueTwice(st, *second)) return nullptr;
  // With unequal dimensions the result need not be a permutation: (1,2) with (3,1,2) gives (3,1),
  // which is not one of 1..2. It is then created, numbered and logged as a partition, so a caller
  // must not assume which list holds it.
  const bool permutation = first->dimen == second->dimen;
  return Compose(st, *first, *second, !permutation,
                 "Functional Composition P" + Num(*first) + "*P" + Num(*second),
                 "FUNCCOMPPERMPERM " + Num(*first) + " " + Num(*second));
}

bool FusePermutationsCommand(State& st, const std::string& secondTitle) {
  // Taken before the fusion, because creating the result makes that new object the current
  // permutation.
  const clu1* first = st.CurrentPermutation;
  const clu1* second = st.FindPermutationByTitle(secondTitle);
  if (!Need(st, first != nullptr && second != nullptr, "Select two permutations first!"))
    return false;
  clu1* c = FusePermutations(st, first, second);
  // Published only on success; when the fusion is refused, the user has already been warned and
  // the selector is left alone.
  if (c != nullptr) PublishPermutation(st, *c);
  return c != nullptr;
}

}  // namespace vexal
