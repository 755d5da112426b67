// Partitions and hierarchies read from a clustering tree kept as a tree partition.
#include "clustering/clustering_tree.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// Turns a clustering tree into a partition of its n vertices or into a hierarchy. CheckTree
// validates the current objects before a command is opened or an object made. The two partition
// functions label the made nodes that qualify, let PassDown carry the labels to the vertices and
// LabelPartition number them; the hierarchy function marks the nodes below a chosen one and builds
// them from the top. The loops rely on a node having a higher number than its children: going up
// meets children first, going down meets parents first.
constexpr const char* kNeedBoth = "Select Partition with tree and Vector with heights/sizes!";

std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

// The two children of every node, from the tree partition (0: none).
struct Children {
  // Indexed by node number, entry 0 unused. As x rises in the constructor, first holds the
  // lower-numbered child. A third child would overwrite second, so the tree must have passed
  // ClusteringTreeProblem.
  std::vector<std::int32_t> first, second;
  explicit Children(const clu1& t) : first(U(t.dimen) + 1, 0), second(U(t.dimen) + 1, 0) {
    for (std::int32_t x = 1; x <= t.dimen; ++x) {
      const std::int32_t w = t.p[U(x)];
      if (w == 0) continue;
      (first[U(w)] == 0 ? first[U(w)] : second[U(w)]) = x;
    }
  }
};

// Each node's label passed down to both children, from the highest node on.
void PassDown(const Children& c, std::vector<std::int32_t>& label, int n, int m, std::int32_t none) {
  // A labelled parent overwrites its children's labels, so the topmost labelled node above a
  // vertex decides its cluster. An unlabelled parent leaves its children's own labels untouched.
  for (std::int32_t w = m; w > n; --w) {
    if (label[U(w)] == none) continue;
    for (const std::int32_t child : {c.first[U(w)], c.second[U(w)]})
      if (child != 0) label[U(child)] = label[U(w)];
  }
}

// The new partition of the vertices' labels renumbered 1, 2, ... by first
// appearance, 0 staying 0; reports the number of clusters.
clu1* LabelPartition(State& st, const std::vector<std::int32_t>& label, int n) {
  clu1* r = NewPartition(st, n, true);
  // Copies entries 0..n only: the labels of made nodes have served their purpose once they have
  // reached the vertices.
  std::vector<std::int32_t> classes(label.begin(), label.begin() + n + 1);
  const int count = CanonicalRenumber(classes, r->p, n, false);
  ReportLine(st, " Number of clusters: " + Num(count - 1));
  return r;
}

bool CheckTree(State& st, const char* message, bool needVector) {
  const clu1* t = st.CurrentPartition;
  const vec* v = st.CurrentVector;
  // The vector needs one entry per tree node, made nodes included, because heights are looked up
  // by node number.
  if (t == nullptr || (needVector && (v == nullptr || v->dimen != t->dimen))) {
    ShowWarning(st, message);
    return false;
  }
  const std::string problem = ClusteringTreeProblem(*t);
  if (!problem.empty()) {
    ShowWarning(st, std::string(message) + " " + problem);
    return false;
  }
  return true;
}

}  // namespace

std::string ClusteringTreeProblem(const clu1& t) {
  const int m = t.dimen;
  // n vertices and n - 1 made nodes give 2n - 1 entries, so an even dimension cannot be such a
  // tree. A dimension of 5 means vertices 1..3 and made nodes 4 and 5.
  if (m < 1 || m % 2 == 0) return "The dimension " + Num(m) + " of the tree is not 2n-1.";
  const int n = (m + 1) / 2;
  std::vector<int> children(U(m) + 1, 0);
  for (std::int32_t x = 1; x <= m; ++x) {
    const std::int32_t w = t.p[U(x)];
    if (w == 0) continue;
    // Demanding a parent above x rules out cycles and gives the numbering order on which the other
    // loops depend.
    if (w <= n || w > m || w <= x)
      return "Node " + Num(x) + " is merged into " + Num(w) + ", which is not a node made after it.";
    if (++children[U(w)] > 2) return "Node " + Num(w) + " has more than two children.";
  }
  return {};
}

bool PartitionFromClusteringTreeByThreshold(State& st, double threshold) {
  if (!CheckTree(st, kNeedBoth, true)) return false;
  const clu1& t = *st.CurrentPartition;
  const vec& v = *st.CurrentVector;
  const int m = t.dimen, n = (m + 1) / 2;
  BeginCommand(st, "Making partition from hierarchical clustering according to threshold value");
  const Children c(t);
  std::vector<std::int32_t> label(U(m) + 1, -1);
  // 0 marks a vertex outside every cluster, while -1 marks a made node without a label, which
  // PassDown skips.
  for (int x = 1; x <= n; ++x) label[U(x)] = 0;
  for (int w = n + 1; w <= m; ++w)
    if (v.p[U(w)] >= 0 && v.p[U(w)] <= threshold) label[U(w)] = w;
  // Example: 1 and 2 merge into 4 at height 0.2, 3 and 4 into 5 at 0.8. With threshold 0.5 only
  // node 4 is labelled, so vertices 1 and 2 get label 4, renumbered to class 1, and vertex 3 stays
  // 0. With threshold 1 node 5 passes its label to all three vertices.
  PassDown(c, label, n, m, -1);
  clu1* r = LabelPartition(st, label, n);
  r->vsebina = Num(r->oznaka_tabele) + ". Partition from C" + Num(t.oznaka_tabele) + " and V" +
               Num(v.oznaka_tabele) + " [th=" + RealToStr(0, 2, threshold) + "] (" + Num(n) + ")";
  LogLine(st, "C " + Num(r->oznaka_tabele) + " CRCTHRES " + Num(t.oznaka_tabele) + " " + Num(v.oznaka_tabele) +
                  " " + LoggedReal(threshold, 4) + " (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

bool PartitionFromClusteringTreeBySize(State& st, int size) {
  if (!CheckTree(st, "Select Partition with tree!", false)) return false;
  const clu1& t = *st.CurrentPartition;
  const int m = t.dimen, n = (m + 1) / 2;
  BeginCommand(st, "Making partition from  hierarchical clustering according to cluster size");
  const Children c(t);
  std::vector<std::int32_t> sizes(U(m) + 1, -1), label(U(m) + 1, -1);
  // Vertices start with size 1 and the label 1, which cannot be mistaken for a cluster, as the
  // labels of made nodes are their own numbers above n.
  for (int x = 1; x <= n; ++x) sizes[U(x)] = label[U(x)] = 1;
  for (int w = n + 1; w <= m; ++w) {
    if (c.first[U(w)] != 0 && c.second[U(w)] != 0)
      sizes[U(w)] = sizes[U(c.first[U(w)])] + sizes[U(c.second[U(w)])];
    if (sizes[U(w)] == size) label[U(w)] = w;
  }
  PassDown(c, label, n, m, -1);
  // A vertex that still has its starting label lies under no node of the wanted size and goes to
  // class 0. If 1 and 2 form node 4 and 3 joins them in node 5, size 2 gives classes 1, 1, 0.
  for (int x = 1; x <= n; ++x)
    if (label[U(x)] == 1) label[U(x)] = 0;
  clu1* r = LabelPartition(st, label, n);
  r->vsebina = Num(r->oznaka_tabele) + ". Partition from C" + Num(t.oznaka_tabele) + " [n=" + Num(size) + "] (" +
               Num(n) + ")";
  LogLine(st, "C " + Num(r->oznaka_tabele) + " CRCNUM " + Num(t.oznaka_tabele) + " " + Num(size) + " (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

bool HierarchyFromClusteringSubtree(State& st, int node) {
  if (!CheckTree(st, kNeedBoth, true)) return false;
  const clu1& t = *st.CurrentPartition;
  const vec& v = *st.CurrentVector;
  const int m = t.dimen, n = (m + 1) / 2;
  Children c(t);
  // A vertex or a node without children cannot be the top of a subtree. The test comes before
  // BeginCommand, so a refusal leaves no command open.
  if (node <= n || node > m || c.first[U(node)] == 0) {
    ShowWarning(st, "Node " + Num(node) + " is not a node made by the clustering (" + Num(n + 1) + ".." + Num(m) + ")!");
    return false;
  }
  BeginCommand(st, "Extracting subtree as hierarchy");
  // Made children before vertices.
  for (int w = n + 1; w <= m; ++w)
    if (c.first[U(w)] != 0 && c.first[U(w)] <= n && c.second[U(w)] > n) std::swap(c.first[U(w)], c.second[U(w)]);
  // marked selects the nodes of the subtree; sizes counts the vertices under each node, a missing
  // child adding 0.
  std::vector<char> marked(U(m) + 1, 0);
  std::vector<std::int32_t> sizes(U(m) + 1, 1);
  for (int w = n + 1; w <= m; ++w)
    sizes[U(w)] = (c.first[U(w)] != 0 ? sizes[U(c.first[U(w)])] : 0) + (c.second[U(w)] != 0 ? sizes[U(c.second[U(w)])] : 0);
  marked[U(node)] = 1;
  // Going down from m, a node's mark is settled before it is passed to its children, so one sweep
  // reaches the whole subtree.
  for (int w = m; w > n; --w)
    if (marked[U(w)] != 0)
      for (const std::int32_t child : {c.first[U(w)], c.second[U(w)]})
        if (child != 0) marked[U(child)] = 1;
  hier* h = NewHierarchy(st);
  // The hierarchy's dimension is that of the whole tree's vertices, even when the subtree holds
  // only some of them.
  h->dimen = n;
  std::vector<vozel*> nodeOf(U(m) + 1, nullptr);
  // The chosen node takes the root that the new hierarchy already has. The other made nodes get
  // their entry when their parent is visited, which the falling order puts before their own turn.
  nodeOf[U(node)] = h->k;
  for (int w = m; w > n; --w) {
    if (marked[U(w)] == 0 || nodeOf[U(w)] == nullptr) continue;
    vozel* x = nodeOf[U(w)];
    x->ime += " [" + RealToStr(0, 2, v.p[U(w)]) + "]";
    x->num = sizes[U(w)];
    for (const std::int32_t child : {c.first[U(w)], c.second[U(w)]}) {
      if (child == 0) continue;
      if (child > n) {
        nodeOf[U(child)] = AddHierarchyChild(x, Num(child), "", 1, Plain, x->nivo + 1, child);
      } else {
        // Vertices become leaves: each holds its own number in its cluster ring and counts 1. They
        // need no entry in nodeOf, as the loop stops above n.
        vozel* leaf = AddHierarchyChild(x, "v" + Num(child), "", 1, Plain, x->nivo + 1, child);
        AddToRing(leaf->cluster, child);
        leaf->num = 1;
      }
    }
  }
  h->vsebina = Num(h->oznaka_tabele) + ". Hierarchy from C" + Num(t.oznaka_tabele) + " and V" + Num(v.oznaka_tabele) +
               " [" + Num(node) + "] (" + Num(n) + ")";
  LogLine(st, "H " + Num(h->oznaka_tabele) + " CRCHIER " + Num(t.oznaka_tabele) + " " + Num(v.oznaka_tabele) + " " +
                  Num(node) + " (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
