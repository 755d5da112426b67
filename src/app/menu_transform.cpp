// Handlers of Net > Transform, Net > Partitions > Default Labels Partition
// and Operations > Expand Partition > Make Multiple Relations Network. Each
// follows the skeleton of command_skeleton.h: guard, questions,
// "Make new Network?" by the item's rule, worker, publish.
#include "app/menu_transform.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "core/reportfile.h"
#include "drawing/ui/lineeditorwindow.h"
#include "core/bracket.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/text.h"
#include "files/netdialog.h"
#include "platform/platform.h"
#include "transform/linevalues.h"
#include "transform/modes.h"
#include "transform/multiply.h"
#include "transform/relations.h"
#include "transform/sortlines.h"
#include "transform/view.h"
#include "transform/single.h"

namespace vexal {

namespace {

// A worker that changes the current network in place or in a copy, by the
// item's rule; published in place.
template <class Worker>
void InPlace(CommandContext& ctx, NewNetworkRule rule, Worker&& worker) {
  // The worker receives the answer about a new network as its argument and has no way to report
  // failure: the result is published in any case. Commands whose worker can refuse have handlers
  // of their own.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool makeNew = run.MakeNewNetwork(rule);
  worker(makeNew);
  run.PublishInPlace();
}

// ---- Transpose ----

void N1Mode2Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork() || !run.NeedOneMode()) return;
  // Guards come before the question, so the user isn't asked about a copy for a command that is
  // then refused.
  TransposeNetwork(ctx.st, run.MakeNewNetwork(NewNetworkRule::Always));
  run.PublishInPlace();
}

// The two-mode transpose asks nothing about a copy: the result is added as a further network.
void N2Mode4Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork() || !run.NeedTwoMode()) return;
  TransposeTwoModeNetwork(ctx.st);
  run.PublishAdd(ObjectKind::Network);
}

// ---- Loops and multiple lines ----

// The multiple-lines items (with ask) and Arcs->Edges > All (without: in
// place on the network just converted). A refusal puts the network back that
// was current and says so.
bool RemoveMultipleLinesCommand(CommandRun& run, int rule, bool ask) {
  // Without ask the && stops early: no question is put and the work is done in place.
  const bool makeNew = ask && run.MakeNewNetwork(NewNetworkRule::Always);
  // The third argument chooses the target: false here for multiple lines, true in Loops1Click for
  // loops.
  const bool changed = RemoveLoopsOrMultipleLines(run.st, makeNew, false, rule, true);
  // Publishes just for the menu items. With ask false a success runs on to RestoreNetwork, which
  // keeps the converted network current, and All6Click does the publishing itself.
  if (changed && ask) {
    run.PublishInPlace(makeNew);
    return true;
  }
  run.RestoreNetwork();
  if (!changed) run.Refuse("No multiple lines!", true);
  return changed;
}

void MultipleLines(CommandContext& ctx, int rule) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  RemoveMultipleLinesCommand(run, rule, true);
}

// Works like RemoveMultipleLinesCommand but for loops. The merge rule passed along has no choice
// behind it, as the user isn't asked for one. When nothing was removed, the network that was
// current before comes back.
void Loops1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
  if (RemoveLoopsOrMultipleLines(ctx.st, makeNew, true, MergeSum, true)) {
    run.PublishInPlace();
    return;
  }
  run.RestoreNetwork();
  run.Refuse("No loops!", true);
}

// ---- Edges and arcs ----

void All6Click(CommandContext& ctx) {
  // Converts first and then offers to merge the lines that have become parallel: arcs in both
  // directions between two vertices end as two edges. Cancel or 0 skips the merging, and the
  // converted network is published all the same.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // Read before the conversion, because a copy becomes the current network and the title below has
  // to name the one it came from.
  const std::int32_t source = ctx.st.CurrentNetwork->oznaka_tabele;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
  ConvertArcsToEdges(ctx.st, makeNew);
  std::int32_t rule = 0;
  if (run.AskIntegerInRange("Remove multiple lines?", "0-No, 1-Sum, 2-Number, 3-Min, 4-Max, 5-Single",
                            rule, 0, 5) &&
      rule > 0) {
    // A second run is needed because RestoreNetwork goes back to the network its run began with:
    // through the outer run, a network without multiple lines would lose its conversion. The typed
    // number goes on as the merge rule, so the prompt must agree with the Merge constants.
    CommandRun merge(ctx.st, ctx.items, ctx.item);  // its network: the converted one
    RemoveMultipleLinesCommand(merge, rule, false);
    // In the order of the prompt, shifted by one since 0 means no merging: rule 2 takes kNames[1],
    // "NUM".
    static const char* const kNames[] = {"SUM", "NUM", "MIN", "MAX", "Single"};
    net1& net = *ctx.st.CurrentNetwork;
    // Network 5 made from network 3 with 40 vertices by rule 1 is titled "5. Symmetrizing (SUM) of
    // N3 (40)". The title is set even if no multiple lines were found.
    net.vsebina = std::to_string(net.oznaka_tabele) + ". Symmetrizing (" + kNames[rule - 1] +
                  ") of N" + std::to_string(source) + " (" + std::to_string(net.dimen) + ")";
  }
  run.PublishInPlace(makeNew);
}

// keepLarger chooses which arc of a pair stays: MaxValue2 passes true, MinValue2 false. A false
// result from the worker publishes nothing.
void BidirectedToArc(CommandContext& ctx, bool keepLarger) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (ConvertBidirectedArcsToArc(ctx.st, makeNew, keepLarger)) run.PublishInPlace();
}

// ---- Add ----

void CopyEnlarge1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t extra = 0;
  if (!run.AskInteger("Number of additional vertices", "", extra)) return;
  // The enlarged network is a new object; a null result means none was made, and nothing is
  // published.
  if (EnlargeNetwork(ctx.st, *ctx.st.CurrentNetwork, extra) != nullptr) run.PublishAdd(ObjectKind::Network);
}

void Addsourcesink1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  double value = 1;
  if (!run.AskReal("Values on lines to be added", "", value)) return;
  // The one refusal reported here is a cycle; the value asked for goes on the lines that are
  // added.
  if (!AddSourceAndSink(ctx.st, value)) {
    run.Refuse("Network is not acyclic!");
    return;
  }
  run.PublishAdd(ObjectKind::Network);
}

// The file is chosen before the question about a new network, so cancelling the file dialog ends
// the command early. Net_Dir moves to the file's folder after a successful read and stays as it
// was after a failed one.
void VerticesLabelsfromFile1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  std::string file;
  if (!ChooseNetworkFile(ctx.st, file)) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  if (!ReadVertexLabelsFromNetworkFile(ctx.st, file, makeNew)) return;
  ctx.st.Net_Dir = std::filesystem::path(file).parent_path().string();
  run.PublishInPlace();
}

void PutLineValuestoLabels1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  LineValuesToLabels(ctx.st);
  run.PublishAdd(ObjectKind::Network);
}

// ---- Remove lines by value or rank ----

void RemoveBelowOrAbove(CommandContext& ctx, bool lower) {
  // One handler for both directions: the threshold becomes one end of an interval and infinity the
  // other. With a threshold of 3, lower removes from -RealInfinity to 3 and the other item from 3
  // to RealInfinity.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  double t = 0;
  if (!run.AskReal(std::string("Remove lines with ") + (lower ? "low" : "high") + " values",
                   "Input threshold value:", t))
    return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::AlwaysLower);
  if (lower) RemoveLinesByValue(ctx.st, makeNew, -RealInfinity, t);
  else RemoveLinesByValue(ctx.st, makeNew, t, RealInfinity);
  run.PublishInPlace();
}

void withininterval1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  double low = 0;
  if (!run.AskReal("Remove interval of lines", "Input lower limit:", low)) return;
  // The upper limit starts at the lower one, which the loop doesn't accept, so the user has to
  // change it: with a lower limit of 2 an answer of 2 is asked again and 2.5 passes.
  double high = low;
  do {
    if (!run.AskReal("Remove interval of lines",
                     "Input upper limit: (>" + RealToStr(0, 4, low) + ")", high))
      return;
  } while (!(high > low));
  // The negated comparison above also repeats the question for a value that is not a number, so
  // from here on low < high holds.
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::AlwaysLower);
  RemoveLinesByValue(ctx.st, makeNew, low, high);
  run.PublishInPlace();
}

// The flag lowest changes the texts and the end of the order that is kept; Ascending1 passes true,
// Descending1 false. k = 0 goes to the worker as it is and stands for keeping all lines.
void KeepK(CommandContext& ctx, bool lowest) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  std::int32_t k = 0;
  if (!run.AskIntegerInRange(lowest ? "Sort and keep k lowest lines" : "Sort and keep k highest lines",
                             lowest ? "How many lowest output arcs to keep, 0 - keep all"
                                    : "How many highest output arcs to keep, 0 - keep all",
                             k, 0, Infinity))
    return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
  // The option decides about lines that tie with the k-th value. A false result is reported as an
  // undirected network, and nothing is published.
  if (!KeepKArcsPerVertex(ctx.st, makeNew, k, lowest,
                          run.Option("Keeplineswithvaluesequaltothekthvalue1"))) {
    run.Refuse("Network must be directed!");
    return;
  }
  run.PublishInPlace();
}

// ---- Line values ----

void LineValues(CommandContext& ctx, LineValueRule rule, const char* caption = nullptr,
                const char* prompt = "", double first = 0) {
  // Shared by the line value items. Rules with a constant pass a caption and are asked for it;
  // rules without one leave the caption null, so no question appears and x keeps its default of 0.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  double x = first;
  if (caption != nullptr && !run.AskReal(caption, prompt, x)) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  // RecodeLineValues can refuse; the network is then not published.
  if (RecodeLineValues(ctx.st, rule, makeNew, x)) run.PublishInPlace();
}

// ---- 2-Mode to 1-Mode ----

void TwoModeToOneMode(CommandContext& ctx, bool rows) {
  // Two options choose the path: MultipleLines2 picks the worker that keeps separate lines, else
  // the valued one runs; IncludeLoops1 goes to both. rows is true for Rows1 and false for
  // Columns1.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool multiple = run.Option("MultipleLines2");
  const bool loops = run.Option("IncludeLoops1");
  bool multiRelational = false;
  // The question makes sense just when the lines stay separate and the current partition has a
  // class for each vertex, so the sizes are compared first. Otherwise multiRelational stays false.
  if (multiple && CurrentDimension(ctx.st, ObjectKind::Partition) == ctx.st.CurrentNetwork->dimen)
    multiRelational = run.AskYesNo("Generate Multi Relational Network?");
  // The workers warn themselves when the network is no affiliation network.
  const bool made = multiple ? AffiliationToOneModeMultipleLines(ctx.st, rows, loops, true, multiRelational)
                             : AffiliationToOneModeValued(ctx.st, rows, loops);
  if (made) run.PublishAdd(ObjectKind::Network);
}

// ---- Modes and default labels ----

void RowsCols1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  const net1* net = ctx.st.CurrentNetwork;
  // dimen counts all vertices and dimen2 one subset: 10 vertices with dimen2 = 5 pass, with dimen2
  // = 4 they don't. The test for a positive dimen2 keeps out one-mode networks.
  if (!run.Need(net != nullptr && net->dimen2 > 0 && net->dimen == 2 * net->dimen2,
                "2-Mode Network with the same number of vertices in both subsets needed!"))
    return;
  if (TwoModeToOneModeRowsEqualCols(ctx.st)) run.PublishAdd(ObjectKind::Network);
}

void Cols01Click(CommandContext& ctx) {
  CommandRun run(ctx);
  const net1* net = ctx.st.CurrentNetwork;
  if (!run.Need(net != nullptr && net->dimen2 > 0, "2-Mode Network needed!")) return;
  TwoModeToOneModeColsZero(ctx.st, run.MakeNewNetwork(NewNetworkRule::LimitBound));
  run.PublishInPlace();
}

void Defaultlabelspartition1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  // Later kinds overwrite earlier ones, so a vector wins over a permutation, that over a
  // partition, and that over the network. With a network of 10, a partition of 12 and a vector of
  // 8, the question offers 8. A negative dimension is skipped.
  std::int32_t dimension = ctx.st.CurrentNetwork->dimen;
  for (ObjectKind kind : {ObjectKind::Partition, ObjectKind::Permutation, ObjectKind::Vector})
    if (CurrentDimension(ctx.st, kind) >= 0) dimension = CurrentDimension(ctx.st, kind);
  if (!run.AskInteger("Dimension of Partition", "", dimension)) return;
  if (DefaultLabelsPartition(ctx.st, dimension)) run.PublishAdd(ObjectKind::Partition);
}

// ---- Multiple relations ----

void SelectNetwork1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  std::string list = run.Hint();
  if (!run.AskRangeList("Select Relation Number(s)", std::string(kRangeListPrompt), list)) return;
  run.RememberHint(list);
  // The worker takes the list in brackets, while the remembered hint holds it bare; storing the
  // bracketed form would put brackets around brackets the next time.
  ExtractRelations(ctx.st, "[" + list + "]");
  run.PublishRefill(ObjectKind::Network);
}

void CanonicalNumbering1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  // The answer decides whether 0 may be used as a relation number. It is asked after the question
  // about a copy, and both are settled before the worker runs.
  const bool zeroLegal = run.AskYesNo("0 legal relation number?");
  CanonicalRelationNumbering(ctx.st, makeNew, zeroLegal);
  run.PublishInPlace();
}

void Generate3ModeNetwork1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // Success gives two objects, the network and its partition, and both are published; on failure
  // neither is.
  if (!MultipleRelationsToThreeMode(ctx.st)) return;
  run.PublishAdd(ObjectKind::Network);
  run.PublishAdd(ObjectKind::Partition);
}

// Several old relations are given one new number and label. The questions run from the old numbers
// over the new number to the label, and cancelling any of them changes nothing.
void ChangeRelationNumberLabel1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedLines()) return;
  std::string list = run.Hint();
  if (!run.AskRangeList("Select Old Relation Number(s)", std::string(kRangeListPrompt), list)) return;
  std::int32_t number = 1;
  if (!run.AskInteger("New relation number", "Old relation numbers: " + list, number)) return;
  std::size_t pos = 0;
  // The label offered is that of the first number in the list; the labels of the others aren't
  // shown.
  std::string label = RelationLabel(StrToIntOrZero(NextToken(list, pos)), ctx.st.CurrentNetwork->mulnet);
  // Drops the first and last character, the marks around the label: an 8-character label shows its
  // 6 inner ones. The length test keeps the subtraction from wrapping around on an empty or
  // one-character label.
  if (label.size() >= 2) label = label.substr(1, label.size() - 2);
  InputRequest request{"New relation label", "Old label = " + label, label};
  const std::optional<std::string> name = ctx.st.platform.InputQuery(request);
  if (!name) return;
  // Remembered after the last question that can be cancelled, so an abandoned command keeps the
  // earlier list.
  run.RememberHint(list);
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
  if (ChangeRelationNumberLabel(ctx.st, number, "[" + list + "]", *name, makeNew)) run.PublishInPlace();
}

// ---- Normalize 1-Mode ----

void Normalize(CommandContext& ctx, int rule) {
  // rule is 1 to 7, from the item's place in kNormalize. The result is a further network, so there
  // is no question about a copy; false is reported as a zero on the diagonal.
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  if (NormalizeOneModeNetwork(ctx.st, rule)) run.PublishAdd(ObjectKind::Network);
  else run.Refuse("Diagonal elements should not be 0!", true);
}

// ---- Sort Lines ----

void SortByValue(CommandContext& ctx, bool ascending) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  // Asked before BeginCommand so that the bracket encloses the sorting alone; AroundVertices1Click
  // keeps the same order.
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
  run.BeginCommand(ascending ? "Sorting lines - in ascending order of line values"
                             : "Sorting lines - in descending order of line values");
  SortLinesByValue(ctx.st, makeNew, ascending);
  run.EndCommand();
  run.PublishInPlace();
}

void AroundVertices1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedNetwork()) return;
  const bool makeNew = run.MakeNewNetwork(NewNetworkRule::Always);
  run.BeginCommand("Sorting lines around vertices");
  SortLineRingsByNeighbour(ctx.st, makeNew, true, true);
  run.EndCommand();
  run.PublishInPlace();
}

}  // namespace

// Gives the model the function that shows a network as text. The function holds a reference to the
// window, so the window must live as long as the model may call it.
void InstallNetworkViewer(MainWindowModel& model, LineEditorWindow& window) {
  model.viewers.ViewNetwork = [&window](State& st, net1& net) {
    NetworkView view;
    // With no view made, neither the window nor the report is touched.
    if (!MakeNetworkView(st, net, view)) return;
    // A view the user stopped stays in the window only. The window fills
    // itself outside the command's cap.
    const auto show = WithoutMemoryCap([&window](const std::string& caption, auto&& lines) {
      window.ShowText(caption, std::forward<decltype(lines)>(lines));
    });
    // Here the lines are needed twice, so the window gets them as an lvalue and they are still
    // there for the report. In the other branch nothing reads them afterwards, and they are moved.
    if (view.complete && st.options.AutoReport) {
      show(view.caption, view.lines);
      AppendLinesToReport(st, view.caption, view.lines, "", false);
    } else {
      show(view.caption, std::move(view.lines));
    }
  };
}

// Ties the item names to the handlers; short commands are written out as lambdas. Many handlers
// serve several items, so the constants passed here are what tells those items apart.
void RegisterTransformCommands(CommandRegistry& r) {
  using R = NewNetworkRule;
  RegisterReductionCommands(r);
  r.Register("N1Mode2", N1Mode2Click);
  r.Register("N2Mode4", N2Mode4Click);
  r.Register("SumValues1", [](CommandContext& c) { MultipleLines(c, MergeSum); });
  r.Register("DonotSum1", [](CommandContext& c) { MultipleLines(c, MergeCount); });
  r.Register("Min1", [](CommandContext& c) { MultipleLines(c, MergeMin); });
  r.Register("Max2", [](CommandContext& c) { MultipleLines(c, MergeMax); });
  r.Register("SingleLine1", [](CommandContext& c) { MultipleLines(c, MergeSingle); });
  r.Register("Loops1", Loops1Click);
  // The inner lambda captures the context by reference. That holds because InPlace calls it before
  // the command returns; it must not be kept for later.
  r.Register("Edges1", [](CommandContext& c) {
    // The argument n is the answer about a new network. The flag behind it selects edges with
    // true; Arcs1 passes false to remove arcs.
    InPlace(c, R::Always, [&](bool n) { RemoveEdgesOrArcs(c.st, n, true, true); });
  });
  r.Register("Arcs1", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { RemoveEdgesOrArcs(c.st, n, false, true); });
  });
  r.Register("lowerthan1", [](CommandContext& c) { RemoveBelowOrAbove(c, true); });
  r.Register("higherthan1", [](CommandContext& c) { RemoveBelowOrAbove(c, false); });
  r.Register("withininterval1", withininterval1Click);
  r.Register("Ascending1", [](CommandContext& c) { KeepK(c, true); });
  r.Register("Descending1", [](CommandContext& c) { KeepK(c, false); });
  // The last argument tells the triangles apart: false for the lower, true for the upper.
  r.Register("Lower1", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { RemoveTriangle(c.st, n, false); });
  });
  r.Register("Upper1", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { RemoveTriangle(c.st, n, true); });
  });
  r.Register("CopyEnlarge1", CopyEnlarge1Click);
  r.Register("Addsourcesink1", Addsourcesink1Click);
  r.Register("VerticesLabelsfromFile1", VerticesLabelsfromFile1Click);
  r.Register("PutLineValuestoLabels1", PutLineValuestoLabels1Click);
  r.Register("EdgesArcs1", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { ConvertEdgesToArcs(c.st, n); });
  });
  r.Register("All6", All6Click);
  r.Register("SumValues2", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { ConvertBidirectedArcsToEdges(c.st, n, BidirectedSum, true); });
  });
  r.Register("MinValue1", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { ConvertBidirectedArcsToEdges(c.st, n, BidirectedMin, true); });
  });
  r.Register("MaxValue1", [](CommandContext& c) {
    InPlace(c, R::Always, [&](bool n) { ConvertBidirectedArcsToEdges(c.st, n, BidirectedMax, true); });
  });
  r.Register("MinValue2", [](CommandContext& c) { BidirectedToArc(c, false); });
  r.Register("MaxValue2", [](CommandContext& c) { BidirectedToArc(c, true); });
  r.Register("AroundVertices1", AroundVertices1Click);
  r.Register("Asc1", [](CommandContext& c) { SortByValue(c, true); });
  r.Register("Desc1", [](CommandContext& c) { SortByValue(c, false); });
  r.Register("Input18", [](CommandContext& c) {
    CommandRun run(c);
    // The && matters: AddSiblingEdges must not run when the guard has refused. Input18 passes
    // true, Output19 false.
    if (run.NeedNetwork() && AddSiblingEdges(c.st, true)) run.PublishAdd(ObjectKind::Network);
  });
  r.Register("Output19", [](CommandContext& c) {
    CommandRun run(c);
    if (run.NeedNetwork() && AddSiblingEdges(c.st, false)) run.PublishAdd(ObjectKind::Network);
  });
  // The position gives the rule number, counted from 1: "Geo1" is rule 1 and "Min2" rule 4.
  // Reordering the names would attach items to other normalizations.
  static const char* const kNormalize[] = {"Geo1", "Input20", "Output21", "Min2",
                                           "Max3", "MinDir1", "MaxDir1"};
  for (int rule = 1; rule <= 7; ++rule)
    r.Register(kNormalize[rule - 1], [rule](CommandContext& c) { Normalize(c, rule); });
  r.Register("N1Modeto2Mode1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedNetwork()) return;
    OneModeToTwoMode(c.st);
    run.PublishAdd(ObjectKind::Network);
  });
  r.Register("RowsCols1", RowsCols1Click);
  r.Register("Cols01", Cols01Click);
  r.Register("StandardVertexLabels1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedVertexData()) return;
    SetDefaultVertexLabels(c.st, run.MakeNewNetwork(NewNetworkRule::Always));
    run.PublishInPlace();
  });
  r.Register("Defaultlabelspartition1", Defaultlabelspartition1Click);
  r.Register("SelectNetwork1", SelectNetwork1Click);
  r.Register("CanonicalNumbering1", CanonicalNumbering1Click);
  r.Register("Generate3ModeNetwork1", Generate3ModeNetwork1Click);
  r.Register("LineValuesRelationNumber1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedLines()) return;
    // This worker can refuse, so its result is tested; the reverse command below publishes without
    // a test.
    if (LineValuesToRelationNumbers(c.st, run.MakeNewNetwork(NewNetworkRule::Always))) run.PublishInPlace();
  });
  r.Register("RelationNumbersLineValues1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedLines()) return;
    RelationNumbersToLineValues(c.st, run.MakeNewNetwork(NewNetworkRule::Always));
    run.PublishInPlace();
  });
  r.Register("ChangeRelationNumberLabel1", ChangeRelationNumberLabel1Click);
  r.Register("Rows1", [](CommandContext& c) { TwoModeToOneMode(c, true); });
  r.Register("Columns1", [](CommandContext& c) { TwoModeToOneMode(c, false); });

  using V = LineValueRule;
  // The offered constants are neutral: 1 for multiplying and for the power, 0 for adding.
  // Confirming the question unchanged leaves a value of 3 at 3.
  r.Register("Multiplyby2", [](CommandContext& c) { LineValues(c, V::Multiply, "Multiply line values by", "", 1); });
  r.Register("AddConstant1", [](CommandContext& c) { LineValues(c, V::Add, "Constant to add to line values"); });
  r.Register("Min6", [](CommandContext& c) {
    LineValues(c, V::MinConst, "Input Constant", "Minimum of Line Value and Constant");
  });
  r.Register("Max7", [](CommandContext& c) {
    LineValues(c, V::MaxConst, "Input Constant", "Maximum of Line Value and Constant");
  });
  r.Register("Absolute1", [](CommandContext& c) { LineValues(c, V::Absolute); });
  r.Register("AbsoluteSqrt1", [](CommandContext& c) { LineValues(c, V::AbsSqrt); });
  r.Register("Truncate2", [](CommandContext& c) { LineValues(c, V::Truncate); });
  r.Register("Exp2", [](CommandContext& c) { LineValues(c, V::Exp); });
  r.Register("Ln2", [](CommandContext& c) { LineValues(c, V::Ln); });
  r.Register("Power2", [](CommandContext& c) { LineValues(c, V::Power, "Power", "Exponent", 1); });
  r.Register("Sum3", [](CommandContext& c) { LineValues(c, V::NormSum); });
  r.Register("Max5", [](CommandContext& c) { LineValues(c, V::NormMax); });


  // Operations > Expand Partition > Make Multiple Relations Network: asked
  // whenever the network has a vertex, whatever its size.
  r.Register("MakeMultipleRelationsNetwork1", [](CommandContext& c) {
    CommandRun run(c);
    if (!run.NeedEqualSize(ObjectKind::Partition, "Network and Partition of equal size needed!")) return;
    // A network without vertices skips the question and counts as a new one. The same flag goes to
    // the worker and to PublishInPlace, so the two agree on whether a copy was made.
    const bool makeNew = c.st.CurrentNetwork->dimen < 1 || run.MakeNewNetwork(NewNetworkRule::Always);
    if (PartitionToMultipleRelations(c.st, makeNew)) run.PublishInPlace(makeNew);
  });
}

}  // namespace vexal
