// Lines deleted or directed by the classes of their end vertices in the current partition.
#include "clustering/lines_by_partition.h"

#include <string>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// Called before BeginTransform in each command, so a refusal leaves no copy behind. The pointers
// are tested before their sizes are read, and the sizes must agree because the picks below use the
// vertex numbers of a line as indexes into the partition.
bool Fits(State& st, const char* message) {
  if (st.CurrentNetwork != nullptr && st.CurrentPartition != nullptr &&
      st.CurrentPartition->dimen == st.CurrentNetwork->dimen)
    return true;
  ShowWarning(st, message);
  return false;
}

// Marks the lines the test picks (from the oldest on) and deletes them.
// Every mark is set to 1 first, so that marks an earlier command left below
// 1 delete nothing here.
template <class Pick>
void DeletePicked(net1& net, Pick pick) {
  MarkAllLines(net);
  // The walk only marks, and the lines go afterwards in one sweep, so nothing is deleted while
  // ForEachLine is still running. With marks of 0 and 1 the bound 1 takes exactly the picked
  // lines.
  ForEachLine(net, [&](linesp x) {
    if (pick(net.L(x))) net.L(x).k = 0;
  });
  RemoveLinesMarkedBelow(net, 1);
}

std::string Flag(bool makeNew) { return makeNew ? "1" : "0"; }

}  // namespace

bool RemoveLinesInsideClusters(State& st, const std::string& list, bool makeNew) {
  if (!Fits(st, "Cannot execute operation!")) return false;
  const clu1& c = *st.CurrentPartition;
  RangeList classes;
  ParseRangeList(list, classes);
  TransformFrame f = BeginTransform(st, makeNew);
  DeletePicked(*f.net, [&](const lines& r) {
    const std::int32_t k = c.p[static_cast<std::size_t>(r.i())];
    // Both ends have class k once the first test holds, so one look in the list is enough. With
    // "[1-3,6]" a line inside class 2 goes, while one inside class 4 or between classes 2 and 3
    // stays. A loop counts as a line inside its vertex's class.
    return k == c.p[static_cast<std::size_t>(r.j())] && InRangeList(k, classes);
  });
  const std::string cn = NumText(c.oznaka_tabele);
  SetTransformTitle(f, "Removing lines inside clusters of N", " according to C" + cn + " " + list);
  LogTransform(st, f, "REMLINCLU", " " + cn + " " + list + " " + Flag(makeNew));
  return true;
}

bool RemoveLinesBetweenClusters(State& st, bool makeNew) {
  if (!Fits(st, "Cannot execute operation!")) return false;
  const clu1& c = *st.CurrentPartition;
  TransformFrame f = BeginTransform(st, makeNew);
  DeletePicked(*f.net, [&](const lines& r) {
    // A loop has the same class at both ends, so it stays whatever the partition.
    return c.p[static_cast<std::size_t>(r.i())] != c.p[static_cast<std::size_t>(r.j())];
  });
  const std::string cn = NumText(c.oznaka_tabele);
  SetTransformTitle(f, "Removing lines between clusters of N", " according to C" + cn);
  LogTransform(st, f, "REMBETWCLU", " " + cn + " " + Flag(makeNew));
  return true;
}

bool RemoveLinesBetweenTwoClusters(State& st, bool edges, int b, int e, bool makeNew) {
  if (!Fits(st, "Cannot execute operation!")) return false;
  const clu1& c = *st.CurrentPartition;
  TransformFrame f = BeginTransform(st, makeNew);
  DeletePicked(*f.net, [&](const lines& r) {
    // Lines of the other kind stay even when they join the same two classes.
    if (r.edge() != edges) return false;
    int tail, head;
    LineTailHead(r, tail, head);
    const std::int32_t ct = c.p[static_cast<std::size_t>(tail)], ch = c.p[static_cast<std::size_t>(head)];
    // An edge has no direction, so both orders of its ends are tried; an arc must run from b to e.
    // With b = 1 and e = 2 the arcs from class 2 to class 1 stay.
    return (ct == b && ch == e) || (edges && ct == e && ch == b);
  });
  const std::string cn = NumText(c.oznaka_tabele), bs = NumText(b), es = NumText(e);
  // Left without its closing bracket: the title closes it at once, the log first adds the makeNew
  // flag, as in "[1,2,1]".
  const std::string pair = " [" + bs + "," + es;
  if (edges)
    SetTransformTitle(f, "Removing edges between clusters " + bs + " and " + es + " of N",
                      " according to C" + cn + pair + "]");
  else
    SetTransformTitle(f, "Removing arcs from cluster " + bs + " to cluster " + es + " of N",
                      " according to C" + cn + pair + "]");
  LogTransform(st, f, edges ? "REMBTW2CLUE" : "REMBTW2CLUA", " " + cn + pair + "," + Flag(makeNew) + "]");
  return true;
}

bool DirectLinesByPartition(State& st, bool increasing, bool deleteWithin, bool makeNew) {
  if (!Fits(st, "Network and Partition of equal size needed!")) return false;
  const clu1& c = *st.CurrentPartition;
  TransformFrame f = BeginTransform(st, makeNew);
  // An edge loop has one direction only: it stays one arc loop.
  SplitEdgesIntoArcs(*f.net, false);
  // Runs after the edges were split: of the two arcs an edge became, the test can then drop one
  // and keep the other. Judged as a single line, the edge could only stay or go whole.
  DeletePicked(*f.net, [&](const lines& r) {
    int tail, head;
    LineTailHead(r, tail, head);
    const std::int32_t ct = c.p[static_cast<std::size_t>(tail)], ch = c.p[static_cast<std::size_t>(head)];
    if (ct == ch) return deleteWithin;
    // Names the arcs to delete, not those to keep: when increasing, an arc from class 3 to class 1
    // goes and its opposite stays. Inside a class both arcs of a former edge stay unless
    // deleteWithin is set.
    return increasing ? ct > ch : ct < ch;
  });
  const std::string cn = NumText(c.oznaka_tabele);
  const std::string tag = std::string(increasing ? "INC" : "DEC") + (deleteWithin ? " DEL" : "");
  SetTransformTitle(f, "Directed Network [" + tag + "] of N", " according to C" + cn);
  LogTransform(st, f, increasing ? "ETOAINC" : "ETOADEC",
               " " + cn + " " + Flag(makeNew) + (deleteWithin ? " DEL" : ""));
  return true;
}

}  // namespace vexal
