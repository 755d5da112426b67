// The items of periodic components, line values, citation weights, the
// critical path, islands, tours and orderings, fragments and the vectors
// over networks, driven headless: each item asks its questions, publishes
// what it made in the selectors, and writes log lines that replay on the
// same objects in a fresh session to the same objects and the same log.
// Refused input shows its message and makes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "core/text.h"
#include "object_session.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {
namespace {

// N2: a small acyclic network, current; its vertices have coordinates.
void Dag(Session& s) {
  net1* g = s.st.NewEmptyNetwork(6, 0);
  g->vsebina = "2. dag (6)";
  // Each row is tail, head, value. The arcs run from a lower to a higher vertex number, so no
  // cycle can close; an arc added against that order could make the items that need an acyclic
  // network refuse it.
  const int arcs[][3] = {{1, 3, 2}, {2, 3, 1}, {3, 4, 3}, {3, 5, 1}, {4, 6, 2}, {5, 6, 4}};
  // The flag after the value makes the line an arc when false and an edge when true, as in the two
  // networks below.
  for (const auto& a : arcs) AddLine(*g, a[0], a[1], 1, 1, a[2], false, {}, 0);
  for (int v = 1; v <= 6; ++v) {
    // The places run from (0.1, 0.8) for vertex 1 to (0.6, 0.3) for vertex 6 and are all
    // different. Everything prints them, so a replay that moves a vertex differently shows up in
    // the comparison.
    g->vd[v].x = 0.1 * v;
    g->vd[v].y = 0.9 - 0.1 * v;
  }
  s.st.CurrentNetwork = g;
  // The selectors are refreshed last, once the title and the current network are set, so that they
  // can pick up both.
  RefreshObjectCombos(s.st);
}

// N2: a 2-mode network of 3 rows and 4 columns, current; V3 over its columns.
void TwoMode(Session& s) {
  // Of the 7 vertices the first 3 are rows, so 1 to 3 are rows and 4 to 7 are columns.
  net1* g = s.st.NewEmptyNetwork(7, 3);
  g->vsebina = "2. two-mode (7)";
  // Each edge joins a row (1 to 3) to a column (4 to 7). An edge such as 1-2 would stay within the
  // rows and break the 2-mode form.
  const int edges[][3] = {{1, 4, 1}, {1, 5, 2}, {2, 5, 1}, {2, 6, 3}, {3, 7, 1}, {3, 4, 2}};
  for (const auto& e : edges) AddLine(*g, e[0], e[1], 1, 1, e[2], true, {}, 0);
  s.st.CurrentNetwork = g;
  // Vector leaves the earlier current vector, V1, in place, so the new one has to be made current
  // by hand. Its 4 values match the 7 - 3 = 4 columns.
  s.st.CurrentVector = s.Vector({1, 2, 0.5, 4}, "columns");
  RefreshObjectCombos(s.st);
}

// N2: a 4-cycle of edges with a chord, current.
void Undirected(Session& s) {
  net1* g = s.st.NewEmptyNetwork(4, 0);
  g->vsebina = "2. undirected (4)";
  // The chord 1-3 cuts the cycle 1-2-3-4 into the triangles 1-2-3 and 1-3-4, so the ring items
  // find both 3-rings and a 4-ring.
  const int edges[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}};
  for (const auto& e : edges) AddLine(*g, e[0], e[1], 1, 1, 1.0, true, {}, 0);
  s.st.CurrentNetwork = g;
  RefreshObjectCombos(s.st);
}

// TwoMode with an identity permutation of its 7 vertices, current.
void TwoModeOrdered(Session& s) {
  TwoMode(s);
  // The session's own P1 orders 6 vertices and the 2-mode network has 7, so it would not fit. With
  // TwoMode alone, N2Mode3 is refused in the test of refusals below.
  s.st.CurrentPermutation = s.Partition({1, 2, 3, 4, 5, 6, 7}, false, "identity");
}

struct MenuCase {
  const char* item;
  // In the order the questions come. The list has to be exact: an answer left over fails the test,
  // so a case whose item asks nothing has an empty list.
  std::vector<std::string> answers;
  const char* keyword;  // of the last command line the item writes
  // Runs on the menu session and again on the replay session, so it must build the same objects
  // with the same titles both times.
  std::function<void(Session&)> prepare = nullptr;
  std::vector<std::string> options = {};  // check items clicked first
};

const std::vector<MenuCase>& MenuCases() {
  // Built on the first call and shared afterwards. An item may appear more than once when its
  // questions depend on the objects: NetworkVector1 is given the answer 3 on N1 with V1, but asks
  // nothing on the 2-mode network with its vector of 4 values.
  static const std::vector<MenuCase> cases = {
      {"StrongPeriodic1", {"1"}, "COMPPER"},
      {"LineWeights1", {"1", "6"}, "ISLANDSLW2"},
      {"LineWeightsSimple1", {"2", "3"}, "ISLANDSLW1", nullptr,
       {"RemoveCorrespondingLinesfromNetwork1"}},
      {"VertexWeights1", {"1", "3"}, "ISLANDSVW2"},
      {"VertexWeights21", {"1", "6"}, "ISLANDSVW1"},
      {"CPM1", {"N"}, "CPM", Dag},
      {"Mode1", {"0", "20"}, "SERIAT1M"},
      {"rUN3", {"2"}, "TSP"},
      // An arc (N3) in the acyclic network (N2, the second network).
      {"Go1", {}, "FRAGNSNL",
       [](Session& s) {
         Dag(s);
         net1* arc = s.st.NewEmptyNetwork(2, 0);
         arc->vsebina = "3. arc (2)";
         AddLine(*arc, 1, 2, 1, 1, 1.0, false, {}, 0);
         RefreshObjectCombos(s.st);
         // Comes after the refresh, as in the Session constructor, and repeats the title Dag gives
         // its network; if that title changes, this text must change with it.
         s.st.selectors.Druginet.SetText("2. dag (6)");
       }},
      {"N2Mode3", {"5"}, "SERIAT2M", TwoModeOrdered},
      {"N1Mode1", {}, "CLUMPING1M"},
      {"N2Mode2", {}, "CLUMPING2M", TwoModeOrdered},
      {"PathsCountMethod1", {}, "CITSPC", Dag},
      {"SPLCMethod1", {}, "CITSPLC", Dag, {"LogarithmicWeights1"}},
      {"SPNC1", {}, "CITSPNP", Dag, {"NormalizeMax1"}},
      {"CPM1", {"Y"}, "CPM", Dag},
      // Colourings, neighbour colours and the leader partition.
      // Bicomponents and ring counts.
      {"Bicomponents2", {"2", "N"}, "BIC"},
      {"Bicomponents2", {"3", "Y"}, "BIC"},
      {"Out2", {}, "RINGS3", Dag},
      {"All23", {}, "RINGS3", Dag},
      {"Undirected2", {}, "RINGS3", Undirected},
      {"Diamond1", {}, "RINGS4", Dag},
      {"Shortcuts1", {}, "RINGS4", Dag},
      {"Undirected5", {}, "RINGS4", Undirected},
      {"TriadicCensus1", {"Y"}, "TRIADS"},
      {"TriadicCensus1", {"N"}, "TRIADS"},
      {"BrokerageRoles1", {}, "BROKERAGE"},
      {"Permutation2", {}, "COLORN"},
      {"Continue1", {}, "COLORE",
       [](Session& s) { s.st.CurrentPartition = s.st.Partitions[2].get(); }},
      {"Input15", {}, "DEGCOL"},
      {"Output16", {}, "DEGCOL"},
      {"All19", {}, "DEGCOL"},
      {"Median1", {}, "LEADERC"},
      {"LineValues1", {"1.5"}, "INFOLINES"},
      {"Recode1", {"1.5", "Y"}, "RECODEN"},
      {"MultipleRelations1", {}, "INFOMULNET"},
      // Net > Vector
      {"Getdiagonal1", {}, "GETLOOPS"},
      {"x1", {}, "GETCOORD"},
      {"aLL7", {}, "GETALLCOORD"},
      {"Input22", {}, "LINESUM"},
      {"Output24", {}, "LINEMIN"},
      {"All27", {}, "LINEMAX"},
      {"Centers1", {"Y", "N"}, "CENTERS"},
      // Operations > Vector
      {"NetworkVector1", {"3"}, "NETVEC"},
      {"NetworkVector1", {}, "NETVEC", TwoMode},
      {"Input21", {}, "VECNET0"},
      {"Output22", {}, "VEC2MNET1",
       [](Session& s) {
         TwoMode(s);
         // Replaces the vector over the 4 columns by one with a value for each of the 3 rows. With
         // the column vector this same item is refused for incompatible sizes.
         s.st.CurrentVector = s.Vector({2, 3, 4}, "rows");
       }},
      {"All11", {"N", "Y"}, "HARMFUNC"},
      {"Output7", {"Y"}, "VECSUM"},
      {"Input7", {"N"}, "VECMIN"},
      {"All10", {"Y"}, "VECMAX"},
      {"asArcs1", {}, "PUTLOOPSA"},
      {"asEdges1", {}, "PUTLOOPSE", Dag},
      {"x2", {}, "PUTCOORD", Dag},
      {"HigherLower2", {}, "PUTCOORD",
       [](Session& s) {
         Dag(s);
         // One radius for each of the 6 vertices, none below 0. The starting V1 contains -2, and
         // Radius2 is refused with it in the test of refusals.
         s.st.CurrentVector = s.Vector({0, 1, 2, 3, 4, 5}, "radii");
       }},
      {"Angle1", {"Y"}, "PUTCOORD", Dag},
      {"DiffusionPartition1", {}, "DIFFUS"},
      {"lowerthanVector1", {}, "REMLINCLUVLOWER",
       [](Session& s) { s.st.CurrentVector = s.Vector({1, 1.5, 0}, "thresholds"); }},
      {"Subtract2", {}, "NETVECT"},
      {"Divide1", {}, "NETVECT", [](Session& s) { s.st.selectors.Drugivekt.SetText("none"); }},
      {"GeneticStructure1", {}, "GENETIC", Dag},
      {"Row1", {}, "VEC2MROW"},
      {"col1", {}, "VEC2MCOL"},
      // Cores and cohesion.
      {"All29", {}, "PCORE"},
      {"MaxInputOutput2", {}, "PCORE"},
      {"Heuristic1", {}, "NUMBCD"},
      {"C11", {}, "CLUSTCOEFF"},
      {"C21", {}, "CLUSTC2"},
      {"StructuralHoles1", {}, "STRHOLES"},
      {"HubsAuyhorities1", {"2", "3"}, "HUBSAUTH"},
      {"ImportantVertices1", {"1", "2"}, "IMPVERT", TwoMode},
      // A step not above 0 is asked again.
      {"Input9", {"0.5", "-1", "0", "0.5"}, "VALCORES"},
      {"All13", {}, "VALCORET", [](Session& s) { s.st.CurrentVector = s.Vector({0, 1, 2.5}, "thresholds"); },
       {"UseMaxinsteadofSum1"}},
      {"N2Mode6", {"1", "2"}, "CORE2M", TwoMode},
      {"Value2Mode1", {"1.5", "2"}, "CORE2MS", TwoMode},
      {"N2ModeOverview1", {"1", "1"}, "CORE2MOVER", TwoMode},
      {"N2ModeBorder1", {}, "CORE2MBORDER", TwoMode},
  };
  return cases;
}

// Gives the third word of a command line. The words before it are read as plain text, so their
// form does not matter; a line of fewer than three words gives an empty string, which matches no
// expected keyword.
std::string Keyword(const std::string& line) {
  std::istringstream in(line);
  std::string kind, number, keyword;
  in >> kind >> number >> keyword;
  return keyword;
}

// Two sessions are prepared alike, one driven through the menu and one fed only the lines the
// first wrote. Check items are clicked in the first alone, so their effect has to reach the second
// through the logged lines.
TEST(StructureMenus, EachItemPublishesItsObjectsAndItsLogReplaysToTheSame) {
  MacroInterpreters rows;
  // The table is filled once, before the first replay, and then used by every case.
  RegisterMacroLines(rows);
  for (const MenuCase& c : MenuCases()) {
    SCOPED_TRACE(c.item);
    Session menu("menu");
    if (c.prepare) c.prepare(menu);
    // Counted after prepare, so that lines logged while preparing are not taken for the item's
    // own.
    const std::size_t logBefore = menu.NewCommandLines().size();
    // Indexed by the enum value of the kind, so those values must stay within 0 to 5; a seventh
    // kind needs a larger array as well as a new entry in kKinds.
    std::size_t before[6];
    for (ObjectKind k : kKinds) before[static_cast<int>(k)] = ObjectCount(menu.st, k);
    const std::string objectsBefore = Everything(menu.st);
    MainWindowModel model(menu.st);
    for (const std::string& option : c.options) model.items.Click(option);
    menu.Answer(c.answers);
    model.RunMenuItem(c.item);
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u) << "questions not asked";
    EXPECT_TRUE(menu.Shown().empty()) << ::testing::PrintToString(menu.Shown());

    // What was made is current and shown by its selector.
    for (ObjectKind k : kKinds) {
      // A kind whose count did not change is passed over, so an item that only reports or changes
      // an object in place is not held to the selector checks.
      if (ObjectCount(menu.st, k) == before[static_cast<int>(k)]) continue;
      const std::string* title = CurrentTitle(menu.st, k);
      // Stops the test before the title is dereferenced below. A failed ASSERT leaves the whole
      // test, so the remaining cases do not run either.
      ASSERT_NE(title, nullptr);
      const Selector& s = FirstSelector(menu.st, k);
      EXPECT_EQ(s.text, *title);
      // Exactly one entry is wanted: 0 means the list was not refreshed, 2 that the object was
      // entered twice.
      EXPECT_EQ(std::count(s.items.begin(), s.items.end(), *title), 1) << *title;
    }

    std::vector<std::string> lines = menu.NewCommandLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logBefore));
    ASSERT_FALSE(lines.empty()) << "nothing logged";
    // An item may write several lines; only the last is matched by keyword, while the replay below
    // runs them all.
    EXPECT_EQ(Keyword(lines.back()), c.keyword) << lines.back();

    // The same lines on the same objects in a fresh session.
    Session replay("replay");
    if (c.prepare) c.prepare(replay);
    // If the two sessions did not start equal, a difference at the end would say nothing about the
    // replay, so the test stops here.
    ASSERT_EQ(Everything(replay.st), objectsBefore);
    const std::size_t replayStart = replay.NewCommandLines().size();
    MacroRun run(replay.st, rows);
    for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
    EXPECT_TRUE(replay.Shown().empty()) << ::testing::PrintToString(replay.Shown());
    std::vector<std::string> relogged = replay.NewCommandLines();
    relogged.erase(relogged.begin(), relogged.begin() + static_cast<std::ptrdiff_t>(replayStart));
    // The replay must log what it was given, line for line, so that its own log can be replayed in
    // turn.
    EXPECT_EQ(relogged, lines);
    // Numbers are printed with 17 digits, enough to tell any two different doubles apart, so equal
    // texts mean equal values.
    EXPECT_EQ(Everything(replay.st), Everything(menu.st));
    for (int r = 0; r < 5; ++r) EXPECT_EQ(replay.st.CommandResults[r], menu.st.CommandResults[r]);
  }
}

// Objects missing or of another size, and questions cancelled: the message
// (if any), nothing made, nothing logged.
struct RefusedCase {
  const char* item;
  std::vector<std::string> answers;
  // Must not be null, since a std::string is built from it; use "" for a silent cancel.
  const char* message;  // empty: nothing is shown
  std::function<void(Session&)> prepare = nullptr;
};

TEST(StructureMenus, RefusedInputMakesNothing) {
  // The vector is present but too short: 2 values against the 6 vertices of N1, so it is the size
  // check that refuses.
  auto noVector = [](Session& s) { s.st.CurrentVector = s.Vector({1, 2}, "short"); };
  // Most rows change one thing about the starting session. Setting p[2] to 3 turns P1 into 3 3 2 6
  // 5 4, hence vertex 3 at positions 1 and 2. CPM1 needs no change, as the edge 2-3 already keeps
  // N1 from being acyclic. "Coloring is OK!" is no refusal, but it too makes and logs nothing:
  // colours 1 2 1 1 1 1 differ along both lines, 1-2 and 2-3.
  const std::vector<RefusedCase> cases = {
      {"StrongPeriodic1", {"cancel"}, ""},
      {"Recode1", {"1.5", "N"}, ""},
      {"LineWeights1", {"2", "cancel"}, ""},
      {"LineWeights1", {}, "Network needed!",
       [](Session& s) {
         s.st.NewEmptyNetwork(3, 0)->vsebina = "2. empty (3)";
         RefreshObjectCombos(s.st);
       }},
      {"VertexWeights21", {}, "Network and Vector of equal size needed!", noVector},
      {"CPM1", {"N"}, "Network is not acyclic!"},
      {"SPLCMethod1", {}, "Network is not acyclic!"},
      {"Mode1", {"-3", "cancel"}, ""},
      {"rUN3", {"cancel"}, ""},
      {"Go1", {}, "Select first and second network!",
       [](Session& s) { s.st.selectors.Druginet.SetText("none"); }},
      {"Go1", {}, "Select Cluster first!",
       [](Session& s) {
         s.st.options.CheckBox7 = true;
         s.st.CurrentCluster = nullptr;
       }},
      {"rUN3", {}, "Network and Permutation of equal size needed!",
       [](Session& s) { s.st.CurrentPermutation = s.Partition({1, 2}, false, "short"); }},
      {"rUN3", {"1"}, "P1 is not a permutation of 1..6: vertex 3 appears twice (positions 1 and 2)!",
       [](Session& s) { s.st.CurrentPermutation->p[2] = 3; }},
      {"N2Mode2", {}, "Selected network is not a 2-Mode network!"},
      {"N2Mode3", {}, "2-Mode Network and initial Permutation needed!", TwoMode},
      {"N1Mode1", {}, "Network and initial Permutation needed!",
       [](Session& s) { s.st.CurrentPermutation = nullptr; }},
      {"Input22", {}, "Network needed!", [](Session& s) { s.st.CurrentNetwork = nullptr; }},
      {"Output7", {}, "Network and Vecor of equal size needed!", noVector},
      {"All8", {}, "Network and Vector of equal size needed!", noVector},
      {"NetworkVector1", {}, "Network and compatible Vector needed!", noVector},
      {"NetworkVector1", {"cancel"}, ""},
      {"Output22", {}, "Network and Vector of compatible sizes needed!", TwoMode},
      {"Input5", {}, "Network, Vector, Partition and Permutation of equal size needed!",
       [](Session& s) { s.st.CurrentPermutation = s.Partition({1, 2}, false, "short"); }},
      {"Radius2", {}, "All values in vector must be positive!"},
      {"Angle1", {"Y"}, "All values in vector are equal: they cannot be resized to [0-360]!",
       [](Session& s) { s.st.CurrentVector = s.Vector({2, 2, 2, 2, 2, 2}, "equal"); }},
      {"DiffusionPartition1", {}, "Value in Cluster: 9 larger than dimension of network!",
       [](Session& s) { AddVertexToCurrentCluster(s.st, 9); }},
      {"DiffusionPartition1", {}, "Network, Vector (of equal size) and nonempty Cluster needed!",
       [](Session& s) { s.st.CurrentCluster = nullptr; }},
      {"lowerthanVector1", {}, "Dimension of Vector must be equal to the highest cluster number in Partition!"},
      {"higherthanVector1", {}, "Network, Partition and Vector needed!",
       [](Session& s) { s.st.CurrentPartition = nullptr; }},
      {"Add4", {}, "Network and (two) Vector(s) of equal size needed!", noVector},
      {"Cyclic1", {}, "There are (some) edges in the network. Transform them to arcs first!"},
      {"Undirected5", {}, "There are (some) arcs in the network. Transform them to edges first!"},
      {"Bicomponents2", {"cancel"}, ""},
      {"BrokerageRoles1", {}, "Network and Partition of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1}, true, "short"); }},
      {"Permutation2", {}, "Network and Permutation of equal size needed!",
       [](Session& s) { s.st.CurrentPermutation = s.Partition({1, 2}, false, "short"); }},
      {"Continue1", {}, "Partition does not represent coloring - vertices 1 and 2 have the same color!"},
      {"Continue1", {}, "Coloring is OK!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1, 2, 1, 1, 1, 1}, true, "colours"); }},
      {"Continue1", {}, "Network, Partition  and Permutation of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = nullptr; }},
      {"Continue1", {}, "Network, Partition and Permutation of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1}, true, "short"); }},
      {"All19", {}, "Network, Partition and Cluster needed!",
       [](Session& s) { s.st.CurrentCluster = nullptr; }},
      {"Input15", {}, "Network and Partition must be of equal size!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1}, true, "short"); }},
      {"Median1", {}, "Network and Partition of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1}, true, "short"); }},
      {"GeneticStructure1", {}, "Network is not acyclic!",
       [](Session& s) { AddLine(*s.st.CurrentNetwork, 2, 1, 1, 1, 1, false, {}, 0); }},
      {"GeneticStructure1", {}, "Network and Partition of equal size needed!",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1}, true, "short"); }},
      {"N2Mode6", {}, "Selected network is not a 2-Mode network!"},
      {"Value2Mode1", {}, "Selected network is not a 2-Mode network!"},
      {"N2ModeOverview1", {}, "Selected network is not a 2-Mode network!"},
      {"N2ModeBorder1", {}, "Selected network is not a 2-Mode network!"},
      {"N2Mode6", {"1", "cancel"}, "", TwoMode},
      {"Value2Mode1", {"cancel"}, "", TwoMode},
      {"Input10", {}, "Thresholds in vector must be increasing numbers!"},
      {"All13", {}, "Network and Vector containing threshold values needed!",
       [](Session& s) { s.st.CurrentVector = nullptr; }},
      {"Input9", {"cancel"}, ""},
      {"Output10", {"0", "cancel"}, ""},
      {"C11", {}, "Clustering Coefficients cannot be computed since the network contains multiple lines!",
       [](Session& s) { AddLine(*s.st.CurrentNetwork, 3, 2, 1, 1, 1, true, {}, 0); }},
      {"ImportantVertices1", {"1", "1"}, "Not a 2-Mode network!"},
      {"HubsAuyhorities1", {"cancel"}, ""},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.message);
    Session s("refused");
    if (c.prepare) c.prepare(s);
    // Moves the start of the new lines past whatever prepare logged, so the check below can simply
    // ask for none.
    s.logStart = s.LogLines().size();
    const std::string before = Everything(s.st);
    // The counters catch what the contents cannot: an object made and then removed leaves the
    // texts equal but has used up a number.
    const auto counters = Counters(s.st);
    MainWindowModel model(s.st);
    s.Answer(c.answers);
    model.RunMenuItem(c.item);
    EXPECT_EQ(s.platform.PendingAnswers(), 0u);
    const std::vector<std::string> shown = s.Shown();
    // Shown leaves out texts ending in a question mark, so the questions of a cancelled item do
    // not count as messages. Otherwise exactly one message is expected, and a second one fails
    // too.
    if (std::string(c.message).empty()) EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    else EXPECT_EQ(shown, std::vector<std::string>{c.message});
    EXPECT_EQ(Everything(s.st), before);
    EXPECT_TRUE(s.NewCommandLines().empty()) << ::testing::PrintToString(s.NewCommandLines());
    EXPECT_EQ(Counters(s.st), counters) << "a refusal uses up no object number";
  }
}

// The two thresholds of the 2-mode cores are offered from what was answered
// last: the degrees in the item's tag and hint, the sums in its hint.
TEST(StructureMenus, TwoModeCoreItemsRememberTheirThresholds) {
  Session s("remember");
  TwoMode(s);
  // One model serves all the runs, because the remembered thresholds live in its items; a new
  // model would not show what was answered before.
  MainWindowModel model(s.st);
  s.Answer({"2", "3"});
  model.RunMenuItem("N2Mode6");
  // The first answer is kept as a number in the tag, the second as text in the hint.
  EXPECT_EQ(model.items.Tag("N2Mode6"), 2);
  EXPECT_EQ(model.items.Hint("N2Mode6"), "3");
  s.Answer({"1.5", "-2"});
  model.RunMenuItem("Value2Mode1");
  // Both sums share one hint, each right-aligned in 20 characters with 5 decimals, so the second
  // starts at a fixed place.
  EXPECT_EQ(model.items.Hint("Value2Mode1"), "             1.50000            -2.00000");
  const std::size_t asked = s.platform.queries.size();
  s.Answer({"cancel"});
  model.RunMenuItem("Value2Mode1");
  // Cancel at the first question ends the item, so only one query is added; the check also makes
  // sure that back() below is the new one.
  ASSERT_EQ(s.platform.queries.size(), asked + 1);
  // The offered text is compared as a number, so padding or trailing zeros do not matter.
  EXPECT_EQ(StrToDoubleOrZero(s.platform.queries.back().text), 1.5);
}

// The four options of the tour are the values in their captions; each item
// asks for a new one (Cancel keeps it), and the tour reads them by meaning.
TEST(StructureMenus, TravellingSalesmanOptionsLiveInTheirCaptions) {
  Session s("tsp");
  MainWindowModel model(s.st);
  const std::pair<const char*, const char*> answers[] = {{"Diagonal1", "7"},
                                                         {"AdditionalVertices01", "1"},
                                                         {"ValueofAdditionalvertice1", "cancel"},
                                                         {"ChangeLinrValue0to01", "3"}};
  for (const auto& [item, answer] : answers) {
    s.Answer({answer});
    model.RunMenuItem(item);
  }
  EXPECT_EQ(model.items.Caption("Diagonal1"), "Diagonal Value: 7");
  EXPECT_EQ(model.items.Caption("AdditionalVertices01"), "Number of Additional Vertices: 1");
  // The question was cancelled, so this is still the value the item started with.
  EXPECT_EQ(model.items.Caption("ValueofAdditionalvertice1"), "Value of Additional Lines: 10000");
  EXPECT_EQ(model.items.Caption("ChangeLinrValue0to01"), "Change Line Value 0 to: 3");
  // Changing an option writes no command line; the values reach the log only with the tour itself.
  EXPECT_TRUE(s.NewCommandLines().empty());
  s.Answer({"2"});
  model.RunMenuItem("rUN3");
  const std::vector<std::string> lines = s.NewCommandLines();
  ASSERT_FALSE(lines.empty());
  // The bracket holds the answer 2 given to the run, then the four options in the order of the
  // captions above: 7, 1, the kept 10000 and 3. Only this part is searched for, so the start of
  // the line may vary.
  EXPECT_NE(lines.back().find(" TSP 1 1 [2,7,1,10000,3] (6)"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace vexal::objmenu
