// The course of a blockmodeling RUN that both engines share: the checks of
// the network and the given partition, the repetitions of a series with
// their progress lines, the bookkeeping of every solution, the parts of the
// report that both write, and the end of the RUN.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "blockmodel/block_constraints.h"
#include "blockmodel/block_types.h"
#include "blockmodel/blockmodel_report.h"

namespace vexal {

class State;
struct clu1;
struct net1;

inline constexpr int kMaxBlockmodelVertices = 255;

// What one RUN is asked to do.
struct BlockmodelRunRequest {
  bool random = true;        // random starts; otherwise the current partition is optimised
  int clusters = 2;          // random mode: k (1-mode) or the ROW count (2-mode)
  int columnClusters = 2;    // 2-mode random mode: the COL count
  int repetitions = 100;     // random mode
  std::string modelName = "Structural Equivalence";
  bool shortReport = true;   // Operations > Blockmodeling* > Short Report
  bool restricted = true;    // ... > Restricted Options: no parameter lines
  bool trace = false;        // trace lines of every accepted move and swap
};

// What the engines keep from one RUN to the next: the model, the type
// parameters, the error kind, the averaging rule, the constraints and the
// running series.
class BlockmodelEngine {
 public:
  explicit BlockmodelEngine(int typeCount) : types(typeCount) {}

  BlockModelTable model;
  BlockTypeParameters types;
  int errorKind = 1;  // 1 constant, 2 size
  int averaging = 0;  // 0 without values, 1 averages
  std::vector<BlockConstraint> constraints;
  // Full evaluation after every move instead (the reference of the tests).
  bool incremental = true;
  BlockmodelSeries series;

  // The partitions made by the last RUN (the first is current).
  const std::vector<clu1*>& Results() const { return results_; }

 protected:
  std::vector<clu1*> results_;
};

// The current network when a RUN may use it; null after the warning.
net1* BlockmodelNetwork(State& st);
// The current partition when it covers the network; null after the warning.
const clu1* BlockmodelGivenPartition(State& st, int n);

// The repetitions of a RUN: the progress lines of random mode, the counter,
// and the set-up of the series (continued while the number of clusters and
// the network stay the same, else started again).
class BlockmodelRepetitions {
 public:
  BlockmodelRepetitions(State& st, BlockmodelSeries& series, const BinaryMatrix& m,
                        const BlockmodelRunRequest& request);
  // The next repetition with `clusters` (random mode); false when done.
  bool Next(int clusters);
  // Given-partition mode: the series of its number of clusters.
  void UseSeries(int clusters);
  int Repetition() const { return repetition_; }

  // Reports a solution: its "Repetition" line when it reaches the best so
  // far, its place in the Top Ten, and its exact-fit line.
  void Record(const BlockSolution& s, const std::string& clusterSets);

 private:
  State& st_;
  BlockmodelSeries& series_;
  const BinaryMatrix& m_;
  bool random_;
  int wanted_;
  int repetition_ = 0;
  bool startedThisRun_ = false;
  double lastProgress_ = 0;
};

// Creates "x.tmp" with its first lines (the model's name and a line of
// dashes) and seeds the random generator; false after the warning when the
// file cannot be written.
bool OpenBlockmodelReport(State& st, BlockReport& report, const std::string& modelName);
// Writes the lines of the constraints after the model definition.
void WriteConstraintLines(BlockReport& report, const std::vector<std::string>& texts);
// "Initial Image Matrix: ", "Initial Error Matrix: ", "Initial error = ".
void WriteInitialMatrices(BlockReport& report, int rows, int columns,
                          const std::function<const BlockChoice&(int, int)>& choice, double error);
// " Top Ten" and a line for each record.
void WriteTopTen(BlockReport& report, const BlockmodelSeries& series,
                 const std::function<std::string(const BlockSolution&)>& sets);
// The final image, error and (averaging rule) value matrices and the final error.
void WriteFinalMatrices(BlockReport& report, int rows, int columns,
                        const std::function<const BlockChoice&(int, int)>& choice,
                        const std::function<double(int, int)>* value, double error,
                        std::size_t solutions);
// Closes the report, shows the report window and appends the file to it.
void FinishBlockmodelRun(State& st, BlockReport& report, const std::string& caption);

}  // namespace vexal
