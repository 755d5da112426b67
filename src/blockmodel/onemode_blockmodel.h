// 1-mode generalized blockmodeling: the engine behind "RUN" of the 1-Mode
// BlockModeling window. It searches partitions of the current network's
// vertices into k clusters that minimise the criterion (block errors plus
// constraint penalties), from many random starts or from the current
// partition, keeps the ten best solutions of a series, writes its report to
// "x.tmp" in the working directory, appends it to the report window, and
// makes one partition for every distinct best solution.
//
// The engine lives as long as the program: its model, parameters and the
// running series carry over from one RUN to the next.
#pragma once

#include <string>
#include <vector>

#include "blockmodel/block_constraints.h"
#include "blockmodel/block_types.h"
#include "blockmodel/blockmodel_report.h"

namespace vexal {

class State;
struct clu1;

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

// The classes of a partition that a blockmodel can start from: every class
// 1..20. Returns the largest class, or 0 after telling the user why the
// partition does not fit ("Value 0 in partition not allowed!", or the
// 20-cluster limit).
int CheckBlockmodelPartition(State& st, const clu1& partition);

class OneModeBlockmodel {
 public:
  OneModeBlockmodel();

  BlockModelTable model;
  BlockTypeParameters types{kOneModeBlockTypes};
  int errorKind = 1;  // 1 constant, 2 size
  int averaging = 0;  // 0 without values, 1 averages
  std::vector<BlockConstraint> constraints;
  // Full evaluation after every move (the reference of the tests).
  bool incremental = true;

  BlockmodelSeries series;

  // The rules of the criterion with the densities and the minimum size of
  // the options.
  BlockErrorRules Rules(const State& st) const;

  // The whole RUN on the current network (and partition). False when it
  // was refused before anything ran (a message told why).
  bool Run(State& st, const BlockmodelRunRequest& request);

  // The partitions made by the last RUN (the first is current).
  const std::vector<clu1*>& Results() const { return results_; }

 private:
  std::vector<clu1*> results_;
};

}  // namespace vexal
