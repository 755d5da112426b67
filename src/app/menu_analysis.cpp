// Handlers of the structural analysis items: Net > Components (Strong, Weak),
// Net > Partitions > Degree / Core / Depth > Acyclic, Net > Numbering (depth
// and breadth first, Reverse Cuthill-McKee), Net > Vector > Centrality, and
// the Info reports (Network > General and Indices, Partition, Vector,
// Hierarchy, Memory).
#include "analysis/centrality.h"
#include "analysis/components.h"
#include "analysis/degrees.h"
#include "analysis/netinfo.h"
#include "analysis/numberings.h"
#include "analysis/objectinfo.h"
#include "app/command_skeleton.h"
#include "app/menu_analysis.h"
#include "core/bracket.h"
#include "core/state.h"

namespace vexal {

namespace {

// Runs the analysis workers on the current network, partition, vector or hierarchy of the State
// and hands their results on. A handler opens a CommandRun, leaves at once when the object it
// needs is missing, asks its questions, calls the worker and then publishes the new objects by
// kind. Publishing comes after the worker because the worker puts its result into the State. The
// Info handlers write reports and publish nothing. RegisterAnalysisCommands ties the menu item
// names to the handlers and fixes the mode numbers they pass.
void Components(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // The value kept from the last run is offered as the minimum. It is stored again after an
  // answer, so a cancelled question leaves the old one.
  std::int32_t minimum = run.Tag();
  if (!run.AskInteger("Minimum size of components", "", minimum)) return;
  run.RememberTag(minimum);
  ComponentPartition(ctx.st, ctx.st.CurrentPartition, mode, minimum, true);
  run.PublishAdd(ObjectKind::Partition);
}

// One worker call yields two results, a partition and a vector, so both kinds are published. When
// the worker fails, neither is.
void Degrees(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.SetDirection(mode);
  if (!DegreePartition(ctx.st, ctx.st.CurrentPartition, mode)) return;
  run.PublishAdd(ObjectKind::Partition);
  run.PublishAdd(ObjectKind::Vector);
}

// CorePartition takes no mode argument, so SetDirection must come before the call for the choice
// to reach it.
void Cores(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.SetDirection(mode);
  if (!CorePartition(ctx.st, ctx.st.CurrentPartition)) return;
  run.PublishAdd(ObjectKind::Partition);
}

void Acyclic1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Depth Partition of acyclic network");
  // The depth doubles as the success flag: zero or less means that a cycle was found and there is
  // no partition to publish.
  const int depth = DepthPartition(ctx.st, ctx.st.CurrentPartition);
  if (depth <= 0) {
    // The early return has to close the bracket that BeginCommand opened, just as the normal path
    // does.
    run.EndCommand();
    run.Refuse("Network is not acyclic!");
    return;
  }
  run.PublishAdd(ObjectKind::Partition);
  run.EndCommand();
}

// The method and the mode are passed straight to the worker, which reports no failure here, so a
// permutation is published whenever a network is present.
void SearchNumbering(CommandContext& ctx, int method, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  run.BeginCommand("Numbering");
  ComputeSearchNumbering(ctx.st, method, mode);
  run.EndCommand();
  run.PublishAdd(ObjectKind::Permutation);
}

void ReverseCuthillMcKee1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // 0 is both the preset and the answer for a random start. With 10 vertices the question accepts
  // 0 to 10.
  std::int32_t start = 0;
  if (!run.AskIntegerInRange("Starting vertex", "0 - Random vertex", start, 0,
                             ctx.st.CurrentNetwork->dimen))
    return;
  run.BeginCommand("Reverse Cuthill-McKee Numbering");
  ComputeRcmNumbering(ctx.st, start);
  run.EndCommand();
  run.PublishAdd(ObjectKind::Permutation);
}

void Closeness(CommandContext& ctx, int mode) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!ComputeClosenessCentrality(ctx.st, mode)) return;
  run.PublishAdd(ObjectKind::Vector);
}

void Betweenness2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (!ComputeBetweennessCentrality(ctx.st)) return;
  run.PublishAdd(ObjectKind::Vector);
}

void General1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ReportNetworkInfo(ctx.st, 0, kAskLineRanking);
}

void Indices1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ReportNetworkIndices(ctx.st);
}

void Clustering3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Partition)) return;
  // The class array of the partition is passed by address. Hierarchy4Click calls the same report
  // with a null pointer instead.
  ReportPartitionInfo(ctx.st, &ctx.st.CurrentPartition->p, 0, 0, -1);
}

void Vector3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Vector)) return;
  // CurrentLine is shared through the State, so it is emptied to keep text of an earlier command
  // out of this report.
  ctx.st.CurrentLine.clear();
  ReportVectorInfo(ctx.st, 0, kAskVectorRanking);
}

void Hierarchy4Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Hierarchy)) return;
  // There is no class array to pass for a hierarchy; the null pointer tells the report so.
  ReportPartitionInfo(ctx.st, nullptr, 0, 0, -1);
}

// ---- Info > Network > Vertex Label -> Vertex Number ----

void VertexLabelVertexNumber1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  // Having a network is not enough here, because the label is read from its vertex data below.
  if (!run.NeedVertexData()) return;
  State& st = ctx.st;
  std::int32_t v = run.Tag();
  if (!run.AskVertex(v, "Select vertex number or label")) return;
  run.RememberTag(v);
  BeginReport(st, "Vertex number and its label");
  // For vertex 3 with the label "a" the line reads "3. a".
  ReportLine(st, std::to_string(v) + ". " + st.CurrentNetwork->vd[v].id);
  EndCommandNoTime(st);
}

}  // namespace

// The item names are the keys by which the commands are registered, so they must match the menu's
// names exactly. For degrees, cores and closeness the modes run 0, 1, 2.
void RegisterAnalysisCommands(CommandRegistry& r) {
  r.Register("VertexLabelVertexNumber1", VertexLabelVertexNumber1Click);
  r.Register("Strong1", [](CommandContext& c) { Components(c, kStrongComponents); });
  r.Register("Weak1", [](CommandContext& c) { Components(c, kWeakComponents); });
  r.Register("Inout1", [](CommandContext& c) { Degrees(c, 0); });
  r.Register("Output1", [](CommandContext& c) { Degrees(c, 1); });
  r.Register("All1", [](CommandContext& c) { Degrees(c, 2); });
  r.Register("Input1", [](CommandContext& c) { Cores(c, 0); });
  r.Register("Output2", [](CommandContext& c) { Cores(c, 1); });
  r.Register("All2", [](CommandContext& c) { Cores(c, 2); });
  r.Register("Acyclic1", Acyclic1Click);
  // The first number is the search method, shared by the Strong and Weak items of a pair; the
  // second is 1 for Strong and 2 for Weak.
  r.Register("Strong4", [](CommandContext& c) { SearchNumbering(c, 1, 1); });
  r.Register("Weak4", [](CommandContext& c) { SearchNumbering(c, 1, 2); });
  r.Register("Strong5", [](CommandContext& c) { SearchNumbering(c, 2, 1); });
  r.Register("Weak5", [](CommandContext& c) { SearchNumbering(c, 2, 2); });
  r.Register("ReverseCuthillMcKee1", ReverseCuthillMcKee1Click);
  r.Register("Input17", [](CommandContext& c) { Closeness(c, 0); });
  r.Register("Output18", [](CommandContext& c) { Closeness(c, 1); });
  r.Register("All21", [](CommandContext& c) { Closeness(c, 2); });
  r.Register("Betweenness2", Betweenness2Click);
  r.Register("General1", General1Click);
  r.Register("Indices1", Indices1Click);
  r.Register("Clustering3", Clustering3Click);
  r.Register("Vector3", Vector3Click);
  r.Register("Hierarchy4", Hierarchy4Click);
  r.Register("Memory1", [](CommandContext& c) { ReportMemoryStatus(c.st); });
}

}  // namespace vexal
