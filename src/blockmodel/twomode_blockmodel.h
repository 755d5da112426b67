// 2-mode generalized blockmodeling: the engine behind "RUN" of the 2-Mode
// BlockModeling window. The rows (first-mode vertices 1..F) are partitioned
// into kr ROW clusters and the columns (second-mode vertices F + 1..n) into
// kc COL clusters so that the criterion over the kr x kc blocks is minimal.
// It follows the plan of the 1-mode engine: random starts or the current
// partition, moves and first-improvement transpositions (rows before
// columns), the Top Ten of a series, "x.tmp", one partition per distinct
// best solution (rows keep their ROW cluster, column j gets kr + its COL
// cluster).
#pragma once

#include <string>
#include <vector>

#include "blockmodel/block_constraints.h"
#include "blockmodel/block_types.h"
#include "blockmodel/blockmodel_report.h"
#include "blockmodel/onemode_blockmodel.h"

namespace vexal {

class State;
struct clu1;

// The ROW and COL clusters of a partition of a 2-mode network: rows take
// their classes, column j the class of vertex F + j minus kr (the largest
// row class). False after telling the user why the partition does not fit
// (class 0, a column class not above every row class, more than 20 ROW or
// COL clusters).
bool CheckTwoModePartition(State& st, const clu1& partition, int firstModeCount, int& kr, int& kc);

class TwoModeBlockmodel : public BlockmodelEngine {
 public:
  TwoModeBlockmodel() : BlockmodelEngine(kTwoModeBlockTypes) {}

  bool ignoreDiagonal = false;  // "2-Mode network from 1-Mode (ignore diagonal)"

  // The series is told by its ROW count; a record keeps its own COL count.
  BlockErrorRules Rules(const State& st) const;
  bool Run(State& st, const BlockmodelRunRequest& request);
};

}  // namespace vexal
