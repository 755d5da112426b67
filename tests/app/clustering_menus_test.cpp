// Hierarchical clustering and the dissimilarity items, driven headless: each
// item asks its questions, publishes what it made, and its log lines replay
// in a fresh session to the same objects and the same log. Refused input
// shows its message and makes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "core/intlists.h"
#include "object_session.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {
namespace {

// The session's cluster grown to {2, 4, 5, 1, 3}: vertices, or the numbers
// of vectors 1 and 2 and of three vectors that do not exist.
void Members(Session& s) {
  skupina* c = s.st.CurrentCluster;
  // The ring holds only the members; the count stands beside it in dimen and is raised by hand.
  // Two numbers go in, so dimen rises by 2, and a mismatch would leave a cluster whose size
  // contradicts its contents.
  for (int v : {1, 3}) AddToRing(c->k, v);
  c->dimen += 2;
}

// Undirected, clustered with relational constraint; the tree partition and
// the heights current.
void UndirectedTree(Session& s);

// Undirected (a cycle: nothing to peel), reduced: the reduced network and its
// tree current.
void Reduced(Session& s);

// One run of a menu item. The rows below fill it by position, so a row that needs prepare must
// also spell out options and method. prepare runs in both the menu session and the replay session,
// so it must build the same objects each time.
struct MenuCase {
  const char* item;
  std::vector<std::string> answers;  // "file" answers the save dialog
  const char* keyword;               // of the last line written
  std::vector<std::string> options = {};
  int method = 4;                    // index of "Clustering Method" (Ward)
  std::function<void(Session&)> prepare = nullptr;
};

// N2: an undirected network, current.
void Undirected(Session& s) {
  // The session's own network mixes arcs and edges, which Run4 refuses, so the items that need a
  // purely undirected network get this one. Its four edges close the cycle 1-2-3-4-1 with values
  // 3, 1, 2 and 5.
  net1* g = s.st.NewEmptyNetwork(4, 0);
  g->vsebina = "2. undirected (4)";
  const int edges[][3] = {{1, 2, 3}, {2, 3, 1}, {3, 4, 2}, {1, 4, 5}};
  for (const auto& e : edges) AddLine(*g, e[0], e[1], 1, 1, e[2], true, {}, 0);
  RefreshObjectCombos(s.st);
}

// Builds the input by running Run4 itself. The tree over 4 vertices has 2*4-1 = 7 entries, the
// form the tree items insist on.
void UndirectedTree(Session& s) {
  Undirected(s);
  MainWindowModel model(s.st);
  model.RunMenuItem("Run4");
  // Run4 leaves the heights as the last vector but one, so they are picked by position from the
  // end. A change in the number or order of the vectors it makes would select the wrong one here.
  s.st.CurrentVector = s.st.Vectors[s.st.Vectors.size() - 2].get();
  // CurrentVector was set directly, so the selectors have to be refreshed; the test later compares
  // their text with the titles of the current objects.
  RefreshObjectCombos(s.st);
}

void Reduced(Session& s) {
  Undirected(s);
  MainWindowModel model(s.st);
  model.RunMenuItem("Hierarchy3");
  RefreshObjectCombos(s.st);
}

TEST(ClusteringMenus, EachItemPublishesItsObjectsAndItsLogReplaysToTheSame) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  // Rows that repeat an item take different branches of it. Method 0 asks for four coefficients
  // after the file, while methods 1 and 4 ask for none; MakeNetwork1 asks a second question after
  // Y but not after N, and logs a different keyword.
  const std::vector<MenuCase> cases = {
      {"Run2", {"file"}, "HIERCL"},
      {"Run2", {"file", "0.5", "0.5", "0", "0"}, "HIERCL", {}, 0},
      {"Run2", {"file"}, "HIERCL", {}, 1},
      {"Input12", {"file"}, "HIERCL"},
      {"All16", {"file"}, "HIERCL", {"UpperTriangleonly1"}},
      {"d51", {"2", "file"}, "HIERCL", {"Normalized4d51"}},
      {"Output13", {"Y"}, "DISSIMLINE", {"amongconn1"}},
      {"CorrectedManhattan1", {"0"}, "DISSIMLINE", {"amongconn1"}},
      {"CanberrausingVectorsinCluster1", {"Y"}, "DISSVEC"},
      {"N1cos2usingVectorsinCluster1", {"N"}, "DISSVEC"},
      {"RemoveLinesInsideClusters1", {"1 2"}, "REMLINCLU"},
      {"LinesBetweenClusters1", {}, "REMBETWCLU"},
      {"Arcs2", {"1", "2"}, "REMBTW2CLUA"},
      {"Edges2", {"2", "3"}, "REMBTW2CLUE"},
      {"EarlierLater1", {"Y"}, "ETOAINC"},
      {"HigherLower1", {"N"}, "ETOADEC"},
      {"Strong3", {}, "REFINE"},
      {"Weak3", {}, "REFINE"},
      {"Out1", {"2"}, "GREEDY"},
      {"BowTie11", {}, "BOWTIE"},
      {"Strong2", {"0.5"}, "PCLIQUES"},
      {"Weak2", {"0.25"}, "PCLIQUES"},
      {"VertexLabels1", {}, "NAMEC"},
      {"VertexShapes1", {}, "SHAPEC"},
      {"MakeNetwork1", {"Y", "Y"}, "HIERNETUL"},
      {"MakeNetwork1", {"N"}, "HIERNET"},
      {"Run4", {}, "RELCONSTRAINT", {}, 4, Undirected},
      {"Threshold1", {"2"}, "CRCTHRES", {}, 4, UndirectedTree},
      {"SizeofCluster1", {"3"}, "CRCNUM", {}, 4, UndirectedTree},
      {"MakeHierarchy2", {"6"}, "CRCHIER", {}, 4, UndirectedTree},
      {"Negopy1", {"20", "Y"}, "RENUMW"},
      {"Hierarchy3", {}, "RED", {}, 4, Undirected},
      {"AcyclicSymmetric1", {}, "SYMACIKL", {}, 4, Undirected},
      {"Reduction1", {}, "INVRED", {}, 4, Reduced},
      {"Complete1", {"2"}, "PETRIH", {}, 4, [](Session& s) {
         // Two arcs in a row, 1 to 7 and 7 to 2; the false argument makes them arcs where
         // Undirected passes true for edges. Vertices 3 to 6 and 8 stay without lines.
         net1* g = s.st.NewEmptyNetwork(8, 0);
         g->vsebina = "2. petri (8)";
         AddLine(*g, 1, 7, 1, 1, 1.0, false, {}, 0);
         AddLine(*g, 7, 2, 1, 1, 1.0, false, {}, 0);
         RefreshObjectCombos(s.st);
       }},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.item);
    Session menu("menu");
    Members(menu);
    if (c.prepare) c.prepare(menu);
    menu.st.options.RadioGroup3 = c.method;
    // Taken after prepare, so that lines logged by the preparation (Run4 or Hierarchy3) are cut
    // off below. The replay session runs prepare itself and must not get those lines a second
    // time.
    const std::size_t logBefore = menu.NewCommandLines().size();
    const std::string objectsBefore = Everything(menu.st);
    MainWindowModel model(menu.st);
    for (const std::string& option : c.options) model.items.Click(option);
    const std::string picture = (menu.folder.path() / "tree.eps").string();
    for (const std::string& a : c.answers)
      if (a == "file") menu.platform.AnswerFile(picture);
      else menu.Answer({a});
    model.RunMenuItem(c.item);
    // An answer left over means the item asked fewer questions than the row expects.
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u) << "questions not asked";
    EXPECT_TRUE(menu.Shown().empty()) << ::testing::PrintToString(menu.Shown());
    for (ObjectKind k : kKinds) {
      const std::string* title = CurrentTitle(menu.st, k);
      // A kind with no current object has no title and is skipped.
      if (title != nullptr) {
        EXPECT_EQ(FirstSelector(menu.st, k).text, *title);
      }
    }
    std::vector<std::string> lines = menu.NewCommandLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logBefore));
    ASSERT_FALSE(lines.empty()) << "nothing logged";
    // A log line starts with a kind letter, an object number and the keyword, as in "C 9 BALANCE".
    // Only the last line is checked, since an item may log several steps before it.
    std::istringstream last(lines.back());
    std::string kind, number, keyword;
    last >> kind >> number >> keyword;
    EXPECT_EQ(keyword, c.keyword) << lines.back();
    if (std::string(c.keyword) == "HIERCL") {
      EXPECT_TRUE(std::filesystem::exists(picture));
      EXPECT_EQ(menu.st.Export_Dir, menu.folder.path().string());
    }

    // This session gets neither the clustering method nor the option clicks, so whatever they
    // changed has to be carried by the log lines themselves.
    Session replay("replay");
    Members(replay);
    if (c.prepare) c.prepare(replay);
    // Stops the test if the two sessions start from different objects, because the comparisons
    // after the replay would then prove nothing.
    ASSERT_EQ(Everything(replay.st), objectsBefore);
    EXPECT_EQ(ReplayedLines(replay, rows, lines), lines);
    EXPECT_TRUE(replay.Shown().empty()) << ::testing::PrintToString(replay.Shown());
    EXPECT_EQ(Everything(replay.st), Everything(menu.st));
  }
}

// Here prepare comes before options, the reverse of MenuCase, so rows cannot be copied between the
// two tables unchanged.
struct RefusedCase {
  const char* item;
  std::vector<std::string> answers;
  const char* message;  // empty: nothing is shown
  std::function<void(Session&)> prepare = nullptr;
  std::vector<std::string> options = {};
};

TEST(ClusteringMenus, RefusedInputMakesNothing) {
  // The tree refusals rest on the session's partition of 6 entries: 2n-1 is odd for each n, so 6
  // cannot be the size of a tree.
  const std::vector<RefusedCase> cases = {
      {"Run2", {}, "Input is network (matrix) of dissimilarities!",
       [](Session& s) { s.st.CurrentNetwork = nullptr; }},
      {"Run2", {"cancel"}, ""},
      {"Input11", {}, "Network and Cluster with Vertices numbers needed!",
       [](Session& s) { s.st.CurrentCluster = nullptr; }},
      {"d51", {"cancel"}, ""},
      {"Input11", {}, "Error: Number in cluster larger than dimension of network!",
       [](Session& s) {
         // The network has 6 vertices, so member 9 lies outside it.
         AddToRing(s.st.CurrentCluster->k, 9);
         ++s.st.CurrentCluster->dimen;
       }},
      {"RemoveLinesInsideClusters1", {"cancel"}, ""},
      {"Weak3", {}, "Cannot Refine Partition!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1, 2}, true, "short"); }},
      {"All4", {"cancel"}, ""},
      {"Weak2", {"cancel"}, ""},
      {"N2Mode5", {}, "Selected network is not a 2-Mode network!"},
      {"Run4", {}, "Network must be undirected or directed, not mixed."},
      {"Threshold1", {},
       "Select Partition with tree and Vector with heights/sizes! The dimension 6 of the tree is not 2n-1."},
      {"SizeofCluster1", {}, "Select Partition with tree! The dimension 6 of the tree is not 2n-1."},
      {"MakeHierarchy2", {}, "Select Partition with tree and Vector with heights/sizes!",
       [](Session& s) { s.st.CurrentVector = nullptr; }},
      {"Arcs2", {"1", "cancel"}, ""},
      {"LinesBetweenClusters1", {}, "Cannot execute operation!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1, 2}, true, "short"); }},
      {"EarlierLater1", {}, "Network and Partition of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = nullptr; }},
      {"euclid", {}, "Network, Vector(s), and Cluster with Vector numbers needed!",
       [](Session& s) { s.st.CurrentVector = nullptr; }},
      {"Manhattan", {}, "All Vectors must be of the same dimension as Network!",
       [](Session& s) {
         // The session already has vectors 1 and 2, so this one of dimension 2 becomes number 3.
         // The cluster must name 3 as well, or the short vector would not be among those compared
         // with the network.
         s.Vector({1, 2}, "short");
         AddToRing(s.st.CurrentCluster->k, 3);
         ++s.st.CurrentCluster->dimen;
       }},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.item);
    Session s("refused");
    // Runs before the snapshots, so that the objects it adds or clears belong to the starting
    // state and only the item's own effects can differ.
    if (c.prepare) c.prepare(s);
    const std::string before = Everything(s.st);
    const std::size_t logged = s.NewCommandLines().size();
    const auto counters = Counters(s.st);
    MainWindowModel model(s.st);
    for (const std::string& option : c.options) model.items.Click(option);
    s.Answer(c.answers);
    model.RunMenuItem(c.item);
    EXPECT_EQ(s.platform.PendingAnswers(), 0u);
    const std::vector<std::string> shown = s.Shown();
    if (*c.message == '\0') EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    else EXPECT_EQ(shown, std::vector<std::string>{c.message});
    EXPECT_EQ(Everything(s.st), before);
    EXPECT_EQ(s.NewCommandLines().size(), logged);
    EXPECT_EQ(Counters(s.st), counters) << "a refusal uses up no object number";
  }
}

// A network without edges or opposite arcs: the warning and no hierarchy;
// the copies made on the way are listed.
TEST(ClusteringMenus, SymmetricAcyclicWithoutSymmetricLinesWarns) {
  Session s("acyclic");
  net1* g = s.st.NewEmptyNetwork(3, 0);
  g->vsebina = "2. path (3)";
  // The path 1 to 2 to 3 consists of arcs without a reverse, so no pair of vertices is joined both
  // ways.
  AddLine(*g, 1, 2, 1, 1, 1.0, false, {}, 0);
  AddLine(*g, 2, 3, 1, 1, 1.0, false, {}, 0);
  RefreshObjectCombos(s.st);
  const std::size_t hierarchies = s.st.Hierarchies.size(), logged = s.NewCommandLines().size();
  MainWindowModel model(s.st);
  model.RunMenuItem("AcyclicSymmetric1");
  EXPECT_EQ(s.Shown(), std::vector<std::string>{"There are no bidirected arcs or edges in Network."});
  EXPECT_EQ(s.st.Hierarchies.size(), hierarchies);
  EXPECT_EQ(s.NewCommandLines().size(), logged);
  // As many entries in the selector as networks in the session: the copies stay and each is
  // listed.
  EXPECT_EQ(s.st.selectors.Relations.items.size(), s.st.Networks.size());
}

// General with the second coefficient cancelled clusters nothing but keeps
// the folder of the chosen file; the dissimilarity network made before the
// dialog stays.
TEST(ClusteringMenus, CancelledCoefficientKeepsTheFolderAndTheDissimilarities) {
  Session s("general");
  // Method 0 is the one that asks for coefficients; the second question is the one cancelled
  // below.
  s.st.options.RadioGroup3 = 0;
  MainWindowModel model(s.st);
  // A subfolder, so that the Export_Dir check can tell the chosen file's folder from the session's
  // own.
  const std::filesystem::path sub = s.folder.path() / "pictures";
  std::filesystem::create_directories(sub);
  s.platform.AnswerFile((sub / "d.eps").string());
  s.Answer({"0.5", "cancel"});
  const std::size_t networks = s.st.Networks.size();
  model.RunMenuItem("Input12");
  EXPECT_EQ(s.st.Export_Dir, sub.string());
  EXPECT_EQ(s.st.Networks.size(), networks + 1);
  // The session starts with two permutations and one hierarchy, so these counts show that the
  // clustering added neither.
  EXPECT_TRUE(s.st.Permutations.size() == 2 && s.st.Hierarchies.size() == 1);
  EXPECT_FALSE(std::filesystem::exists(sub / "d.eps"));
}

}  // namespace
}  // namespace vexal::objmenu
