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
#include "blockmodel/blockmodel_run.h"

namespace vexal {

class State;
struct clu1;

// The classes of a partition that a blockmodel can start from: every class
// 1..20. Returns the largest class, or 0 after telling the user why the
// partition does not fit ("Value 0 in partition not allowed!", or the
// 20-cluster limit).
int CheckBlockmodelPartition(State& st, const clu1& partition);

class OneModeBlockmodel : public BlockmodelEngine {
 public:
  OneModeBlockmodel() : BlockmodelEngine(kOneModeBlockTypes) {}

  // The rules of the criterion with the densities and the minimum size of
  // the options.
  BlockErrorRules Rules(const State& st) const;

  // The whole RUN on the current network (and partition). False when it
  // was refused before anything ran (a message told why).
  bool Run(State& st, const BlockmodelRunRequest& request);
};

}  // namespace vexal
