// Networks that keep, drop or renumber vertices.
#include "transform/extract.h"

#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// Calls f(member) for the members of the cluster, oldest first.
template <class F>
void ForEachClusterMember(const skupina& c, F&& f) {
  // The cluster's k points at the last cell of a ring, so tail->nasl is the first member, and the
  // tail is tested after its call to be visited too. A null k is an empty cluster.
  const stacktype* tail = c.k;
  if (tail == nullptr) return;
  for (const stacktype* x = tail->nasl;; x = x->nasl) {
    f(x->id);
    if (x == tail) break;
  }
}

// The first-mode count of a derived network: the kept rows, or 0 when every
// kept vertex is a row.
int FirstModeCount(int kept, int keptRows) { return keptRows == kept ? 0 : keptRows; }

}  // namespace

bool ExtractSubnetworkByCluster(State& st, bool makeNew) {
  BeginCommand(st, "Extracting Subnetwork according to Cluster");
  const net1& s = *st.CurrentNetwork;
  const skupina& c = *st.CurrentCluster;
  const int n = s.dimen;
  bool valid = true;
  // All members are checked before anything is changed, since map[v] below is indexed by them
  // without a further test.
  ForEachClusterMember(c, [&](std::int32_t v) { valid = valid && v >= 1 && v <= n; });
  if (!valid) {
    EndCommand(st);
    return false;
  }
  const std::int32_t source = s.oznaka_tabele;
  if (makeNew) {
    SubnetworkOfCluster(st, true);
  } else {
    // First a mark per vertex, then its new number, given in vertex order and not in cluster
    // order: with n = 5 and the cluster 4, 2 the marks 0 1 0 1 0 become 0 1 0 2 0. A repeated
    // member counts once.
    std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
    ForEachClusterMember(c, [&](std::int32_t v) { map[v] = 1; });
    int kept = 0, rows = 0;
    for (int v = 1; v <= n; ++v) {
      if (map[v] == 0) continue;
      map[v] = ++kept;
      // With dimen2 = 3 and vertices 2 and 4 kept, rows is 1 of 2 and stays the first-mode count;
      // with 1 and 2 kept it equals kept and becomes 0.
      if (s.dimen2 > 0 && v <= s.dimen2) ++rows;
    }
    RestrictNetworkByMap(st, map, kept, FirstModeCount(kept, rows));
  }
  const TransformFrame f = ResultFrame(source, st.CurrentNetwork);
  const std::string cluster = NumText(c.oznaka_tabele);
  SetTransformTitle(f, "Extracting N", " according to Cluster" + cluster);
  LogTransform(st, f, "EXTS", " " + cluster + (makeNew ? " 1" : " 0"));
  EndCommand(st);
  return true;
}

// Rows take the new numbers 1..rows and columns follow them. A vertex whose class is in both lists
// becomes two vertices, one of each mode, hence the two separate maps.
void ExtractTwoModeNetwork(State& st, const std::string& rowList, const std::string& columnList) {
  BeginCommand(st, "Extracting 2-Mode Network according to Partition");
  const net1& s = *st.CurrentNetwork;
  const clu1& c = *st.CurrentPartition;
  // Vertices past the end of a shorter partition keep 0 in both maps and are left out. The maps
  // still cover s.dimen, since lines may end at such vertices.
  const int n = std::min(s.dimen, c.dimen);
  RangeList rowRanges, columnRanges;
  ParseRangeList(rowList, rowRanges);
  ParseRangeList(columnList, columnRanges);
  std::vector<std::int32_t> row(static_cast<std::size_t>(s.dimen) + 1, 0), column(row);
  int rows = 0, columns = 0;
  for (int v = 1; v <= n; ++v) {
    if (InRangeList(c.p[v], rowRanges)) row[v] = ++rows;
    if (InRangeList(c.p[v], columnRanges)) column[v] = ++columns;
  }
  // Column numbers are offset by rows, so they are usable only after the counting pass. With
  // classes 1 2 1 3 2, rows of class 1 and columns of class 2, vertices 1 and 3 become 1 and 2,
  // vertices 2 and 5 become 3 and 4.
  clu1* p = NewPartition(st, rows + columns, true);
  for (int v = 1; v <= n; ++v) {
    if (row[v] != 0) p->p[row[v]] = c.p[v];
    if (column[v] != 0) p->p[rows + column[v]] = c.p[v];
  }
  std::vector<std::int32_t> sourceOf(static_cast<std::size_t>(rows + columns) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    if (row[v] != 0) sourceOf[row[v]] = v;
    if (column[v] != 0) sourceOf[rows + column[v]] = v;
  }
  net1* t = NewNetworkOfVertices(st, s, rows + columns, rows, true, [&](int w) { return sourceOf[w]; });
  AddRenumberedLines(s, *t, [&](int tail, int head, int& a, int& b) {
    if (row[tail] != 0 && column[head] != 0) {
      a = row[tail];
      b = rows + column[head];
      return true;
    }
    // A line from a column to a row keeps its direction. A line that fits both ways is taken once,
    // by the first test.
    if (row[head] != 0 && column[tail] != 0) {
      a = rows + column[tail];
      b = row[head];
      return true;
    }
    return false;
  });
  const std::string cn = NumText(c.oznaka_tabele);
  const std::string lists = " " + rowList + " " + columnList;
  LogLine(st, "N " + NumText(t->oznaka_tabele) + " EXT2M " + NumText(s.oznaka_tabele) + " " + cn +
                  lists + " (" + NumText(t->dimen) + ")");
  SetTransformTitle(ResultFrame(s.oznaka_tabele, t), "2-Mode Network obtained from N",
                    " according to C" + cn + lists);
  p->vsebina = NumText(p->oznaka_tabele) + ". Extracting from C" + cn + " vertices determined by C" +
               cn + lists + " (" + NumText(p->dimen) + ")";
  st.CurrentNetwork = t;
  EndCommand(st);
}

// The new partition serves first as the renumbering map and is turned into marks only when the
// network is done: with 2 and 4 listed of 5 vertices it holds 1 0 2 0 3, then 1 0 1 0 1.
void RemoveSelectedVertices(State& st, const std::string& list, bool makeNew) {
  BeginCommand(st, "Removing selected Vertices from Network");
  net1& s = *st.CurrentNetwork;
  // Saved because the in-place branch changes the network s refers to, while the last loop and the
  // partition's title need the old size.
  const int n = s.dimen;
  const std::int32_t source = s.oznaka_tabele;
  RangeList ranges;
  ParseRangeList(list, ranges);
  clu1* p = NewPartition(st, n, true);
  int kept = 0, rows = 0;
  for (int v = 1; v <= n; ++v) {
    if (InRangeList(v, ranges)) continue;
    p->p[v] = ++kept;
    if (s.dimen2 > 0 && v <= s.dimen2) ++rows;
  }
  if (makeNew) {
    CopySubnetwork(st, s, kept, FirstModeCount(kept, rows), p->p, true);
  } else {
    // RestrictNetworkByMap is handed no network, only the state, so s has to be the current one
    // here.
    st.CurrentNetwork = &s;
    RestrictNetworkByMap(st, p->p, kept, FirstModeCount(kept, rows));
  }
  for (int v = 1; v <= n; ++v)
    if (p->p[v] != 0) p->p[v] = 1;
  const TransformFrame f = ResultFrame(source, st.CurrentNetwork);
  SetTransformTitle(f, "Removing vertices " + list + " from N");
  p->vsebina = NumText(p->oznaka_tabele) + ". Removing vertices " + list + " from N" +
               NumText(source) + " (" + NumText(n) + ")";
  LogTransform(st, f, "REMVERT", " " + list + (makeNew ? " 1" : " 0"));
  EndCommand(st);
}

bool ReorderNetwork(State& st) {
  const net1& s = *st.CurrentNetwork;
  const clu1& perm = *st.CurrentPermutation;
  const std::string problem = perm.dimen == s.dimen ? PermutationProblem(perm) : "its size differs";
  if (!problem.empty()) {
    ShowWarning(st, "Cannot Reorder: the permutation " + perm.vsebina + " is not one of the network's vertices (" + problem + ")!");
    return false;
  }
  const int n = s.dimen;
  std::vector<std::int32_t> position(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) position[perm.p[i]] = i;
  net1* t = NewNetworkOfVertices(st, s, n, s.dimen2, true, [&](int w) { return perm.p[w]; });
  AddRenumberedLines(s, *t, [&](int tail, int head, int& a, int& b) {
    a = position[tail];
    b = position[head];
    return true;
  });
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "Reordering of N", " according to P" + NumText(perm.oznaka_tabele));
  LogTransform(st, f, "REOR", " " + NumText(perm.oznaka_tabele));
  return true;
}

bool AddArcsBetweenVertexAndCluster(State& st, int vertex, bool toCluster) {
  const net1& s = *st.CurrentNetwork;
  const skupina& c = *st.CurrentCluster;
  if (vertex < 1 || vertex > s.dimen) {
    ShowWarning(st, "Vertex " + NumText(vertex) + " is not a vertex of the network (1.." +
                        NumText(s.dimen) + ")!");
    return false;
  }
  BeginCommand(st, toCluster ? "Adding Arcs from Vertex to Cluster" : "Adding Arcs from Cluster to Vertex");
  net1* t = CopyNetworkAddVertices(st, s, 0, true);
  {
    LineAdder add(*t);
    ForEachClusterMember(c, [&](std::int32_t m) {
      // When the vertex is itself a member, m equals vertex and the arc added is a loop.
      if (m < 1 || m > s.dimen) return;
      if (toCluster) add.Add(vertex, m, 1, 1, 1, false, 0);
      else add.Add(m, vertex, 1, 1, 1, false, 0);
    });
  }
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  const std::string v = NumText(vertex), cl = NumText(c.oznaka_tabele);
  if (toCluster) SetTransformTitle(f, "Arcs from Vertex " + v + " to Cluster S" + cl + " added in N");
  else SetTransformTitle(f, "Arcs from Cluster S" + cl + " to Vertex " + v + " added in N");
  LogTransform(st, f, toCluster ? "VERTCLUST" : "CLUSTVERT", " " + cl + " [" + v + "]");
  EndCommand(st);
  return true;
}

}  // namespace vexal
