// The edits of the object editor windows, without their widgets.
#include "objects/objectedit.h"

#include <cmath>
#include <cstdlib>

#include "core/dialogs.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "objects/objectio.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }

// The result is a view into the caller's text, not a copy, so it must not outlive that text. Only
// blanks and tabs go, and a string of nothing else becomes empty.
std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Vertices count from 1 and index `vd` directly, so the array must be longer than v. A null
// network just gives false, which lets callers pass the current network unchecked.
bool HasLabel(const net1* net, int v) {
  return net != nullptr && net->HasVertexData() && v >= 1 &&
         static_cast<std::size_t>(v) < net->vd.size() && v <= net->dimen;
}

}  // namespace

net1* LabelNetworkFor(State& st, int n) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData() || net->dimen != n) return nullptr;
  if (net->vd.size() <= static_cast<std::size_t>(n)) return nullptr;
  return net;
}

bool SetVertexLabel(net1& net, int v, std::string_view text) {
  if (!HasLabel(&net, v)) return false;
  net.vd[static_cast<std::size_t>(v)].id = std::string(text);
  return true;
}

// ---- Partitions ----

int PartitionValueWidth(const clu1& partition) {
  std::int64_t largest = 0;
  // Entry 0 is not a vertex, hence the minus 1; an empty array gives -1 and the loops do not run.
  const int n = std::min<int>(partition.dimen, static_cast<int>(partition.p.size()) - 1);
  for (int i = 1; i <= n; ++i) largest = std::max<std::int64_t>(largest, partition.p[i]);
  int digits = 1;
  // With a largest value of 1234 the limits 10, 100 and 1000 are reached, so digits is 4 and the
  // width 5. Negative values do not widen the column, since `largest` starts at 0.
  for (std::int64_t limit = 10; digits < 9 && largest >= limit; limit *= 10) ++digits;
  return digits + 1;
}

std::string VertexCellText(int v) { return IntToStrWidth(v, VertexNumberWidth) + " "; }

std::string PartitionValueText(std::int32_t value, int width) { return IntToStrWidth(value, width); }

bool PartitionValueFromText(std::string_view text, std::int32_t& value) {
  return ParseIntToken(Trimmed(text), value);
}

bool SetPartitionValue(State& st, clu1& partition, int v, std::int32_t value) {
  if (v < 1 || v > partition.dimen || static_cast<std::size_t>(v) >= partition.p.size())
    return false;
  // An unchanged value also returns false, so the log gets a PUT line only for a real change.
  if (partition.p[v] == value) return false;
  partition.p[v] = value;
  LogLine(st, "C " + Num(partition.oznaka_tabele) + " PUT " + Num(v) + " " + Num(value));
  return true;
}

// ---- Permutations ----

std::string PermutationItemText(const clu1& perm, int i, const net1* net) {
  const std::int32_t value = perm.p[i];
  std::string text = IntToStrWidth(i, VertexNumberWidth) + "." +
                     IntToStrWidth(value, VertexNumberWidth);
  // The label is that of the vertex held at place i, not of vertex i.
  if (HasLabel(net, value)) text += " - " + net->vd[static_cast<std::size_t>(value)].id;
  return text;
}

// Keeps the permutation whole by swapping: place s gets d, and the place that held d gets the old
// value of s. With 3 1 2, s = 1 and d = 2, place 3 held the 2, so the result is 2 1 3 and
// `changed` is 3.
bool ExchangePermutationVertices(State& st, clu1& perm, int s, std::int32_t d, int& changed) {
  const int n = std::min<int>(perm.dimen, static_cast<int>(perm.p.size()) - 1);
  if (s < 1 || s > n || d < 1 || d > n) return false;
  const std::int32_t b = perm.p[s];
  if (d == b) return false;
  int i = 1;
  while (i <= n && perm.p[i] != d) ++i;
  if (i > n) return false;  // not a permutation: nobody holds d
  perm.p[i] = b;
  perm.p[s] = d;
  changed = i;
  LogLine(st, "P " + Num(perm.oznaka_tabele) + " PUT " + Num(i) + " " + Num(b));
  LogLine(st, "P " + Num(perm.oznaka_tabele) + " PUT " + Num(s) + " " + Num(d));
  return true;
}

// ---- Vectors ----

int VectorValueWidth(const vec& v) {
  double largest = 0;
  bool nan = false;
  const int n = std::min<int>(v.dimen, static_cast<int>(v.p.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    const double a = std::fabs(v.p[i]);
    // A NaN fails every comparison, so without the flag it would leave no trace in `largest`.
    if (std::isnan(a)) nan = true;
    else if (a > largest) largest = a;
  }
  int digits = 1;
  // The negated test also catches infinity.
  if (nan || !(largest < 1e18)) digits = 19;
  else
    for (double limit = 10; digits < 19 && largest >= limit; limit *= 10) ++digits;
  // For 250.5 digits is 3 and the width 13; the 10 extra columns hold the sign, the point and the
  // six decimals of VectorValueText.
  return digits + 10;
}

std::string VectorValueText(double x, int width) { return RealToStr(width, 6, x); }

bool VectorValueFromText(std::string_view text, double& x) { return ParseRealToken(Trimmed(text), x); }

bool SetVectorValue(State& st, vec& v, int r, double x) {
  if (r < 1 || r > v.dimen || static_cast<std::size_t>(r) >= v.p.size()) return false;
  // A NaN never equals itself, so storing one over another still counts as a change and is logged.
  if (v.p[r] == x) return false;
  v.p[r] = x;
  LogLine(st, "V " + Num(v.oznaka_tabele) + " PUT " + Num(r) + " " + LoggedReal(x, 6, 30));
  return true;
}

// ---- Objects that no command line makes again ----

void LogPartitionByValues(State& st, const clu1& partition) {
  const std::string c = "C " + Num(partition.oznaka_tabele);
  // The constant line must come first: it sets all vertices to 0, so only nonzero values need a
  // PUT. Values 0 2 0 5 give "PUT 2 2" and "PUT 4 5". The array must reach index `dimen`, as the
  // loop does not check its size.
  std::vector<std::string> lines{c + " CONSTANTC 0 (" + Num(partition.dimen) + ")"};
  for (int v = 1; v <= partition.dimen; ++v)
    if (partition.p[v] != 0) lines.push_back(c + " PUT " + Num(v) + " " + Num(partition.p[v]));
  lines.push_back(c + " CLUNAME " + EncodeEntities(TitleNamePart(partition.vsebina)));
  LogLines(st, lines);
}

// ---- Clusters ----

std::vector<std::int32_t> ClusterMembers(const skupina& c) {
  std::vector<std::int32_t> members;
  if (c.k == nullptr) return members;
  // A negative `dimen` would turn into a huge size, hence the max. It is only a hint for the
  // reserve; the ring itself decides how many members are returned.
  members.reserve(static_cast<std::size_t>(std::max(0, c.dimen)));
  // `k` is the last element of the ring and its `nasl` the first, so the walk stops after adding
  // `k`; a single element links to itself and is added once.
  const stacktype* s = c.k->nasl;
  for (;;) {
    members.push_back(s->id);
    if (s == c.k) break;
    s = s->nasl;
  }
  return members;
}

std::string ClusterMemberText(const State& st, int i, std::int32_t v) {
  std::string text = IntToStrWidth(i, 10) + "." + IntToStrWidth(v, 10);
  if (HasLabel(st.CurrentNetwork, v)) text += " - " + st.CurrentNetwork->vd[v].id;
  return text;
}

// ---- Hierarchies ----

std::string HierarchyNodeCaption(const vozel& node) {
  // Types above Border have no entry in `kEnds`, so this test also guards the index below.
  if (node.tip > Border) return Num(node.num);
  static constexpr const char* kEnds[] = {")", ") (Close)", ") (Cut)", ") (Border)"};
  return node.imepov + " " + node.ime + " (" + Num(node.num) + kEnds[node.tip];
}

bool CycleHierarchyNodeType(State& st, hier& h, vozel& node) {
  // The root's type and name stay fixed, and its position too in PushHierarchyNode.
  if (&node == h.k) return false;
  // Border (3) wraps to Plain (0).
  node.tip = static_cast<std::uint8_t>((node.tip + 1) % 4);
  LogLine(st, "H " + Num(h.oznaka_tabele) + " CHTYPE [" + ListedNodeName(node.ime) + "," +
                  Num(node.tip) + "] (" + Num(h.dimen) + ")");
  return true;
}

bool RenameHierarchyNodeLogged(State& st, hier& h, vozel& node, const std::string& name) {
  if (&node == h.k) return false;
  // Copied before the assignment, because the log line needs both names.
  const std::string old = node.ime;
  node.ime = name;
  LogLine(st, "H " + Num(h.oznaka_tabele) + " CHNAME [" + ListedNodeName(old) + "," +
                  ListedNodeName(name) + "] (" + Num(h.dimen) + ")");
  return true;
}

// Swaps the node with its previous sibling (`up`) or its next one; false at the end of the row.
// Subtrees move along, since only sibling and parent links change. Nothing is logged here.
bool PushHierarchyNode(hier& h, vozel& node, bool up) {
  if (&node == h.k || node.nazaj == nullptr) return false;
  vozel* a = up ? node.levo : &node;            // the earlier of the two
  vozel* b = up ? &node : node.desno;           // the later
  if (a == nullptr || b == nullptr || !SiblingLinkOk(a, b)) return false;
  // These three are read before any relinking, which overwrites the links they come from.
  vozel* parent = a->nazaj;
  vozel* before = a->levo;
  vozel* after = b->desno;
  // before, a, b, after  ->  before, b, a, after
  b->levo = before;
  b->desno = a;
  a->levo = b;
  a->desno = after;
  if (after != nullptr) after->levo = a;
  // Without a node before the pair, `a` was the first child, so the parent must now start at `b`.
  if (before != nullptr) before->desno = b;
  else parent->naprej = b;
  // Pushing C up in A B C gives A C B, and the parent's last child becomes B.
  if (parent->zadnji == b) parent->zadnji = a;
  return true;
}

}  // namespace vexal
