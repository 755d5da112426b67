// Handlers of Net > Transform > Reduction (Degree, Subdivisions, Design
// (McCabe), Structural (flow graph)), Operations > Identify, the genealogical
// and generational layers of Net > Partitions > Depth and Operations > Refine
// Partition > Layers, Operations > Extract from Network > to GEDCOM. Each follows the skeleton of
// command_skeleton.h.
#include <optional>
#include <string>

#include "app/command_skeleton.h"
#include "app/menu_transform.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/state.h"
#include "files/gedcom_extract.h"
#include "platform/platform.h"
#include "transform/genealogy.h"
#include "transform/reductions.h"

namespace vexal {

namespace {

// The handlers check their operands through CommandRun, call a worker that reads the current
// objects from State, and publish results only after the worker succeeds. Most add a new object
// beside the current ones, while the degree reduction may instead change the current network. The
// GEDCOM item publishes nothing, since its result is a file. Operand checks come before the
// questions, so the user is not asked anything about a command that cannot run.
constexpr const char* kClusterOnly = "VerticesinClusteronly1";

// Serves the input, output and all variants, which differ only in mode. The bound, the recursion
// and the choice of a new network are settled before ReduceByDegree starts, so a refusal or a
// cancelled bound leaves the network as it was.
void DegreeReduction(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool clusterOnly = run.Option(kClusterOnly);
  // The cluster is required only while the option is on; otherwise a missing cluster does not
  // matter.
  if (clusterOnly && !run.Need(ctx.st.CurrentCluster != nullptr, "Network and Cluster needed!"))
    return;
  run.SetDirection(mode);
  std::int32_t k = run.Tag();
  if (!run.AskInteger("Minimum degree of vertices", "", k)) return;
  // Stored only after the question is accepted, so cancelling keeps the earlier bound as the next
  // default.
  run.RememberTag(k);
  const bool recursive = run.AskYesNo("Repeat recursively - as long as possible?");
  // The same flag goes to the worker and to PublishInPlace. The two must agree, or the publishing
  // would not match the network that was actually changed or made.
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (!ReduceByDegree(ctx.st, k, recursive, makeNew, clusterOnly)) return;
  run.PublishInPlace(makeNew);
  run.PublishAdd(ObjectKind::Partition);
}

void Betweenness1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (ReduceSubdivisions(ctx.st)) run.PublishAdd(ObjectKind::Network);
}

void McCabe1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Natwork and Partition of equal size needed!")) return;
  if (ReduceMcCabe(ctx.st)) run.PublishAdd(ObjectKind::Network);
}

void Structuralflowgraph1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Reducing - Structural (program flow graph)");
  // There is no return between BeginCommand and EndCommand, so the report block is closed even
  // when the reduction fails.
  if (ReduceFlowGraph(ctx.st)) run.PublishAdd(ObjectKind::Network);
  run.EndCommand();
}

void Identify1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Dimensions of Network and Partition do not match!"))
    return;
  std::int32_t bad = 0;
  const std::int32_t n = ctx.st.CurrentNetwork->dimen;
  // Must precede IdentifyVertices, whose outcome is not tested: this check is what stops an
  // unsuitable partition. It also fills bad, which the refusal text uses together with n.
  const IdentifyProblem problem = CheckIdentifyClasses(*ctx.st.CurrentPartition, n, bad);
  if (problem != IdentifyProblem::None) {
    run.Refuse(IdentifyProblemText(problem, bad, n, false));
    return;
  }
  IdentifyVertices(ctx.st);
  run.PublishAdd(ObjectKind::Network);
}

// Net > Partitions > Depth > Genealogical and Generational.
template <class Worker>
void LayerPartition(CommandContext& ctx, const char* title, Worker&& worker) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand(title);
  if (worker(ctx.st)) run.PublishAdd(ObjectKind::Partition);
  run.EndCommand();
}

void Layers1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Cannot Refine Partition!")) return;
  if (RefineLayers(ctx.st)) run.PublishAdd(ObjectKind::Partition);
}

// Asks for the file first and the clusters second. Cancelling either one returns before the
// extraction is called.
void toGEDCOM1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
  FileRequest request;
  request.title = "Save GEDCOM file";
  request.filter = "GEDCOM (*.ged)|*.ged|All files (*.*)|*.*";
  request.defaultExt = "ged";
  request.initialDir = ctx.st.Net_Dir;
  const std::optional<FileAnswer> answer = ctx.st.platform.SaveFile(request);
  // An answer with an empty file list counts as a cancel, because front() below needs at least one
  // entry.
  if (!answer || answer->files.empty()) return;
  std::string list = "1";
  if (!run.AskRangeList("Select clusters", "Example: 1-3,6,9-15", list)) return;
  // The worker gets the list in brackets: the answer 1-3,6 is passed as [1-3,6], and the untouched
  // default as [1].
  ExtractGedcomByPartition(ctx.st, answer->files.front(), "[" + list + "]");
}

}  // namespace

void RegisterReductionCommands(CommandRegistry& r) {
  r.Register("Input3", [](CommandContext& c) { DegreeReduction(c, ModeInput); });
  r.Register("Output4", [](CommandContext& c) { DegreeReduction(c, ModeOutput); });
  r.Register("All5", [](CommandContext& c) { DegreeReduction(c, ModeAll); });
  r.Register("Betweenness1", Betweenness1Click);
  r.Register("McCabe1", McCabe1Click);
  r.Register("Structuralflowgraph1", Structuralflowgraph1Click);
  r.Register("Identify1", Identify1Click);
  // The wrapper supplies the report title and the worker, so both depth items share the checks and
  // publishing of LayerPartition.
  r.Register("Genealogy21", [](CommandContext& c) {
    LayerPartition(c, "Genealogy Layers", GenealogyLayersByOption);
  });
  r.Register("DAGWuad2", [](CommandContext& c) {
    LayerPartition(c, "Generational depth partition", GenerationalLayers);
  });
  r.Register("Layers1", Layers1Click);
  r.Register("toGEDCOM1", toGEDCOM1Click);
}

}  // namespace vexal
