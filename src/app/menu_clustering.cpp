// Handlers of Net > Hierarchical Decomposition > Clustering* > Run, of
// Operations > Dissimilarity* (network based and vector based), of
// Operations > Transform > Remove Lines and Direction by partition, and of
// the partitions derived from a network (Net > Partitions > Vertex Labels,
// Vertex Shapes, Bow-Tie, 2-Mode, p-Cliques; Operations > Refine Partition >
// Strong, Weak; Operations > Expand Partition > Greedy Partition), Hierarchy
// > Make Network, Net > Hierarchical Decomposition > Symmetric-Acyclic and
// Clustering with Relational Constraint > Run, Make Partition and Extract
// Subtree, and Operations > Permutation* > R-Enumeration, and Net >
// Transform > Reduction > Hierarchy, Operations > Expand Reduction and
// Operations > Petri > Complete.
#include "app/menu_clustering.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_skeleton.h"
#include "clustering/clustering_tree.h"
#include "clustering/derived_partitions.h"
#include "clustering/dissimilarity.h"
#include "clustering/hierarchy_network.h"
#include "clustering/hierclust.h"
#include "clustering/lines_by_partition.h"
#include "clustering/petri.h"
#include "clustering/reduction.h"
#include "clustering/relconstraint.h"
#include "clustering/renumeration.h"
#include "clustering/symmetric_acyclic.h"
#include "core/selection.h"
#include "core/text.h"
#include "core/state.h"
#include "platform/platform.h"

namespace vexal {

namespace {

// Asks the dendrogram file (and for General the four coefficients), then
// clusters the current network. The folder of the chosen file becomes the
// export folder even when a coefficient question is cancelled.
void HierarchicalClusteringDialog(CommandRun& run) {
  State& st = run.st;
  FileRequest request;
  request.filter = "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps";
  request.initialDir = st.Export_Dir;
  const std::optional<FileAnswer> answer = st.platform.SaveFile(request);
  // A cancelled file choice ends the command before anything is changed, the export folder
  // included.
  if (!answer || answer->files.empty()) return;
  const std::string file = answer->files.front();
  // The option counts from 0 and the methods from 1, so the first radio button gives method 1.
  const int method = st.options.RadioGroup3 + 1;
  LanceWilliams c;
  bool answered = true;
  if (method == kGeneralMethod) {
    // The pairs hold pointers into c, so the answers land in the coefficients directly. They are
    // asked in this order, and the captions must stay beside their own fields.
    for (auto [caption, value] : {std::pair{"Coefficient alpha1", &c.a1},
                                  std::pair{"Coefficient alpha2", &c.a2},
                                  std::pair{"Coefficient beta", &c.b},
                                  std::pair{"Coefficient gamma", &c.g}}) {
      if (!run.AskRealInRange(caption, *value, 0, 1)) {
        // Leaves the loop and not the function, because the folder still has to be stored below.
        answered = false;
        break;
      }
    }
  }
  // The second file filter asks for a dendrogram with numbers (2); any other choice gives labels
  // (1).
  if (answered &&
      HierarchicalClustering(st, method, file, answer->filterIndex == 2 ? 2 : 1, c)) {
    run.PublishAdd(ObjectKind::Hierarchy);
    run.PublishAdd(ObjectKind::Permutation);
  }
  st.Export_Dir = std::filesystem::path(file).parent_path().string();
}

void Run2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork("Input is network (matrix) of dissimilarities!")) return;
  HierarchicalClusteringDialog(run);
}

// Turns the check marks of the menu into one options value, read at the moment the command runs.
// The parameter p comes from the caller because it is asked and not checked.
NeighbourhoodOptions OptionsOf(const CommandRun& run, int p) {
  NeighbourhoodOptions o;
  o.includeVertex = run.Option("Includevertexinitsneighourhood1");
  o.undirected = run.Option("UpperTriangleonly1");
  o.reportMatrix = run.Option("ReportMatrix1");
  o.normalize = run.Option("Normalized4d51");
  o.p = p;
  return o;
}

// Kinds 1-6 are the neighbourhood measures d1-d6, 7-10 the vector measures.
void DissimilarityCommand(CommandContext& ctx, int direction, int kind) {
  CommandRun run(ctx);
  State& st = ctx.st;
  // The direction is set before the first question, so it stays set even when the command is
  // cancelled or refused.
  run.SetDirection(direction);
  std::int32_t p = 1;
  // The question concerns d5 and d6; the other kinds go on with p = 1. Cancelling it ends the
  // command.
  if ((kind == kD5 || kind == kD6) && !run.AskIntegerInRange("Parameter p", "Input p (0, 1, or 2)", p, 0, 2))
    return;
  // Both facts are worked out before the branches because these need them in different
  // combinations. The pointer is tested first, so a missing network or cluster counts as "no" and
  // is not dereferenced.
  const bool hasNetwork = st.CurrentNetwork != nullptr && st.CurrentNetwork->HasVertexData();
  const bool hasCluster = st.CurrentCluster != nullptr && st.CurrentCluster->dimen >= 1;
  // The comparison relies on the order of the kind numbers: the vector measures must stay above
  // the neighbourhood measures.
  if (kind >= kEuclidean) {
    if (!run.Need(hasNetwork && hasCluster && st.CurrentVector != nullptr,
                  "Network, Vector(s), and Cluster with Vector numbers needed!") ||
        !run.Need(ClusterVectorsFitNetwork(st), "All Vectors must be of the same dimension as Network!"))
      return;
    const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
    if (VectorDissimilarities(st, kind, makeNew)) run.PublishInPlace();
    return;
  }
  const NeighbourhoodOptions o = OptionsOf(run, p);
  // With this option the measure is computed for the lines of the network. No cluster is needed,
  // and no clustering follows.
  if (run.Option("amongconn1")) {
    if (!run.NeedVertexData()) return;
    // For d1 to d4 the rule decides whether a new network is made; d5 and d6 make one without
    // consulting it.
    const bool makeNew = kind <= kD4 ? run.MakeNewNetwork(NewNetworkRule::Always) : true;
    // Set by hand because d5 and d6 skip MakeNewNetwork. PublishInPlace then finds the same choice
    // in the run that the worker was given.
    run.newNetwork = makeNew;
    if (LineDissimilarities(st, kind, o, makeNew)) run.PublishInPlace();
    return;
  }
  if (!run.Need(hasNetwork && hasCluster, "Network and Cluster with Vertices numbers needed!")) return;
  if (!NeighbourhoodDissimilarities(st, kind, o)) return;
  // The matrix is published before the dialog because the clustering works on the current network.
  // When the file choice is cancelled, the matrix stays as a result of its own.
  run.PublishAdd(ObjectKind::Network);
  HierarchicalClusteringDialog(run);
}

// The lines of the current network by the classes of the current
// partition: a copy below the large-network limit, asked above it.
void RemoveLinesInsideClusters1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot execute operation!")) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  std::string list;
  // A cancelled list ends the command before the worker has touched the network.
  if (!InputRangeList(ctx.st, "Select clusters", std::string(kRangeListPrompt), list)) return;
  // The worker expects the list in brackets: the answer "2" is passed as "[2]".
  if (RemoveLinesInsideClusters(ctx.st, "[" + list + "]", makeNew)) run.PublishInPlace();
}

void LinesBetweenClusters1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot execute operation!")) return;
  if (RemoveLinesBetweenClusters(ctx.st, run.MakeNewNetwork(NewNetworkRule::LimitBound)))
    run.PublishInPlace();
}

// Serves two items: with edges true the worker removes edges, otherwise arcs. The two clusters may
// be the same.
void BetweenTwoClustersClick(CommandContext& ctx, bool edges) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot execute operation!")) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  std::int32_t first = 1;
  if (!run.AskInteger("First cluster", "Select first cluster", first)) return;
  // The first answer is offered for the second question, so after 3 the user finds 3 there and can
  // confirm it to mean lines within cluster 3.
  std::int32_t second = first;
  if (!run.AskInteger("Second cluster", "Select second cluster", second)) return;
  if (RemoveLinesBetweenTwoClusters(ctx.st, edges, first, second, makeNew)) run.PublishInPlace();
}

void DirectionClick(CommandContext& ctx, bool increasing) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  // Answering No is a choice and not a cancellation: the lines within clusters are kept and the
  // command goes on.
  const bool deleteWithin = run.AskYesNo("Delete lines within clusters?");
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (DirectLinesByPartition(ctx.st, increasing, deleteWithin, makeNew)) run.PublishInPlace();
}

// RefinePartition gets no mode argument; the direction reaches it through SetDirection, which must
// therefore come first.
void RefineClick(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  run.SetDirection(mode);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot Refine Partition!")) return;
  if (RefinePartition(ctx.st)) run.PublishAdd(ObjectKind::Partition);
}

void GreedyClick(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  run.SetDirection(mode);
  std::int32_t depth = 1;
  if (!run.AskInteger("Depth to go ", "", depth)) return;
  // The bracket opens after the question, so the cancelled path above has nothing to close.
  run.BeginCommand("Greedy");
  if (ExpandPartitionGreedy(ctx.st, depth)) run.PublishAdd(ObjectKind::Partition);
  run.EndCommand();
}

void BowTie11Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Bow-tie partition");
  // The result is kept in a variable so that EndCommand runs in both cases and the partition is
  // published after it.
  const bool made = BowTiePartition(ctx.st);
  run.EndCommand();
  if (made) run.PublishAdd(ObjectKind::Partition);
}

void PCliquesClick(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // One half is just the preset. No range is given with this question, so the handler passes on
  // whatever number was accepted.
  double p = 0.5;
  if (!run.AskReal("Proportion of linkage with members of group ", "", p)) return;
  // The direction must be set before the worker runs, since the worker receives the proportion
  // alone.
  run.SetDirection(mode);
  run.BeginCommand("Negopy");
  const bool made = PCliquesPartition(ctx.st, p);
  run.EndCommand();
  if (made) run.PublishAdd(ObjectKind::Partition);
}

void AcyclicSymmetric1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  const bool made = SymmetricAcyclicDecomposition(ctx.st);
  // The networks and partitions of the levels stay, even without a result.
  run.PublishRefill(ObjectKind::Network);
  run.PublishRefill(ObjectKind::Partition);
  run.PublishRefill(ObjectKind::Hierarchy);
  // The message comes last, after the publishing, so it does not hold back the networks and
  // partitions that were made.
  if (!made) run.Need(false, "There are no bidirected arcs or edges in Network.");
}

void MakeNetwork1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Hierarchy)) return;
  const bool units = run.AskYesNo("Export also units not only clusters?");
  // The pointer stays null unless units are exported, a network is present and the user agrees.
  // The label question is skipped when either of the first two fails.
  const net1* labels = nullptr;
  if (units && ctx.st.CurrentNetwork != nullptr && run.AskYesNo("Use labels of vertices from network?"))
    labels = ctx.st.CurrentNetwork;
  if (HierarchyToNetwork(ctx.st, units, labels)) run.PublishAdd(ObjectKind::Network);
}

void Run4Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  const Options& o = ctx.st.options;
  // Both options count from 0 while the worker counts from 1, so method 0 with strategy 0 is
  // passed as 1 and 1.
  if (!RelationalConstraintClustering(ctx.st, o.method + 1, o.Strategy + 1)) return;
  run.PublishRefill(ObjectKind::Partition);
  run.PublishRefill(ObjectKind::Vector);
  run.PublishAdd(ObjectKind::Permutation);
}

constexpr const char* kTreeAndHeights = "Select Partition with tree and Vector with heights/sizes!";

// A partition that is no clustering tree is refused before any question.
bool NeedTree(CommandRun& run, const std::string& warning) {
  // The partition must be known to exist before the next line dereferences it.
  if (!run.NeedObject(ObjectKind::Partition, warning)) return false;
  const std::string problem = ClusteringTreeProblem(*run.st.CurrentPartition);
  // An empty problem text means a proper tree. Otherwise the text is added to the warning, so the
  // user learns what is wrong with the partition.
  return run.Need(problem.empty(), warning + " " + problem);
}

// The cheap tests run first: both objects exist and have equal size, so that every tree node has a
// height. The tree itself is examined only after that.
bool NeedTreeAndHeights(CommandRun& run) {
  const State& st = run.st;
  return run.Need(st.CurrentPartition != nullptr && st.CurrentVector != nullptr &&
                      st.CurrentVector->dimen == st.CurrentPartition->dimen,
                  kTreeAndHeights) &&
         NeedTree(run, kTreeAndHeights);
}

// The threshold lies between the smallest non-negative and the largest
// height of the made nodes; the last one used is offered when it lies there.
void Threshold1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!NeedTreeAndHeights(run)) return;
  const clu1& t = *ctx.st.CurrentPartition;
  const vec& v = *ctx.st.CurrentVector;
  // Low starts far above expected heights and high at 0, so the loop can narrow both from the made
  // nodes.
  double low = 1e15, high = 0;
  // A tree of n units has 2n - 1 nodes, the units first. With dimen 7 the units are 1 to 4 and the
  // made nodes 5 to 7.
  for (int x = (t.dimen + 1) / 2 + 1; x <= t.dimen; ++x) {
    high = std::max(high, v.p[static_cast<std::size_t>(x)]);
    // A negative height is left out of the lower bound, while it cannot raise the upper one, which
    // starts at 0.
    if (v.p[static_cast<std::size_t>(x)] >= 0) low = std::min(low, v.p[static_cast<std::size_t>(x)]);
  }
  // When no made node has a non-negative height, low still holds its start value. It is then
  // lowered to high, which gives a valid range from 0 to 0.
  if (low > high) low = high;
  double threshold = StrToDoubleOrZero(run.Hint());
  // The negated test also catches a value that is not a number. With bounds 1 and 5 a stored hint
  // of 0 is replaced by the middle, 3.
  if (!(threshold >= low && threshold <= high)) threshold = (low + high) / 2;
  if (!run.AskRealInRange("Input threshold value", threshold, low, high)) return;
  if (!PartitionFromClusteringTreeByThreshold(ctx.st, threshold)) return;
  run.PublishAdd(ObjectKind::Partition);
  // Kept as text with four decimals after a successful run, to be offered the next time.
  run.RememberHint(RealToStr(0, 4, threshold));
}

void SizeofCluster1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!NeedTree(run, "Select Partition with tree!")) return;
  // The number of units in the tree, which is the largest size a cluster can have: 4 for dimen 7.
  const std::int32_t most = (ctx.st.CurrentPartition->dimen + 1) / 2;
  // Must precede the clamp, whose lower bound may not exceed its upper one.
  if (!run.Need(most >= 2, "Select Partition with tree!")) return;
  // A stored tag from another tree may lie outside the range. With most = 4, a tag of 0 becomes 2
  // and a tag of 9 becomes 4.
  std::int32_t size = std::clamp(run.Tag(), 2, most);
  if (!run.AskIntegerInRange("Determine clusters", "Number of vertices in cluster: [2.." + std::to_string(most) + "]",
                             size, 2, most))
    return;
  if (!PartitionFromClusteringTreeBySize(ctx.st, size)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.RememberTag(size);
}

void MakeHierarchy2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!NeedTreeAndHeights(run)) return;
  const clu1& t = *ctx.st.CurrentPartition;
  // The first made node follows the units: 5 for dimen 7.
  const std::int32_t first = (t.dimen + 1) / 2 + 1;
  std::int32_t top = 0;
  // The entry of a node is the number of its parent, so the largest entry among the made nodes is
  // the highest parent. With entries 7, 7, 0 for nodes 5 to 7, top is 7.
  for (int x = first; x <= t.dimen; ++x) top = std::max(top, t.p[static_cast<std::size_t>(x)]);
  // Without a parent among the made nodes there is no valid range to ask for. This also ensures
  // that first does not exceed top.
  if (!run.Need(top >= first, kTreeAndHeights)) return;
  // A positive tag is the node chosen last time; without one the top node is offered.
  std::int32_t node = run.Tag() > 0 ? run.Tag() : top;
  if (!run.AskIntegerInRange("Generate Hierarchy",
                             "Select node: [" + std::to_string(first) + ".." + std::to_string(top) + "]", node,
                             first, top))
    return;
  if (!HierarchyFromClusteringSubtree(ctx.st, node)) return;
  run.PublishAdd(ObjectKind::Hierarchy);
  run.RememberTag(node);
}

void Negopy1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Permutation, "Network and Permutation of equal size needed!")) return;
  std::int32_t steps = 50;
  if (!run.AskInteger("Maximum number of steps", "", steps)) return;
  run.BeginCommand("R-Enumeration");
  // The item has no direction of its own, so lines of both directions are set for the worker.
  run.SetDirection(ModeAll);
  // Asked inside the bracket; either answer leads on to the worker, so EndCommand is reached.
  const bool weighted = run.AskYesNo("Use weighted average?");
  if (REnumerationPermutation(ctx.st, steps, weighted)) run.PublishAdd(ObjectKind::Permutation);
  run.EndCommand();
}

void Hierarchy3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  run.BeginCommand("Reducing - hierarchy");
  // One reduction gives two objects, the hierarchy and the reduced network, and both are published
  // or neither.
  if (ReduceToHierarchy(ctx.st)) {
    run.PublishAdd(ObjectKind::Hierarchy);
    run.PublishAdd(ObjectKind::Network);
  }
  run.EndCommand();
}

void Reduction1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  const hier* h = ctx.st.CurrentHierarchy;
  // The order of the tests matters: the network is checked before its size is read, and the
  // hierarchy before its text is searched. A colon in that text marks a hierarchy that was read
  // from a file.
  if (!run.NeedVertexData() || !run.Need(h != nullptr && h->dimen >= ctx.st.CurrentNetwork->dimen) ||
      !run.Need(h->vsebina.find(':') == std::string::npos, "Hierarchy must be built, not read from file!", true))
    return;
  run.BeginCommand("Expanding Reduction");
  if (ExpandReduction(ctx.st)) run.PublishAdd(ObjectKind::Network);
  run.EndCommand();
}

void Complete1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.Need(ctx.st.CurrentNetwork != nullptr && ctx.st.CurrentPartition != nullptr,
                "Network and appropriate partition (marking of places) needed!"))
    return;
  // 0 is the preset and means no limit on the depth.
  std::int32_t depth = 0;
  if (!run.AskInteger("Maximum depth", "Input maximum depth (0-no limit)", depth)) return;
  if (ExecutePetriNetComplete(ctx.st, depth)) run.PublishAdd(ObjectKind::Hierarchy);
}

}  // namespace

// Binds the item names to the handlers. Where several items share a handler, a small lambda adds
// the mode, flag or kind that tells them apart.
void RegisterClusteringCommands(CommandRegistry& r) {
  r.Register("Complete1", Complete1Click);
  r.Register("Reduction1", Reduction1Click);
  r.Register("Hierarchy3", Hierarchy3Click);
  r.Register("Negopy1", Negopy1Click);
  r.Register("Threshold1", Threshold1Click);
  r.Register("SizeofCluster1", SizeofCluster1Click);
  r.Register("MakeHierarchy2", MakeHierarchy2Click);
  r.Register("Run4", Run4Click);
  r.Register("MakeNetwork1", MakeNetwork1Click);
  // In the Strong and Weak pairs, Strong stands for the output direction and Weak for all lines.
  r.Register("Strong3", [](CommandContext& c) { RefineClick(c, ModeOutput); });
  r.Register("Weak3", [](CommandContext& c) { RefineClick(c, ModeAll); });
  r.Register("In1", [](CommandContext& c) { GreedyClick(c, ModeInput); });
  r.Register("Out1", [](CommandContext& c) { GreedyClick(c, ModeOutput); });
  r.Register("All4", [](CommandContext& c) { GreedyClick(c, ModeAll); });
  r.Register("BowTie11", BowTie11Click);
  r.Register("AcyclicSymmetric1", AcyclicSymmetric1Click);
  r.Register("Strong2", [](CommandContext& c) { PCliquesClick(c, ModeOutput); });
  r.Register("Weak2", [](CommandContext& c) { PCliquesClick(c, ModeAll); });
  // Both workers have the same signature, so one lambda body serves them. The function pointer is
  // captured by value because the command runs long after this loop has ended.
  for (const auto& [item, worker] : {std::pair{"VertexLabels1", &PartitionByVertexLabels},
                                     std::pair{"VertexShapes1", &PartitionByVertexShapes}})
    r.Register(item, [worker](CommandContext& c) {
      CommandRun run(c);
      // The worker runs only when vertex data is present, and the result is published only when
      // the worker succeeds.
      if (run.NeedVertexData() && worker(c.st)) run.PublishAdd(ObjectKind::Partition);
    });
  r.Register("N2Mode5", [](CommandContext& c) {
    CommandRun run(c);
    if (run.NeedTwoMode() && PartitionByTwoModeSets(c.st)) run.PublishAdd(ObjectKind::Partition);
  });
  r.Register("RemoveLinesInsideClusters1", RemoveLinesInsideClusters1Click);
  r.Register("LinesBetweenClusters1", LinesBetweenClusters1Click);
  // The flag selects the kind of line: false for arcs, true for edges.
  r.Register("Arcs2", [](CommandContext& c) { BetweenTwoClustersClick(c, false); });
  r.Register("Edges2", [](CommandContext& c) { BetweenTwoClustersClick(c, true); });
  // The flag is the increasing argument of DirectionClick: true for EarlierLater1, false for
  // HigherLower1.
  r.Register("EarlierLater1", [](CommandContext& c) { DirectionClick(c, true); });
  r.Register("HigherLower1", [](CommandContext& c) { DirectionClick(c, false); });
  r.Register("Run2", Run2Click);
  // Network based: per measure its Input, Output and All items.
  struct Items {
    int kind;
    const char *input, *output, *all;
  };
  // The numbers in the item names follow no pattern, so they are listed by hand. A new measure
  // with three directions needs one more row.
  for (const Items& m : {Items{kD1, "Input11", "Output12", "All14"},
                         Items{kD2, "Input12", "Output13", "All15"},
                         Items{kD3, "Input14", "Output15", "All18"},
                         Items{kD4, "Input13", "Output14", "All16"}}) {
    // Copied out of the row so that the three lambdas hold their own value; the table is gone when
    // a command runs.
    const int kind = m.kind;
    r.Register(m.input, [kind](CommandContext& c) { DissimilarityCommand(c, ModeInput, kind); });
    r.Register(m.output, [kind](CommandContext& c) { DissimilarityCommand(c, ModeOutput, kind); });
    r.Register(m.all, [kind](CommandContext& c) { DissimilarityCommand(c, ModeAll, kind); });
  }
  // These two measures have a single item and no choice of direction, so ModeAll is fixed.
  r.Register("d51", [](CommandContext& c) { DissimilarityCommand(c, ModeAll, kD5); });
  r.Register("CorrectedManhattan1", [](CommandContext& c) { DissimilarityCommand(c, ModeAll, kD6); });
  // Vector based.
  r.Register("euclid", [](CommandContext& c) { DissimilarityCommand(c, ModeAll, kEuclidean); });
  // The vector measures take no direction argument; ModeAll merely fills the parameter of the
  // shared handler.
  r.Register("Manhattan", [](CommandContext& c) { DissimilarityCommand(c, ModeAll, kManhattan); });
  r.Register("CanberrausingVectorsinCluster1",
             [](CommandContext& c) { DissimilarityCommand(c, ModeAll, kCanberra); });
  r.Register("N1cos2usingVectorsinCluster1",
             [](CommandContext& c) { DissimilarityCommand(c, ModeAll, kCosine); });
}

}  // namespace vexal
