// What the blockmodeling runs share: the Top Ten of a series of repetitions,
// the text report "x.tmp" (matrices, model, parameters, cluster sets) and the
// result partitions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blockmodel/block_evaluation.h"
#include "blockmodel/block_types.h"
#include "core/text.h"

namespace vexal {

class State;
struct net1;

inline constexpr double kEmptySolutionError = 2e10;
inline constexpr int kTopTenSize = 10;

// One solution: the cluster of every vertex (1-mode) or row, and of every
// column (2-mode); element 0 unused.
struct BlockSolution {
  int repetition = 0;
  double error = kEmptySolutionError;
  int rowClusters = 0, columnClusters = 0;
  std::vector<int> rows, columns;
};

// A series: the repetitions with one number of clusters on one network. It
// carries over to the next RUN while both stay the same.
struct BlockmodelSeries {
  int clusters = 0;  // k (1-mode) or the ROW count (2-mode); 0 before the first
  BinaryMatrix matrix;
  std::array<BlockSolution, kTopTenSize> top;
  bool headingArmed = true;  // " Equivalences" not yet written in this series

  void Reset(int k, const BinaryMatrix& m);
  // Inserts a solution better than the tenth: equal errors keep the older
  // solution first, the tenth falls out. False when it is not better.
  bool Insert(const BlockSolution& s);
};

// The 0/1 matrices of a network: every line of a value other than 0 sets
// its cell (an edge both cells, a loop the diagonal); 2-mode: the lines
// between a first-mode vertex i and a second-mode vertex j set (i, j - F).
BinaryMatrix OneModeMatrix(const net1& net);
BinaryMatrix TwoModeMatrix(const net1& net);

// " { 1 2 } { 3 4 }  ": per cluster 1..k its members ascending.
std::string ClusterSetsText(const std::vector<int>& cluster, int k);

// The members of every cluster 1..k in ascending order.
std::vector<std::vector<int>> ClusterMembers(const std::vector<int>& cluster, int k);
// The vertices cluster by cluster, ascending within a cluster (1-based, element 0 unused).
std::vector<int> ClusterOrder(const std::vector<int>& cluster, int k);

// Two partitions equal after renumbering the classes in order of first appearance.
bool SameClassesUpToNumbering(const std::vector<int>& a, const std::vector<int>& b);

// The text report of a run, "x.tmp" in the working directory.
class BlockReport {
 public:
  // Creates the file (UTF-8); false after the warning when it cannot.
  bool Create(State& st);
  void Line(const std::string& text) { out_.WriteOutputLine(text); }
  // Closes the file; false after a warning when a write failed.
  bool Close(State& st);

  // A matrix block: an empty line, the title, an empty line, the matrix, an
  // empty line. Vertex matrices list the cells in the orders given (1-based).
  void VertexMatrix(const std::string& title, const BinaryMatrix& m, const std::vector<int>& rowOrder,
                    const std::vector<int>& colOrder);
  // Image, error and value matrices of rows x columns blocks.
  void ImageMatrix(const std::string& title, int rows, int columns,
                   const std::function<const BlockChoice&(int, int)>& choice);
  void ErrorMatrix(const std::string& title, int rows, int columns,
                   const std::function<const BlockChoice&(int, int)>& choice);
  void ValueMatrix(int rows, int columns, const std::function<double(int, int)>& value);
  // "Image matrix definition:" and "Image matrix penalties:" of the model
  // for rows x columns clusters.
  void ModelDefinition(const BlockModelTable& model, int rows, int columns);
  // The parameter lines of an unrestricted run: error type, minimum size,
  // averaging rule, the weights table; the density line is the caller's.
  void Parameters(const BlockTypeParameters& types, const BlockErrorRules& rules,
                  const std::string& minimumCaption);
  // Member lines: each member in width 4, 20 to a line.
  void Members(const std::vector<int>& members);

 private:
  // A block of rows x columns cells: the column numbers after `lead` blanks
  // in `width`, each row its number in width 6, a blank and its cells.
  void Grid(const std::string& title, int lead, int width, int rows, int columns,
            const std::function<std::string(int, int)>& cell);
  std::string fileName_;
  TextWriter out_;
};

// Result partitions: for every solution of the Top Ten with the best error
// (the first ones first) that differs from those already made, a new
// partition of n vertices made by `values`, titled by `title(s)` for the s-th
// one, added to the partition selector. Returns the partitions made; the
// first becomes current and shown.
std::vector<struct clu1*> MakeResultPartitions(
    State& st, const BlockmodelSeries& series, int n,
    const std::function<std::vector<int>(const BlockSolution&)>& values,
    const std::function<std::string(int)>& title);

// " <p>% finished. Time spent: <h:mm:ss>" after more than 10 seconds.
void BlockmodelProgress(State& st, double& lastTime, int done, int wanted);

// The exact-fit line of the report window: under " Equivalences", the
// repetition and the cluster sets.
void ReportExactFit(State& st, BlockmodelSeries& series, bool startedThisRun,
                    const std::string& line);

}  // namespace vexal
