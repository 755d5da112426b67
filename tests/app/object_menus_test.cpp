// The Partition, Partitions, Vector, Vectors, Permutation, Permutations,
// Cluster and Hierarchy menus, driven headless: each item runs its worker
// with the answers given, publishes what it made in the selectors, and
// writes log lines that, replayed on the same objects in a fresh session,
// make the same objects and the same log again. Refused input shows its
// message and leaves every object and selector as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "object_session.h"
#include "core/state.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {
namespace {

// One run of a menu item. The answers are queued in the order in which the item asks its
// questions, and the run has to use up all of them.
struct MenuCase {
  const char* item;
  std::vector<std::string> answers;
  const char* keyword;  // of the command line the item writes
  // Runs on the menu session and again on the replay session, so it must build the same objects
  // both times. Otherwise the numbers in the logged lines would point to other operands.
  std::function<void(Session&)> prepare = nullptr;
};

// C4 of dimension 3: the partition inserted into C2 where C3 has class 1.
void ThreeVertexPartition(Session& s) { s.st.CurrentPartition = s.Partition({7, 8, 9}, true, "four"); }
// V3 without negative values, for the logarithm and the power.
void PositiveVector(Session& s) { s.st.CurrentVector = s.Vector({1, 2, 4, 8, 0.5, 3}, "positive"); }
// P3 of dimension 4 as the second permutation: the composition is a partition.
void ShortSecondPermutation(Session& s) {
  // The false asks the helper for a permutation where true gives a partition. With 4 values
  // against the 6 of the fixture the two operands differ in size, which is what this case is
  // about.
  s.st.selectors.Drugiperm.SetText(s.Partition({2, 1, 4, 3}, false, "short")->vsebina);
}

// Each row gets sessions of its own, so the order of rows is free and an item may appear again
// with other answers or another preparation. In the first row the item is told dimension 6 and
// constant -3. N2Mode7 takes 4 rows, 2 columns and then the two cluster counts, 2 and 1.
const std::vector<MenuCase>& MenuCases() {
  static const std::vector<MenuCase> cases = {
      // Partition
      {"CreateNullPartition1", {"6", "-3"}, "CONSTANTC"},
      {"N1Mode3", {"6", "3"}, "RANDOMC"},
      {"N2Mode7", {"4", "2", "2", "1"}, "RANDOMC2M"},
      {"Binarize1", {"1-2"}, "BIN"},
      {"FuseClusters1", {"1 3", "-7"}, "FUSECL"},
      {"CanonPartition1", {"Y"}, "CAN"},
      {"CanonPartition1", {"N"}, "CAN"},
      {"CanonicalPartitionDecreasingfrequencies1", {}, "CANDECR"},
      {"MakePermutation1", {}, "MPER"},
      {"MakeCluster1", {"2-3"}, "MCLS"},
      {"MakeHierarchy1", {"Y", "Y", "N"}, "MHIEDN"},
      {"MakeVector1", {}, "MVEC"},
      {"MinMaxVector1", {}, "INFPARVEC"},
      // Partitions
      {"ExtractSecondFromFirst1", {"1"}, "EXTP"},
      {"AddPartitions1", {}, "ADDP"},
      {"Min5", {}, "MINP"},
      {"Max6", {}, "MAXP"},
      {"Fuse2", {}, "FUSEP"},
      {"ExpandFirstAccordingtoSecondShrink1", {"2"}, "EXPP"},
      {"CurrentAccordingtoFirstandSecondExtract1", {"1"}, "EXPPEXT", ThreeVertexPartition},
      {"Intersection2", {}, "INTERSECTP"},
      {"Coverwith2", {"5"}, "COVERWITHP"},
      {"Coverwith1", {}, "MERGEP"},
      {"CramersV1", {}, "INFO2CLU1"},
      {"SpearmanRank1", {}, "INFO2CLU2"},
      // Permutation, Permutations
      {"Identity1", {"6"}, "IDPERM"},
      {"Random2", {"6"}, "RNDP"},
      {"Random2Mode1", {"6", "2"}, "RNDP2M"},
      {"Inverse1", {}, "INVPERM"},
      {"Mirror1", {}, "MIRRORPERM"},
      {"MakePartition3", {"2"}, "MAKEPERMPAR"},
      {"MakeVector2", {}, "MAKEPERMVEC"},
      {"FusePermutations1", {}, "FUSEPERM"},
      // Cluster, Hierarchy
      {"CreateEmptyCluster1", {}, "EMPTYCLS"},
      {"CreateCompleteCluster1", {"4"}, "COMCLS"},
      {"MakePartition1", {"6"}, "MPAR"},
      {"BinarizePartition1", {}, "BINCLS"},
      {"ExtractSubclusteraccordingtoPartition1", {"7-8"}, "CLSADJ", ThreeVertexPartition},
      {"ExtractCluster1", {"2"}, "HIECLS"},
      {"MakePartition2", {}, "HIEPAR"},
      {"MakePermutation3", {}, "HIEPERM"},
      // Vector
      {"CreateNullVector1", {"6", "-2.5"}, "CONSTANTVEC"},
      {"Extract2", {"1,3"}, "EXTV"},
      {"Sum2", {"0"}, "SHRV"},
      {"a1", {"0"}, "SHRV"},
      {"Min3", {"0"}, "SHRV"},
      {"Max4", {"2"}, "SHRV"},
      {"Median2", {"0"}, "SHRV"},
      {"FirstThresholdandStep1", {"-1.5", "2"}, "MAKEVECPARSTEP"},
      {"SelectedThresholds2", {"0 2.5"}, "MAKEVECPAR"},
      {"byTruncating1", {}, "MAKETRUNCPAR"},
      {"MakePermutation2", {}, "MAKEVECPERM"},
      {"Multiplyby1", {"-2.5"}, "MUL1VEC"},
      {"AddConstant2", {"-1.25"}, "ADDCONSTVEC"},
      {"Abs1", {}, "ABS1VEC"},
      {"Sqrt1", {}, "SQRT1VEC"},
      {"Truncate1", {}, "TRUNC1VEC"},
      {"Invert1", {}, "INV1VEC"},
      {"Exp1", {}, "EXP1VEC"},
      {"Ln1", {}, "LN1VEC", PositiveVector},
      {"Power1", {"2"}, "POWER1VEC", PositiveVector},
      {"Sum1", {}, "NORSUM1VEC"},
      {"Max1", {}, "NORMAX1VEC"},
      {"Standardize1", {}, "STAND1VEC"},
      // Vectors
      {"AddVectors1", {}, "ADDV"},
      {"Subtract1", {}, "SUBV"},
      {"MultiplyVectors1", {}, "MULV"},
      {"DivideFirstbySecond1", {}, "DIVV"},
      {"MinV1V21", {}, "MINV"},
      {"MaxV1V21", {}, "MAXV"},
      {"FuseVectors1", {}, "FUSEV"},
      {"LinearRegression1", {}, "LINREG"},
      {"Info2", {}, "INFO2VEC"},
      {"CartesianPolar2", {"Y"}, "CARTPOLN"},
      {"PolarCartesian1", {"N"}, "POLCART"},
      // Operations > Functional Composition, Reorder
      {"PartitionPartition1", {}, "FUNCCOMPPARTPART"},
      {"PartitionPermutation1", {}, "FUNCCOMPPERMPART"},
      {"PermutationPartition1", {}, "FUNCCOMPPARTPERM"},
      {"PermutationPermutation1", {}, "FUNCCOMPPERMPERM"},
      {"PermutationPermutation1", {}, "FUNCCOMPPERMPERM", ShortSecondPermutation},
      {"VectorPartition1", {}, "FUNCCOMPPARTVECT"},
      {"VectorPermutation1", {}, "FUNCCOMPPERMVECT"},
      {"Partition3", {}, "REORPART"},
      {"Vector4", {}, "REORVECT"},
  };
  return cases;
}

// Takes the third word of a log line, after the letter of the object kind and the number: "C 4
// INFO2CLU1 4 5 (3000)" gives INFO2CLU1. A line with fewer than three words gives an empty string,
// which matches no row of the table.
std::string Keyword(const std::string& line) {
  std::istringstream in(line);
  std::string kind, number, keyword;
  in >> kind >> number >> keyword;
  return keyword;
}

// Runs each row twice: through the menu in one session, and through the lines this wrote in a
// second one. Objects, log and results of the two are then compared. Rows that draw random numbers
// are held to the same equality, so their replay has to arrive at the same objects.
TEST(ObjectMenus, EachItemPublishesItsObjectsAndItsLogReplaysToTheSame) {
  // One table of line interpreters serves every row. Each replay gets a MacroRun of its own, bound
  // to its session.
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  for (const MenuCase& c : MenuCases()) {
    SCOPED_TRACE(c.item);
    Session menu("menu");
    if (c.prepare) c.prepare(menu);
    // Taken after the preparation, so that lines logged while the operands were built can be cut
    // off below and are not counted as the item's.
    const std::vector<std::string> logBefore = menu.NewCommandLines();
    // Indexed by the number of the object kind, so the array has to grow if a kind with a value of
    // 6 or more is added to kKinds.
    std::size_t before[6];
    for (ObjectKind k : kKinds) before[static_cast<int>(k)] = ObjectCount(menu.st, k);
    MainWindowModel model(menu.st);
    // The answers have to be queued before the item runs, since it asks its questions inside
    // RunMenuItem.
    menu.Answer(c.answers);
    model.RunMenuItem(c.item);
    // An answer left over means that the item asked fewer questions than the row expects, for
    // instance because it gave up early.
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u) << "questions not asked";
    EXPECT_TRUE(menu.Shown().empty()) << ::testing::PrintToString(menu.Shown());

    // What was made is current and shown by its selector.
    for (ObjectKind k : kKinds) {
      // A kind whose count did not change is passed over. Items such as CramersV1 and Info2 only
      // report figures and need not make an object.
      if (ObjectCount(menu.st, k) == before[static_cast<int>(k)]) continue;
      const std::string* title = CurrentTitle(menu.st, k);
      // The title is dereferenced below, so a kind that grew without a current object has to stop
      // here. The assertion ends the whole test, and the rows after this one are not run.
      ASSERT_NE(title, nullptr);
      const Selector& s = FirstSelector(menu.st, k);
      EXPECT_EQ(s.text, *title);
      // Exactly one entry is demanded: 0 would mean that the selector does not offer the new
      // object, 2 that it was added twice.
      EXPECT_EQ(std::count(s.items.begin(), s.items.end(), *title), 1) << *title;
    }

    std::vector<std::string> lines = menu.NewCommandLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logBefore.size()));
    // This has to be an assertion that stops, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty()) << "nothing logged";
    // The last line is the one compared, as an item may write more than one. The replay below runs
    // all of them in order.
    EXPECT_EQ(Keyword(lines.back()), c.keyword) << lines.back();

    // The same lines on the same objects in a fresh session.
    Session replay("replay");
    if (c.prepare) c.prepare(replay);
    // Counted after the preparation for the same reason as in the menu session: only what the
    // replay itself logs is compared.
    const std::size_t replayStart = replay.NewCommandLines().size();
    MacroRun run(replay.st, rows);
    for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
    EXPECT_TRUE(replay.Shown().empty()) << ::testing::PrintToString(replay.Shown());
    std::vector<std::string> relogged = replay.NewCommandLines();
    relogged.erase(relogged.begin(), relogged.begin() + static_cast<std::ptrdiff_t>(replayStart));
    // The replay must log the very lines it was given. A log made by replaying can then be
    // replayed in its turn.
    EXPECT_EQ(relogged, lines);
    // All kinds are compared, also those the item did not add to, so an operand that only one of
    // the two runs changed is noticed as well.
    for (ObjectKind k : kKinds) EXPECT_EQ(Contents(replay.st, k), Contents(menu.st, k));
    // Covers the result slots 0 to 4. Items that only compute figures show here that their replay
    // computes the same ones.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(replay.st.CommandResults[r], menu.st.CommandResults[r]);
  }
}

// Operands missing or of another size, and questions cancelled: the message
// (if any), nothing made, nothing logged, the selectors as they were.
struct RefusedCase {
  const char* item;
  std::vector<std::string> answers;
  // Compared as a whole with the single message shown, so the wording and the values quoted in it
  // count too.
  const char* message;  // empty: nothing is shown
  std::function<void(Session&)> prepare = nullptr;
};

// Leaves 1048576 bytes free of 1 GB. A million values of 4 bytes need about 4 MB, so the rows that
// ask for a million are refused by the memory check.
void OneMegabyte(Session& s) {
  s.platform.memory.totalPhys = 1 << 30;
  s.platform.memory.availPhys = 1 << 20;
}

TEST(ObjectMenus, RefusedInputMakesNothingAndKeepsTheSelectors) {
  // Most preparations break one operand: they clear it, give it another size, or select a title
  // such as "none" that no object has. An empty answer list then also shows that the refusal comes
  // before the first question. Where a row has several answers, the earlier ones are accepted and
  // the last is refused or cancels, as in {"2", "cancel"}.
  const std::vector<RefusedCase> cases = {
      {"AddPartitions1", {}, "Select two partitions of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugipart.SetText(""); }},
      {"Min5", {}, "Select two partitions of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugipart.SetText(s.Partition({1, 2}, true, "short")->vsebina); }},
      {"CramersV1", {}, "Select two different partitions of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugipart.SetText(s.st.CurrentPartition->vsebina); }},
      {"Coverwith1", {}, "Select three partitions of same dimensions first!",
       [](Session& s) { s.st.selectors.TretjiPart.SetText(""); }},
      {"CurrentAccordingtoFirstandSecondExtract1", {}, "",
       [](Session& s) { s.st.CurrentPartition = nullptr; }},
      {"AddVectors1", {}, "Select two vectors of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugivekt.SetText(s.Vector({1, 2}, "short")->vsebina); }},
      {"LinearRegression1", {}, "Select two vectors of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugivekt.SetText("none"); }},
      {"CartesianPolar2", {}, "Select two vectors of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugivekt.SetText(""); }},
      {"Extract2", {}, "Vector and Partition of equal size needed!",
       [](Session& s) { s.st.CurrentVector = s.Vector({1, 2}, "short"); }},
      {"FusePermutations1", {}, "Select two permutations first!",
       [](Session& s) { s.st.selectors.Drugiperm.SetText(""); }},
      {"BinarizePartition1", {}, "Cluster and Partition needed!",
       [](Session& s) { s.st.CurrentCluster = nullptr; }},
      {"MinMaxVector1", {}, "Partition (and Vector of equal size) needed!",
       [](Session& s) { s.st.CurrentPartition = nullptr; }},
      // A class list that is not one, a number of clusters the worker cannot make.
      {"Binarize1", {"1-x"}, "Invalid list of clusters [1-x]! Example: 1-3,6,10-15"},
      {"MakePartition3", {"0"}, "Number of clusters must be at least 1!"},
      {"Random2Mode1", {"5", "6"},
       "Number of vertices in subset cannot be larger than total number of vertices!"},
      {"N2Mode7", {"0", "3"}, "Numbers of Rows and Cols must be at least 1!"},
      {"N1Mode3", {"0"}, "Dimension of partition must be at least 1!"},
      {"Ln1", {}, "Non positive number in vector exists!"},
      // More values than the free memory holds are refused before anything is made.
      {"CreateNullVector1", {"1000000", "1"}, "Not enough memory for 1000000 values!", OneMegabyte},
      {"Identity1", {"1000000"}, "The permutation does not fit in memory: 1000000 values need about 4 MB, 1 MB are available.", OneMegabyte},
      {"CreateCompleteCluster1", {"1000000"}, "Not enough memory for 1000000 values!", OneMegabyte},
      // Cancel at the second question: nothing remembered, nothing made.
      {"CreateNullPartition1", {"6", "cancel"}, ""},
      {"Multiplyby1", {"cancel"}, ""},
      {"ExtractCluster1", {"7"}, "Cluster 7 not found!"},
      {"MakePermutation3", {}, "",
       [](Session& s) { s.st.CurrentHierarchy = nullptr; }},
      {"Drawdendrogram1", {}, "Hierarchy and corresponding Network needed!",
       [](Session& s) { s.st.CurrentNetwork = nullptr; }},
      {"Drawdendrogram1", {}, "Dissimilarities must be stored in nodes of Hierarchy between [ and ]."},
      {"UsingPermutation1", {}, "Network and Permutation of equal size needed!",
       [](Session& s) { s.st.CurrentPermutation = s.Partition({1, 2}, false, "short"); }},
      {"Original1", {"cancel"}, ""},
      {"Structural1", {}, "Network and Partition of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1, 2}, true, "short"); }},
      {"Delta1", {"2", "cancel"}, ""},
      // Compositions and reorderings without an operand, or of other sizes.
      {"PartitionPartition1", {}, "Two Partitions needed. Select them first!",
       [](Session& s) { s.st.selectors.Drugipart.SetText(""); }},
      {"PermutationPermutation1", {}, "Two Permutations needed. Select them first!",
       [](Session& s) { s.st.selectors.Drugiperm.SetText("none"); }},
      {"PartitionPermutation1", {}, "Permutation and Partition needed!",
       [](Session& s) { s.st.CurrentPermutation = nullptr; }},
      {"PermutationPartition1", {}, "Partition and Permutation needed!",
       [](Session& s) { s.st.CurrentPartition = nullptr; }},
      {"VectorPartition1", {}, "Partition and Vector needed!",
       [](Session& s) { s.st.CurrentVector = nullptr; }},
      {"VectorPermutation1", {}, "Permutation and Vector needed!",
       [](Session& s) { s.st.CurrentPermutation = nullptr; }},
      {"Partition3", {}, "Cannot Reorder!",
       [](Session& s) { s.st.CurrentPermutation = s.Partition({2, 1}, false, "short"); }},
      {"Vector4", {}, "Cannot Reorder!",
       [](Session& s) { s.st.CurrentVector = s.Vector({1, 2}, "short"); }},
      {"Vector4", {}, "Cannot Reorder!", [](Session& s) { s.st.CurrentVector = nullptr; }},
      // The partition must have one value per member of the cluster (three).
      {"ExtractSubclusteraccordingtoPartition1", {}, "Partition and Cluster of equal size needed!"},
      {"ExtractSubclusteraccordingtoPartition1", {"cancel"}, "", ThreeVertexPartition},
  };
  for (const RefusedCase& c : cases) {
    // The message is part of the trace because several items have more than one row.
    SCOPED_TRACE(std::string(c.item) + " " + c.message);
    Session s("refused");
    if (c.prepare) c.prepare(s);
    std::string before[6];
    // The snapshots are taken after the preparation, so a short operand made there belongs to the
    // state that has to survive.
    for (ObjectKind k : kKinds) before[static_cast<int>(k)] = Contents(s.st, k);
    // A copy and not a reference, since the comparison below needs the lists as they were before
    // the item ran.
    const Selectors selectors = s.st.selectors;
    const auto counters = Counters(s.st);
    // Every row has a new model, whose remembered constant must still be 0 at the end. The row
    // that answers 6 and then cancels would show a constant or dimension stored too early.
    const std::int32_t tag = 0;
    MainWindowModel model(s.st);
    s.Answer(c.answers);
    model.RunMenuItem(c.item);
    EXPECT_EQ(s.platform.PendingAnswers(), 0u);
    const std::vector<std::string> shown = s.platform.MessageTexts();
    // An empty message demands silence, as after a cancel. Otherwise exactly one message is
    // expected, so a second one following the first fails as well.
    if (std::string(c.message).empty()) EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    else EXPECT_EQ(shown, std::vector<std::string>{c.message});
    for (ObjectKind k : kKinds) EXPECT_EQ(Contents(s.st, k), before[static_cast<int>(k)]);
    // The log is checked whole, without cutting off a beginning, so the preparations in this table
    // must not log anything themselves.
    EXPECT_TRUE(s.NewCommandLines().empty());
    EXPECT_EQ(s.st.selectors.Clustering.items, selectors.Clustering.items);
    EXPECT_EQ(s.st.selectors.Vector.items, selectors.Vector.items);
    EXPECT_EQ(s.st.selectors.Permutation.items, selectors.Permutation.items);
    EXPECT_EQ(model.items.Tag("CreateNullPartition1"), tag);
    // The counters would reveal an object that was made and then thrown away again, which the
    // comparison of contents cannot see.
    EXPECT_EQ(Counters(s.st), counters) << "a refusal uses up no object number";
  }
}

// Export Matrix to EPS: the menu's check marks reach the picture; a permuted
// picture asks for the partition's separators; nothing is logged.
TEST(ObjectMenus, MatrixPictureTakesTheMenuChecks) {
  namespace fs = std::filesystem;
  Session s("matrix");
  // One model serves the whole test, because the check marks set by the first two items are held
  // in it and have to be there when the pictures are drawn.
  MainWindowModel model(s.st);
  model.RunMenuItem("DiamondsinGrayScale1");
  model.RunMenuItem("DifferentShapeforNegativeValues1");
  const fs::path file = s.folder.path() / "pictures" / "m.eps";
  fs::create_directories(file.parent_path());
  // The file dialog and the question are answered from here: the 2 picks the second filter, the
  // picture with numbers, and Yes answers the question about separators.
  s.platform.AnswerFile(file.string(), 2);
  s.platform.Answer(Button::Yes);
  model.RunMenuItem("UsingPermutation1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  EXPECT_EQ(s.st.Export_Dir, file.parent_path().string());
  const std::string eps = test::ReadFile(file);
  EXPECT_NE(eps.find("/sqhb    {moveto "), std::string::npos);
  EXPECT_NE(eps.find("Dots "), std::string::npos);
  // The label is padded with blanks on the left, so the search text has to keep its exact spacing.
  EXPECT_NE(eps.find("(         3) show"), std::string::npos) << "numbers, permutation order";
  EXPECT_TRUE(s.NewCommandLines().empty());

  // Using Partition: the two cluster numbers, the second proposed as the first.
  const fs::path density = s.folder.path() / "pictures" / "d.eps";
  // Both cluster numbers are 2. The proposal is checked separately below, as the answer alone
  // would not show what was offered.
  s.Answer({"2", "2"});
  s.platform.AnswerFile(density.string(), 1);
  model.RunMenuItem("Delta1");
  EXPECT_EQ(s.platform.PendingAnswers(), 0u);
  // The list of text questions runs from the start of the session, so a count of 2 also shows that
  // the permuted picture asked none. It has to hold before the second entry is read.
  ASSERT_EQ(s.platform.queries.size(), 2u);
  EXPECT_EQ(s.platform.queries[1].text, "2");
  EXPECT_NE(test::ReadFile(density).find("Dots "), std::string::npos);
  EXPECT_TRUE(s.NewCommandLines().empty());
}

// Remembered answers: the constant of a constant partition and vector, the
// cluster counts of a random 2-mode partition; Multiply by always offers 1.
// The random 2-mode partition proposes numbers of rows and columns that can
// be accepted as they stand: the modes of a 2-mode network, the vertices of
// a 1-mode network for both, 10 and 10 without a network.
TEST(ObjectMenus, RandomTwoModePartitionProposesAcceptableModes) {
  // The proposals add up to the dimension expected: 6 + 6 = 12 for the 1-mode network, 2 + 4 = 6
  // for the 2-mode one, and 10 + 10 = 20 without a network.
  const struct {
    const char* name;
    int firstMode;  // of N1 (6 vertices); -1: no network
    std::int32_t dimension;
  } cases[] = {{"1-mode", 0, 12}, {"2-mode", 2, 6}, {"none", -1, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(std::string("proposed-") + c.name);
    if (c.firstMode < 0) s.st.CurrentNetwork = nullptr;
    else s.st.CurrentNetwork->dimen2 = c.firstMode;
    // Nothing is queued in this test, so each question is answered with the text it proposes.
    s.platform.acceptWhenUnanswered = true;
    MainWindowModel model(s.st);
    const std::size_t partitions = s.st.Partitions.size();
    model.RunMenuItem("N2Mode7");
    // A message here would mean that the item refused its own proposal.
    EXPECT_EQ(s.Shown(), std::vector<std::string>{});
    // The new partition is read on the next line, so a run that made none has to stop here and not
    // be judged by the partition that was current before.
    ASSERT_EQ(s.st.Partitions.size(), partitions + 1);
    EXPECT_EQ(s.st.CurrentPartition->dimen, c.dimension);
  }
}

TEST(ObjectMenus, RememberedAnswersAreOfferedNextTime) {
  Session s("remembered");
  MainWindowModel model(s.st);
  // One queue feeds three items in turn: 6 and 4 for the partition, 6 and 0.5 for the vector, then
  // 3, 3, 2 and 2 for the random 2-mode partition.
  s.Answer({"6", "4", "6", "0.5", "3", "3", "2", "2"});
  model.RunMenuItem("CreateNullPartition1");
  model.RunMenuItem("CreateNullVector1");
  model.RunMenuItem("N2Mode7");
  // The whole constant of the partition is kept as the item's tag. The vector's constant has a
  // fraction and is kept as text in the hint, with eight decimals. The 2-mode item uses both
  // places, one for each cluster count.
  EXPECT_EQ(model.items.Tag("CreateNullPartition1"), 4);
  EXPECT_EQ(model.items.Hint("CreateNullVector1"), "0.50000000");
  EXPECT_EQ(model.items.Tag("N2Mode7"), 2);
  EXPECT_EQ(model.items.Hint("N2Mode7"), "2");
  // Forgets the questions of the first round, so that the list built below starts with the second.
  s.platform.queries.clear();
  // Each cancel comes at a question whose proposal is of interest. The 2-mode item stops at the
  // row clusters and does not reach its fourth question. Multiply by is answered with 3 once and
  // cancelled the second time.
  s.Answer({"6", "cancel", "6", "cancel", "3", "3", "cancel", "3", "cancel"});
  model.RunMenuItem("CreateNullPartition1");
  model.RunMenuItem("CreateNullVector1");
  model.RunMenuItem("N2Mode7");
  model.RunMenuItem("Multiplyby1");
  model.RunMenuItem("Multiplyby1");
  std::vector<std::string> proposed;
  for (const InputRequest& q : s.platform.queries) proposed.push_back(q.caption + "=" + q.text);
  // Rows and columns are proposed as 6 although 3 was answered before: they come from the network
  // and are not remembered. The vector's constant is shown with six decimals although its hint has
  // eight. The last entry is 1 again in spite of the 3 just given.
  EXPECT_EQ(proposed, (std::vector<std::string>{
                          "Dimension of partition=6", "Constant=4", "Dimension of vector=6",
                          "Constant=0.500000", "Number of Rows=6", "Number of Cols=6",
                          "Number of Row clusters=2", "Multiply vector by=1.000000",
                          "Multiply vector by=1.000000"}));
}

}  // namespace
}  // namespace vexal::objmenu
