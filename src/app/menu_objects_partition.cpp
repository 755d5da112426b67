// Handlers of the Partition menu (new partitions, and objects derived from
// the current partition) and of the Partitions menu (the current partition
// with the second and third partition of the selectors Drugipart and
// TretjiPart). Most Partitions items hand the selector texts to a front end
// of objects/ that checks, asks, computes and publishes by itself.
#include <algorithm>
#include <string>

#include "app/command_skeleton.h"
#include "app/menu_objects.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/clusters.h"
#include "objects/conversions.h"
#include "objects/hierarchy.h"
#include "objects/partition_compare.h"
#include "objects/partition_ops.h"
#include "objects/permutation_ops.h"

namespace vexal {

std::int32_t NetworkSizeOr(const State& st, std::int32_t fallback) {
  return st.CurrentNetwork != nullptr ? st.CurrentNetwork->dimen : fallback;
}

namespace {

// The list of classes that the partition-based extraction remembers; the
// items that pick classes of a partition offer it first.
std::string LastClassList(CommandContext& ctx) { return ctx.items.Hint("Partition2"); }

const std::string& SecondPartitionTitle(CommandContext& ctx) {
  return ctx.st.selectors.Drugipart.text;
}
const std::string& ThirdPartitionTitle(CommandContext& ctx) {
  return ctx.st.selectors.TretjiPart.text;
}

// ---- Partition ----

void CreateNullPartition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  std::int32_t n = NetworkSizeOr(ctx.st, 1);
  if (!run.AskInteger("Dimension of partition", "", n)) return;
  std::int32_t constant = run.Tag();
  if (!run.AskInteger("Constant", "", constant)) return;
  if (CreateConstantPartition(ctx.st, n, constant) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
  run.RememberTag(constant);
}

void N1Mode3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  // The proposed number of clusters follows the network, not the answer.
  std::int32_t n = NetworkSizeOr(ctx.st, 1);
  std::int32_t clusters = std::min<std::int32_t>(n, 2);
  if (!run.AskInteger("Dimension of partition", "", n)) return;
  // No number of clusters fits a dimension below 1: the question could only
  // be cancelled.
  if (!run.Need(n >= 1, "Dimension of partition must be at least 1!")) return;
  if (!run.AskIntegerInRange("Number of clusters", "between 1 and " + std::to_string(n), clusters,
                             1, n))
    return;
  if (CreateRandomPartition(ctx.st, n, clusters) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
}

void N2Mode7Click(CommandContext& ctx) {
  CommandRun run(ctx);
  const net1* net = ctx.st.CurrentNetwork;
  // The modes of a 2-mode network; a 1-mode network has no first mode, so
  // its vertices are offered for both (0 rows could only be refused).
  std::int32_t rows = 10, cols = 10;
  if (net != nullptr && net->dimen2 > 0) {
    rows = net->dimen2;
    cols = net->dimen - net->dimen2;
  } else if (net != nullptr && net->dimen > 0) {
    rows = cols = net->dimen;
  }
  if (!run.AskInteger("Number of Rows", "Input number of vertices in the first mode", rows)) return;
  if (!run.AskInteger("Number of Cols", "Input number of vertices in the second mode", cols))
    return;
  // Each mode needs at least one cluster, so at least one vertex.
  if (!run.Need(rows >= 1 && cols >= 1, "Numbers of Rows and Cols must be at least 1!")) return;
  std::int32_t rowClusters = run.Tag();
  if (!run.AskIntegerInRange("Number of Row clusters", "between 1 and " + std::to_string(rows),
                             rowClusters, 1, rows))
    return;
  std::int32_t colClusters = StrToIntOrZero(run.Hint());
  if (!run.AskIntegerInRange("Number of Col clusters", "between 1 and " + std::to_string(cols),
                             colClusters, 1, cols))
    return;
  if (CreateRandomTwoModePartition(ctx.st, rows, cols, rowClusters, colClusters) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
  run.RememberTag(rowClusters);
  run.RememberHint(std::to_string(colClusters));
}

void CanonPartition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Partition)) return;
  const bool zeroIsClass = run.AskYesNo("0 legal cluster number?");
  if (CanonizePartition(ctx.st, ctx.st.CurrentPartition, zeroIsClass) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
}

void MakeCluster1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Partition)) return;
  std::string list = LastClassList(ctx);
  if (!ClusterFromPartitionDialog(ctx.st, list)) return;
  run.PublishAdd(ObjectKind::Cluster);
}

void MakeHierarchy1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Partition)) return;
  const bool singles = run.AskYesNo("Make nodes in hierarchy also for single vertices?");
  const bool nested = run.AskYesNo("Make nested clusters?");
  const bool higherInLower = nested && run.AskYesNo("Higher clusters nested in lower?");
  if (HierarchyFromPartition(ctx.st, nested, higherInLower, singles) == nullptr) return;
  run.PublishAdd(ObjectKind::Hierarchy);
}

void MinMaxVector1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Partition, "Partition (and Vector of equal size) needed!")) return;
  const std::size_t vectorsBefore = ctx.st.Vectors.size();
  if (ClusterSizesAndExtremes(ctx.st) == nullptr) return;
  run.PublishAdd(ObjectKind::Partition);
  // With a vector of the partition's size the minima and maxima came too.
  if (ctx.st.Vectors.size() != vectorsBefore) run.PublishRefill(ObjectKind::Vector);
}

// ---- Partitions ----

void ExtractSecondFromFirst1Click(CommandContext& ctx) {
  std::string list = LastClassList(ctx);
  ExtractPartitionDialog(ctx.st, SecondPartitionTitle(ctx), list);
}

void CurrentAccordingtoFirstandSecondExtract1Click(CommandContext& ctx) {
  if (ctx.st.CurrentPartition == nullptr) return;
  std::string list = LastClassList(ctx);
  InsertPartitionDialog(ctx.st, SecondPartitionTitle(ctx), ThirdPartitionTitle(ctx), list);
}

}  // namespace

void RegisterPartitionMenuCommands(CommandRegistry& r) {
  // Partition.
  r.Register("CreateNullPartition1", CreateNullPartition1Click);
  r.Register("N1Mode3", N1Mode3Click);
  r.Register("N2Mode7", N2Mode7Click);
  r.Register("Binarize1", [](CommandContext& c) {
    if (c.st.CurrentPartition != nullptr) BinarizePartitionDialog(c.st);
  });
  r.Register("FuseClusters1", [](CommandContext& c) {
    if (c.st.CurrentPartition != nullptr) FuseClustersDialog(c.st);
  });
  r.Register("CanonPartition1", CanonPartition1Click);
  r.Register("CanonicalPartitionDecreasingfrequencies1", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Partition, ObjectKind::Partition, [](State& st) {
      return CanonizeByDecreasingFrequency(st, st.CurrentPartition);
    });
  });
  r.Register("MakePermutation1", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Partition, ObjectKind::Permutation,
                    [](State& st) { return PermutationFromPartition(st, st.CurrentPartition); });
  });
  r.Register("MakeCluster1", MakeCluster1Click);
  r.Register("MakeHierarchy1", MakeHierarchy1Click);
  r.Register("MakeVector1", [](CommandContext& c) {
    MakeFromCurrent(c, ObjectKind::Partition, ObjectKind::Vector, VectorFromPartition);
  });
  r.Register("MinMaxVector1", MinMaxVector1Click);

  // Partitions.
  r.Register("ExtractSecondFromFirst1", ExtractSecondFromFirst1Click);
  r.Register("AddPartitions1", [](CommandContext& c) {
    CombinePartitionsCommand(c.st, SecondPartitionTitle(c), 1);
  });
  r.Register("Min5", [](CommandContext& c) {
    CombinePartitionsCommand(c.st, SecondPartitionTitle(c), 2);
  });
  r.Register("Max6", [](CommandContext& c) {
    CombinePartitionsCommand(c.st, SecondPartitionTitle(c), 3);
  });
  r.Register("Fuse2", [](CommandContext& c) { FusePartitionsCommand(c.st, SecondPartitionTitle(c)); });
  r.Register("ExpandFirstAccordingtoSecondShrink1", [](CommandContext& c) {
    ExpandPartitionDialog(c.st, SecondPartitionTitle(c));
  });
  r.Register("CurrentAccordingtoFirstandSecondExtract1",
             CurrentAccordingtoFirstandSecondExtract1Click);
  r.Register("Intersection2", [](CommandContext& c) {
    IntersectPartitionsCommand(c.st, SecondPartitionTitle(c));
  });
  r.Register("Coverwith2", [](CommandContext& c) {
    CoverPartitionDialog(c.st, SecondPartitionTitle(c));
  });
  r.Register("Coverwith1", [](CommandContext& c) {
    MergePartitionsCommand(c.st, SecondPartitionTitle(c), ThirdPartitionTitle(c));
  });
  r.Register("CramersV1", [](CommandContext& c) {
    ComparePartitionsCommand(c.st, SecondPartitionTitle(c), 1);
  });
  r.Register("SpearmanRank1", [](CommandContext& c) {
    ComparePartitionsCommand(c.st, SecondPartitionTitle(c), 2);
  });
}

}  // namespace vexal
