// Constraints of a blockmodel.
#include "blockmodel/block_constraints.h"

#include "core/text.h"

namespace vexal {

namespace {

// Words and prices the six kinds of blockmodel constraint, for one-mode and for two-mode networks.
// Kinds 1 and 2 tie a vertex to a cluster or keep it out, 3 and 4 put two vertices together or
// apart, and 5 and 6 bound a cluster's size from below and above. The text functions turn one
// constraint into a report line that starts with its penalty; the penalty functions add up what a
// given partition costs under a whole list. Nothing is kept between calls.
std::string Penalty(const BlockConstraint& c) { return IntToStrWidth(c.penalty, 6) + ": "; }
std::string N(int x) { return IntToStr(x); }

// Sizes are indexed from 1, with slot 0 unused. A cluster outside the table counts as empty, so
// "at least 3" on it costs three penalties.
int SizeOf(const std::vector<int>& sizes, int cluster) {
  return cluster >= 1 && cluster < static_cast<int>(sizes.size()) ? sizes[cluster] : 0;
}

// What a size constraint adds: (bound - size) or (size - bound) times the
// penalty when the size is on the wrong side of the bound.
double SizePenalty(const BlockConstraint& c, int size) {
  // The product is formed in 64 bits before it becomes a double. With kind 5, bound 4, size 1 and
  // penalty 10, the excess is 3 and the result 30; a size on the bound costs nothing.
  std::int64_t excess = 0;
  if (c.kind == 5 && size < c.first) excess = c.first - size;
  if (c.kind == 6 && size > c.first) excess = size - c.first;
  return static_cast<double>(excess * static_cast<std::int64_t>(c.penalty));
}

}  // namespace

// Zero passes as an operand, and the penalty itself is not checked. Whether the vertex exists is
// left to the penalty functions, which skip unknown ones.
bool ConstraintOperandsValid(const BlockConstraint& c) {
  return c.kind >= 1 && c.kind <= 6 && c.first >= 0 && c.first <= 255 && c.second >= 0 &&
         c.second <= 255;
}

std::string OneModeConstraintText(const BlockConstraint& c) {
  switch (c.kind) {
    case 1: return Penalty(c) + "Vertex " + N(c.first) + " belongs to Cluster " + N(c.second) + ".";
    case 2:
      return Penalty(c) + "Vertex " + N(c.first) + " does not belong to Cluster " + N(c.second) + ".";
    case 3:
      return Penalty(c) + "Vertices " + N(c.first) + " and " + N(c.second) +
             " belong to the same cluster.";
    case 4:
      return Penalty(c) + "Vertices " + N(c.first) + " and " + N(c.second) +
             " belong to different clusters.";
    // For kinds 5 and 6 `first` is the bound and `second` the cluster, the reverse of how the
    // sentence reads.
    case 5:
      return Penalty(c) + "Cluster " + N(c.second) + " contains at least " + N(c.first) + " vertices";
    case 6:
      return Penalty(c) + "Cluster " + N(c.second) + " contains at most " + N(c.first) + " vertices.";
    default: return Penalty(c);
  }
}

std::string TwoModeConstraintText(const BlockConstraint& c, int firstModeCount, int rowClusters) {
  auto mode = [&](int v) { return v <= firstModeCount ? std::string("ROW") : std::string("COL"); };
  switch (c.kind) {
    case 1:
    case 2: {
      const std::string verb = c.kind == 1 ? " belongs to " : " does not belong to ";
      if (c.first <= firstModeCount)
        return Penalty(c) + "ROW vertex " + N(c.first) + verb + "ROW Cluster " + N(c.second) + ".";
      // Here `second` counts within the column clusters: with 3 row clusters, column cluster 2 is
      // shown as Vexal cluster 5.
      return Penalty(c) + "COL vertex " + N(c.first) + verb + "COL Cluster " + N(c.second) +
             " (Vexal cluster " + N(rowClusters + c.second) + ").";
    }
    case 3:
    case 4: {
      const std::string m = mode(c.first) == mode(c.second) ? mode(c.first) : std::string();
      return Penalty(c) + m + " vertex " + N(c.first) + " and " + m + " vertex " + N(c.second) +
             (c.kind == 3 ? " belong to the same " + m + " cluster."
                          : " belong to different " + m + " clusters.");
    }
    case 5:
    case 6: {
      const std::string bound = c.kind == 5 ? " contains at least " : " contains at most ";
      // Unlike kinds 1 and 2, the size kinds hold the overall cluster number: with 3 row clusters,
      // `second` 5 is column cluster 2.
      if (c.second <= rowClusters)
        return Penalty(c) + "ROW cluster " + N(c.second) + bound + N(c.first) + " vertices.";
      return Penalty(c) + "COL cluster " + N(c.second - rowClusters) + " (Vexal cluster " +
             N(c.second) + ")" + bound + N(c.first) + " vertices.";
    }
    default: return Penalty(c);
  }
}

double OneModeConstraintPenalty(const std::vector<BlockConstraint>& constraints,
                                const std::vector<int>& cluster, const std::vector<int>& sizes) {
  // Slot 0 is unused, so an empty vector gives n = -1 and no vertex passes the test below.
  const int n = static_cast<int>(cluster.size()) - 1;
  auto vertex = [n](int v) { return v >= 1 && v <= n; };
  double total = 0;
  for (const BlockConstraint& c : constraints) {
    switch (c.kind) {
      case 1:
        // Kinds 1 to 4 cost the penalty once when broken, and nothing when a vertex is out of
        // range.
        if (vertex(c.first) && cluster[c.first] != c.second) total += c.penalty;
        break;
      case 2:
        if (vertex(c.first) && cluster[c.first] == c.second) total += c.penalty;
        break;
      case 3:
        if (vertex(c.first) && vertex(c.second) && cluster[c.first] != cluster[c.second])
          total += c.penalty;
        break;
      case 4:
        if (vertex(c.first) && vertex(c.second) && cluster[c.first] == cluster[c.second])
          total += c.penalty;
        break;
      case 5:
      case 6: total += SizePenalty(c, SizeOf(sizes, c.second)); break;
      default: break;
    }
  }
  return total;
}

double TwoModeConstraintPenalty(const std::vector<BlockConstraint>& constraints,
                                const std::vector<int>& rowCluster,
                                const std::vector<int>& colCluster,
                                const std::vector<int>& rowSizes,
                                const std::vector<int>& colSizes, int rowClusters) {
  const int f = static_cast<int>(rowCluster.size()) - 1;
  const int s = static_cast<int>(colCluster.size()) - 1;
  // The cluster of a vertex in its own mode; 0 for a vertex the network lacks.
  auto own = [&](int v, bool& row) {
    row = v <= f;
    if (v >= 1 && v <= f) return rowCluster[v];
    // Column vertices are numbered on after the rows: with 5 rows, vertex 7 reads colCluster[2].
    if (v > f && v - f <= s) return colCluster[v - f];
    return 0;
  };
  double total = 0;
  for (const BlockConstraint& c : constraints) {
    bool rowA = false, rowB = false;
    switch (c.kind) {
      case 1:
      case 2: {
        const int a = own(c.first, rowA);
        if (a == 0) break;
        // One test serves both kinds: kind 1 pays when the clusters differ, kind 2 when they are
        // equal.
        if ((c.kind == 1) == (a != c.second)) total += c.penalty;
        break;
      }
      case 3:
      case 4: {
        const int a = own(c.first, rowA), b = own(c.second, rowB);
        // A row and a column are never in the same cluster, nor apart.
        if (a == 0 || b == 0 || rowA != rowB) break;
        if ((c.kind == 3) == (a != b)) total += c.penalty;
        break;
      }
      case 5:
      case 6: {
        // The overall cluster number picks the table, as in TwoModeConstraintText; column numbers
        // are shifted back to start at 1.
        const int size = c.second <= rowClusters ? SizeOf(rowSizes, c.second)
                                                 : SizeOf(colSizes, c.second - rowClusters);
        total += SizePenalty(c, size);
        break;
      }
      default: break;
    }
  }
  return total;
}

}  // namespace vexal
