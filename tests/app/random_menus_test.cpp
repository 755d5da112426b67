// Net > Random Network, the random networks made from partitions and
// Operations > Petri > Random, driven headless: each item asks its
// questions, publishes what it made, and writes log lines that replay in a
// fresh session to the same objects (the scripted clock seeds the same draws).
// Refused input shows its message and makes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_skeleton.h"
#include "common/memory_limit.h"
#include "object_session.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {
namespace {

std::string Everything(const State& st) {
  std::ostringstream out;
  out.precision(17);
  for (ObjectKind k : kKinds) out << Contents(st, k);
  for (const auto& n : st.Networks) {
    out << n->vsebina << " [" << n->dimen << "," << n->dimen2 << "]:";
    ForEachLine(*n, [&](linesp x) {
      int t, h;
      LineTailHead(n->L(x), t, h);
      out << " " << (n->L(x).edge() ? "E" : "A") << t << "-" << h;
    });
    out << "\n";
  }
  return out.str();
}

std::string Keyword(const std::string& line) {
  std::istringstream in(line);
  std::string kind, number, keyword;
  in >> kind >> number >> keyword;
  return keyword;
}

struct MenuCase {
  const char* item;
  std::vector<std::string> answers;
  const char* keyword;
  std::function<void(Session&)> prepare = nullptr;
  std::vector<std::string> options = {};  // check items clicked first
};

TEST(RandomMenus, EachItemPublishesAndItsLogReplaysToTheSame) {
  auto even = [](Session& s) { s.st.CurrentPartition = s.Partition({2, 1, 1, 2, 2, 0}, true, "even"); };
  const std::vector<MenuCase> cases = {
      {"NoofLines1", {"20", "30", "Y"}, "RNDNFS"},
      {"VertexDegree1", {"15", "1", "3", "N"}, "RNDNF"},
      {"VertexDegree1", {"15", "0", "0"}, "RNDNF"},  // no arcs: no question about multiple lines
      {"General2", {"50", "3"}, "ERDREN"},
      {"Bipartite2", {"40", "2", "10"}, "ERDREN"},
      {"N2Mode1", {"30", "2", "10"}, "ERDREN"},
      {"Directed2", {"100", "0", "3", "10", "0.2", "0.3", "0.2"}, "SCALEF"},
      {"Undirected3", {"0", "300", "2", "5", "0.3", "0.25"}, "SCALEF"},
      // "Free" unchecked, alpha > 0: beta is not asked.
      {"Acyclic3", {"80", "0", "2", "5", "0.3", "0.3"}, "SCALEF", nullptr, {"Free1"}},
      {"Directed2", {"60", "0", "3", "10", "0.2", "0.6", "0.4", "Y"}, "SCALEF"},
      {"SmallWorld1", {"30", "2", "0.2"}, "SMALLWORLD"},
      {"ExtendedModel1", {"40", "3", "2", "0.3", "0.2", "N"}, "EXTRND"},
      {"Input4", {"Y"}, "RNDNP"},
      {"Undirected4", {}, "RNDNPUN", even},
      {"MakeRandomNetwork2", {}, "RNDNPINOUT"},
      {"All33", {}, "PART2MODENET"},
      {"ExixtedClassesOnly1", {}, "PART2MODE", [](Session& s) { s.st.CurrentNetwork = nullptr; }},
      {"RandomExecution1", {}, "PETRI",
       [](Session& s) {
         net1* g = s.st.NewEmptyNetwork(3, 0);
         g->vsebina = "2. petri (3)";
         AddLine(*g, 1, 3, 1, 1, 1.0, false, {}, 0);
         AddLine(*g, 3, 2, 1, 1, 1.0, false, {}, 0);
         s.st.CurrentNetwork = g;
         s.st.CurrentPartition = s.Partition({2, 0}, true, "marking");
         RefreshObjectCombos(s.st);
       }},
  };
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.item);
    Session menu("menu");
    if (c.prepare) c.prepare(menu);
    const std::string objectsBefore = Everything(menu.st);
    const std::vector<std::string> lines = RunItemAndItsLines(menu, c.item, c.answers, c.options);
    ASSERT_FALSE(lines.empty()) << "nothing logged";
    EXPECT_EQ(Keyword(lines.back()), c.keyword) << lines.back();

    Session replay("replay");
    if (c.prepare) c.prepare(replay);
    ASSERT_EQ(Everything(replay.st), objectsBefore);
    const std::size_t replayStart = replay.NewCommandLines().size();
    MacroRun run(replay.st, rows);
    for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
    EXPECT_TRUE(replay.Shown().empty()) << ::testing::PrintToString(replay.Shown());
    std::vector<std::string> relogged = replay.NewCommandLines();
    relogged.erase(relogged.begin(), relogged.begin() + static_cast<std::ptrdiff_t>(replayStart));
    EXPECT_EQ(relogged, lines);
    EXPECT_EQ(Everything(replay.st), Everything(menu.st));
  }
}

struct RefusedCase {
  const char* item;
  std::vector<std::string> answers;
  const char* message;  // empty: nothing is shown
  std::function<void(Session&)> prepare = nullptr;
};

TEST(RandomMenus, RefusedInputMakesNothing) {
  auto noPartition = [](Session& s) { s.st.CurrentPartition = nullptr; };
  const std::vector<RefusedCase> cases = {
      {"NoofLines1", {"cancel"}, ""},
      {"NoofLines1", {"3", "7", "Y"}, "Simple network on 3 vertices can have at most 6 arcs!"},
      {"VertexDegree1", {"5", "0", "5", "Y"}, "Each vertex in a simple network can have at most 4 arcs!"},
      {"General2", {"10", "cancel"}, ""},
      {"General3", {"10", "8.5"}, "Average degree of vertices can be 8 at most!"},
      {"Bipartite1", {"10", "2", "cancel"}, ""},
      // Both constraints 0: the warning, then both questions again.
      {"Directed2", {"0", "0", "cancel"}, "Constraint must be set to number of vertices or/and number of lines!"},
      {"Directed2", {"60", "0", "3", "10", "0.2", "0.6", "0.4", "N"}, ""},
      {"SmallWorld1", {"30", "cancel"}, ""},
      // n = 2 refuses m0 = 3 until a value from 1 to 2 is given.
      {"ExtendedModel1", {"2", "3", "cancel"}, ""},
      {"Undirected4", {}, "Partition must be defined first!", noPartition},
      {"Undirected4", {}, "Partition cannot represent degrees of vertices!"},
      {"Output5", {}, "Partition must be defined first!", noPartition},
      {"All33", {}, "Partition must be selected first!", noPartition},
      {"MakeRandomNetwork2", {}, "Select two partitions of same dimensions first!",
       [](Session& s) { s.st.selectors.Drugipart.SetText("none"); }},
      {"RandomExecution1", {}, "Network and appropriate partition (marking of places) needed!", noPartition},
      {"RandomExecution1", {}, "Network and partition do not match! Error at arc 1.2",
       [](Session& s) { s.st.CurrentPartition = s.Partition({1, 0}, true, "two places"); }},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.message);
    Session menu("menu");
    if (c.prepare) c.prepare(menu);
    const std::string objectsBefore = Everything(menu.st);
    const std::size_t logBefore = menu.NewCommandLines().size();
    MainWindowModel model(menu.st);
    menu.Answer(c.answers);
    model.RunMenuItem(c.item);
    EXPECT_EQ(menu.platform.PendingAnswers(), 0u);
    EXPECT_EQ(menu.Shown(), std::string(c.message).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.message});
    EXPECT_EQ(Everything(menu.st), objectsBefore);
    EXPECT_EQ(menu.NewCommandLines().size(), logBefore);
    EXPECT_FALSE(menu.platform.busy);
  }
}

// A network that the memory the process may use cannot hold, asked for
// where the machine's free memory would allow it: the allocation fails
// midway, the half-made network is taken away again, the item says so and
// the program goes on with the objects it had. Run in a child process whose
// address space ends 256 MB above what it uses.
TEST(RandomMenus, NetworkBeyondTheMemoryLimitIsUndoneAndSaid) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  const test::ChildEnd end = test::RunLimited(RLIMIT_AS, std::uint64_t{256} << 20, [] {
    Session menu("menu");
    const std::string objectsBefore = Everything(menu.st);
    const std::size_t logBefore = menu.NewCommandLines().size();
    MainWindowModel model(menu.st);
    menu.Answer({"1000", "40000000", "N"});
    model.RunMenuItemGuarded("NoofLines1");
    int failed = 0;
    const MenuItemState* item = model.items.Find("NoofLines1");
    if (item == nullptr || menu.Shown() != std::vector<std::string>{"Not enough memory to run " + item->path + "!"})
      failed |= 1;
    if (Everything(menu.st) != objectsBefore) failed |= 2;
    if (menu.NewCommandLines().size() != logBefore) failed |= 4;
    if (menu.platform.busy || menu.st.report.stopAndExitVisible) failed |= 8;
    // The program goes on: a network that fits is made as usual.
    menu.Answer({"1000", "2000", "N"});
    model.RunMenuItemGuarded("NoofLines1");
    if (menu.st.Networks.size() != 2 || menu.st.CurrentNetwork->LineCount() != 2000) failed |= 16;
    return failed;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.Text();
  EXPECT_EQ(end.status, 0) << "1 message, 2 objects changed, 4 logged, 8 still busy, 16 no way on";
}

}  // namespace
}  // namespace vexal::objmenu
