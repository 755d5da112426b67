// Handlers of the Info reports: Network > General, Indices, Line Values,
// Multiple Relations and Vertex Label -> Vertex Number, the recoding of line
// values, Partition, Vector, Hierarchy and Memory.
#include "app/menu_info.h"

#include "analysis/linevalues.h"
#include "analysis/netinfo.h"
#include "analysis/objectinfo.h"
#include "app/command_skeleton.h"
#include "core/bracket.h"
#include "core/state.h"

namespace vexal {

namespace {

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
  ReportPartitionInfo(ctx.st, &ctx.st.CurrentPartition->p, 0, 0, -1);
}

void Vector3Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Vector)) return;
  ctx.st.CurrentLine.clear();
  ReportVectorInfo(ctx.st, 0, kAskVectorRanking);
}

void Hierarchy4Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedObject(ObjectKind::Hierarchy)) return;
  ReportPartitionInfo(ctx.st, nullptr, 0, 0, -1);
}

// ---- Info > Network > Vertex Label -> Vertex Number ----

void VertexLabelVertexNumber1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  State& st = ctx.st;
  std::int32_t v = run.Tag();
  if (!run.AskVertex(v, "Select vertex number or label")) return;
  run.RememberTag(v);
  BeginReport(st, "Vertex number and its label");
  ReportLine(st, std::to_string(v) + ". " + st.CurrentNetwork->vd[v].id);
  EndCommandNoTime(st);
}

// Info > Network > Line Values: the question about the intervals starts
// from its own default, not from an earlier answer.
void LineValues1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ctx.st.CurrentLine.clear();
  int flag = 1;
  ReportLineValues(ctx.st, kReportLineValues, flag);
}

void Recode1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  ctx.st.CurrentLine.clear();
  int flag = 1;
  if (ReportLineValues(ctx.st, kOfferRecoding, flag)) run.PublishInPlace(flag == 1);
}

void MultipleRelations1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  ReportRelations(ctx.st);
}

}  // namespace

void RegisterInfoCommands(CommandRegistry& r) {
  r.Register("VertexLabelVertexNumber1", VertexLabelVertexNumber1Click);
  r.Register("General1", General1Click);
  r.Register("Indices1", Indices1Click);
  r.Register("Clustering3", Clustering3Click);
  r.Register("Vector3", Vector3Click);
  r.Register("Hierarchy4", Hierarchy4Click);
  r.Register("Memory1", [](CommandContext& c) { ReportMemoryStatus(c.st); });
  r.Register("LineValues1", LineValues1Click);
  r.Register("Recode1", Recode1Click);
  r.Register("MultipleRelations1", MultipleRelations1Click);
}

}  // namespace vexal
