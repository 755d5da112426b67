// The functional compositions and reorderings of the Operations menu, Info >
// Network > Vertex Label -> Vertex Number, and the Vastro menu, driven
// headless over the object session (N1 of 6 vertices; C1 1 1 2 2 3 0,
// C2 2 1 1 2 2 1; P1 3 1 2 6 5 4, P2 2 3 1 4 6 5; V1 1.5 -2 3 0.5 4 2;
// S1 {2, 4, 5}).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/mainmodel.h"
#include "app/menu_lineeditor.h"
#include "app/menu_macro.h"
#include "common/test_folder.h"
#include "core/objects.h"
#include "drawing/drawoptions.h"
#include "drawing/lineeditor.h"
#include "files/netread.h"
#include "object_session.h"

namespace vexal::objmenu {
namespace {

constexpr double M = MissingClass;

std::vector<double> Values(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }
std::vector<double> Values(const vec& v) { return {v.p.begin() + 1, v.p.begin() + 1 + v.dimen}; }

// X*Y holds at position i the value of Y at X(i); the item names pair the
// operands crosswise ("PartitionPermutation1" is Permutation*Partition), so
// each item is held against the values its caption promises.
TEST(RemainingMenus, CompositionsAndReorderingsComputeWhatTheirCaptionSays) {
  struct Case {
    const char* item;
    ObjectKind made;
    std::vector<double> values;
    std::function<void(Session&)> prepare = nullptr;
  };
  const std::vector<Case> cases = {
      {"PartitionPartition1", ObjectKind::Partition, {2, 2, 1, 1, 1, M}},    // C1*C2
      {"PartitionPermutation1", ObjectKind::Partition, {2, 1, 1, 0, 3, 2}},  // P1*C1
      {"PermutationPartition1", ObjectKind::Partition, {3, 3, 1, 1, 2, M}},  // C1*P1
      {"PermutationPermutation1", ObjectKind::Permutation, {1, 2, 3, 5, 6, 4}},  // P1*P2
      // P1 * a permutation of 4: positions naming 5 and 6 have no value.
      {"PermutationPermutation1", ObjectKind::Partition, {4, 2, 1, M, M, 3},
       [](Session& s) {
         s.st.selectors.Drugiperm.SetText(s.Partition({2, 1, 4, 3}, false, "short")->vsebina);
       }},
      {"VectorPartition1", ObjectKind::Vector, {1.5, 1.5, -2, -2, 3, RealInfinity}},  // C1*V1
      {"VectorPermutation1", ObjectKind::Vector, {3, 1.5, -2, 2, 4, 0.5}},            // P1*V1
      {"Partition3", ObjectKind::Partition, {2, 1, 1, 0, 3, 2}},   // C1 reordered by P1
      {"Vector4", ObjectKind::Vector, {3, 1.5, -2, 2, 4, 0.5}},    // V1 reordered by P1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Session s("compose");
    if (c.prepare) c.prepare(s);
    const std::size_t partitions = s.st.Partitions.size(), permutations = s.st.Permutations.size();
    RunItemAndItsLines(s, c.item, {});
    switch (c.made) {
      case ObjectKind::Vector: EXPECT_EQ(Values(*s.st.Vectors.back()), c.values); break;
      case ObjectKind::Permutation:
        EXPECT_EQ(s.st.Partitions.size(), partitions);
        EXPECT_EQ(Values(*s.st.Permutations.back()), c.values);
        break;
      default:
        EXPECT_EQ(s.st.Permutations.size(), permutations);
        EXPECT_EQ(Values(*s.st.Partitions.back()), c.values);
    }
  }
}

TEST(RemainingMenus, VertexLabelGivesItsNumberAndIsRemembered) {
  Session s("label");
  net1& g = *s.st.CurrentNetwork;
  ASSERT_TRUE(g.HasVertexData());
  g.vd[4].id = "delta";
  MainWindowModel model(s.st);
  s.Answer({"delta"});
  model.RunMenuItem("VertexLabelVertexNumber1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(model.items.Tag("VertexLabelVertexNumber1"), 4);
  bool reported = false;
  for (const std::string& l : s.st.report.Lines()) reported = reported || l == "4. delta";
  EXPECT_TRUE(reported);
  EXPECT_TRUE(s.NewCommandLines().empty());

  // A number outside 1..n is asked again; Cancel keeps the remembered vertex.
  s.Answer({"7", "cancel"});
  model.RunMenuItem("VertexLabelVertexNumber1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(model.items.Tag("VertexLabelVertexNumber1"), 4);
}

// File > Network > Edit opens the line editor at the vertex named by number
// or label; without a network nothing is asked.
TEST(RemainingMenus, NetworkEditOpensTheEditorAtTheVertexAsked) {
  Session s("edit");
  s.st.CurrentNetwork->vd[5].id = "echo";
  MainWindowModel model(s.st);
  LineEditor editor(s.st);
  RegisterLineEditorCommands(model.commands, editor);
  int shown = 0;
  editor.shown = [&shown]() { ++shown; };
  s.Answer({"echo"});
  model.RunMenuItem("Edit1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(editor.vertex, 5);
  EXPECT_EQ(shown, 1);

  net1* network = s.st.CurrentNetwork;
  s.st.CurrentNetwork = nullptr;
  model.RunMenuItem("Edit1");
  EXPECT_EQ(s.platform.queries.size(), 1u);
  s.st.CurrentNetwork = network;
}

TEST(RemainingMenus, UpdatingModeAcceptsOnlyZeroOneOrTwo) {
  Session s("mode");
  MainWindowModel model(s.st);
  const char* item = "UpdatingClusterwithOriginalVertexNumbers1";
  ASSERT_EQ(model.items.Tag(item), 2);
  s.Answer({"3", "-1", "cancel"});
  model.RunMenuItem(item);
  EXPECT_EQ(model.items.Tag(item), 2);
  s.Answer({"3", "0"});
  model.RunMenuItem(item);
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(model.items.Tag(item), 0);
}

// The cluster holds, for each vertex of the network, the vertex's number in
// the network it was extracted from: the saved file carries those numbers as
// labels, and the network keeps its own.
TEST(RemainingMenus, SaveWithClusterValuesWritesTheMembersAsLabels) {
  Session s("clusterlabels");
  net1& g = *s.st.CurrentNetwork;
  const std::string before = g.vd[1].id;
  MainWindowModel model(s.st);

  // S1 has 3 members, the network 6 vertices: nothing asked, nothing shown.
  model.RunMenuItem("NETWORKWrite1");
  EXPECT_TRUE(s.platform.fileDialogs.empty());
  EXPECT_TRUE(s.platform.MessageTexts().empty());

  CreateCompleteCluster(s.st, 0);
  for (int v : {11, 12, 13, 14, 15, 16}) AddVertexToCurrentCluster(s.st, v);
  const std::string file = (s.folder.path() / "labels.net").string();
  s.platform.AnswerFile(file);
  const int limit = s.st.options.MaxDrawVertices;
  model.RunMenuItem("NETWORKWrite1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  const std::string text = test::ReadFile(file);
  for (int v = 1; v <= 6; ++v)
    EXPECT_NE(text.find(std::to_string(v) + " \"1" + std::to_string(v) + "\""), std::string::npos)
        << text;
  EXPECT_EQ(g.vd[1].id, before);
  EXPECT_EQ(s.st.options.MaxDrawVertices, limit);
}

// The edition without vertex data, for which the item is made: the network
// has no labels of its own, and the file still carries the cluster's values
// as the labels of its vertex lines (read back by the edition with vertex
// data). The line logged replays to the same file.
TEST(RemainingMenus, SaveWithClusterValuesWritesLabelsWithoutVertexData) {
  Session s("vastrolabels", false);
  MainWindowModel model(s.st);
  CreateCompleteCluster(s.st, 0);
  for (int v : {11, 12, 13, 14, 15, 16}) AddVertexToCurrentCluster(s.st, v);
  const std::string file = (s.folder.path() / "labels.net").string();
  s.platform.AnswerFile(file);
  model.RunMenuItem("NETWORKWrite1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_TRUE(s.Shown().empty());
  EXPECT_FALSE(s.st.CurrentNetwork->HasVertexData());
  EXPECT_EQ(s.NewCommandLines().back(), "N 1 WNC \"" + file + "\" 2 0 (6)");
  const std::string written = test::ReadFile(file);

  ScriptedPlatform platform;
  State full(platform);
  int kind = 0;
  std::int32_t firstMode = 0;
  ASSERT_TRUE(ReadNetworkFile(full, file, kind, firstMode)) << written;
  ASSERT_TRUE(full.CurrentNetwork->HasVertexData()) << written;
  for (int v = 1; v <= 6; ++v) EXPECT_EQ(full.CurrentNetwork->vd[v].id, std::to_string(10 + v)) << written;
  EXPECT_EQ(full.CurrentNetwork->LineCount(), 2u);

  std::filesystem::remove(file);
  MacroRun run(s.st, ProgramMacroRows());
  ASSERT_TRUE(RunCommandLine(run, s.NewCommandLines().back()));
  EXPECT_EQ(test::ReadFile(file), written);
  EXPECT_FALSE(s.st.CurrentNetwork->HasVertexData());
}

TEST(RemainingMenus, LabelFilesOfClusterAndPartition) {
  Session s("labelfiles");
  MainWindowModel model(s.st);
  const std::string cluster = (s.folder.path() / "sub" / "cluster.net").string();
  std::filesystem::create_directories(s.folder.path() / "sub");
  s.platform.AnswerFile(cluster);
  model.RunMenuItem("WriteDefaultVertexLabelsfoFile1");
  ASSERT_EQ(s.platform.fileDialogs.size(), 1u);
  EXPECT_EQ(s.platform.fileDialogs[0].filter, "Vexal - vertex labels only (*.net)|*.net");
  EXPECT_EQ(test::ReadFile(cluster).substr(0, 11), "*Vertices 3");
  EXPECT_EQ(s.st.Net_Dir, FolderOf(cluster));

  // The classes asked are kept as the next first answer, even when the
  // save dialog is cancelled.
  s.Answer({"2-3", "cancel"});
  model.RunMenuItem("WriteStandard1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(model.items.Hint("Partition2"), "2-3");
  const std::string partition = (s.folder.path() / "partition.net").string();
  s.Answer({"1"});
  s.platform.AnswerFile(partition);
  model.RunMenuItem("WriteStandard1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(s.platform.queries.back().text, "2-3");
  EXPECT_EQ(test::ReadFile(partition).substr(0, 11), "*Vertices 2");
  EXPECT_TRUE(s.platform.MessageTexts().empty());
}

// The Options dialog's button repeats the last logged command: Vectors >
// Info of V1 and V2, repeated with the second vector fixed, correlates V2
// with itself. The count asked is remembered for the next time.
TEST(RemainingMenus, RepeatLastCommandFromTheOptionsPanel) {
  Session s("repeat");
  MainWindowModel model(s.st);
  model.RunMenuItem("Info2");
  ASSERT_EQ(s.NewCommandLines().size(), 1u);
  const double logged = s.st.CommandResults[0];
  s.st.options.CheckListBox1[8] = true;  // " Fix (Second) Vector"
  std::vector<std::string> captions;
  model.repeatCaption = [&captions](const std::string& c) { captions.push_back(c); };
  const std::size_t vectors = s.st.Vectors.size();
  s.Answer({"1", "N"});
  model.RunMenuItem(kRepeatCommand);
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(model.items.Tag("RepeatLastCommandComplete1"), 1);
  ASSERT_EQ(s.st.Vectors.size(), vectors + 1);
  const vec& r = *s.st.Vectors.back();
  EXPECT_EQ(r.vsebina, std::to_string(r.oznaka_tabele) + ". Pearson Correlation Coefficients (2)");
  EXPECT_EQ(r.p[1], logged);
  EXPECT_NEAR(r.p[2], 1.0, 1e-12);
  EXPECT_EQ(FirstSelector(s.st, ObjectKind::Vector).text, r.vsebina);
  EXPECT_EQ(captions.back(), "Repetition: 1");
}

}  // namespace
}  // namespace vexal::objmenu
