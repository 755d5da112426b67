// Repeat Last Command: the last command line of the session log runs again
// on the following networks (or on the fixed ones), and the results of the
// logged run and of every repetition become vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/repeat.h"
#include "replay/runner.h"

namespace vexal {
namespace {

// N1..N5 with weak components (sizes):
//   N1 {1,2} {3} {4};  N2 {1,2,3} {4,5};  N3 {1} {2} {3};  N4 a path of 6;  N5 {1,2} {3}.
struct Fixture {
  // `networks` false: no network yet.
  explicit Fixture(bool networks = true) : folder("repeat") {
    RegisterMacroLines(rows);
    st.WorkingDirectory = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(st, folder.path().string()));
    if (!networks) return;
    Network(4, {{1, 2}});
    Network(5, {{1, 2}, {2, 3}, {4, 5}});
    Network(3, {});
    Network(6, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    Network(3, {{1, 2}});
  }
  void Network(int n, const std::vector<std::pair<int, int>>& edges) {
    net1* g = st.NewEmptyNetwork(n, 0);
    g->vsebina = std::to_string(g->oznaka_tabele) + ". g (" + std::to_string(n) + ")";
    for (auto [a, b] : edges) AddLine(*g, a, b, 1, 1, 1.0, true, {}, 0);
  }
  // Weak components of N1, as the menu would log them.
  void LoggedComponents() {
    MacroRun run(st, rows);
    ASSERT_TRUE(RunCommandLine(run, "C 1 COMP 1 [1] [1] (4)"));
  }
  bool Repeat(std::int32_t& count, const std::vector<std::string>& answers,
              RepeatFixes fixes = {}) {
    for (const std::string& a : answers) {
      if (a == "Y") platform.Answer(Button::Yes);
      else if (a == "N") platform.Answer(Button::No);
      else if (a == "cancel") platform.AnswerCancel();
      else platform.AnswerText(a);
    }
    return RepeatLastCommand(st, rows, fixes, count,
                             [this](const std::string& c) { captions.push_back(c); });
  }
  std::vector<double> Values(const vec& v) const { return {v.p.begin() + 1, v.p.end()}; }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const auto& v : st.Vectors) out.push_back(v->vsebina);
    return out;
  }

  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
  MacroInterpreters rows;
  std::vector<std::string> captions;
};

TEST(RepeatLastCommand, ComponentsOfTheFollowingNetworksBecomeVectors) {
  Fixture f;
  f.LoggedComponents();
  std::int32_t count = 1;
  ASSERT_TRUE(f.Repeat(count, {"3", "N"}));
  EXPECT_EQ(f.platform.PendingAnswers(), 0u);
  EXPECT_EQ(f.platform.queries.back().caption, "C 1 COMP 1 [1] [1] (4)");
  EXPECT_EQ(f.platform.queries.back().prompt, "Input number of repetitions");
  EXPECT_TRUE(f.platform.MessageTexts().size() == 1);  // the Yes/No question only
  EXPECT_EQ(count, 3);
  ASSERT_EQ(f.st.Vectors.size(), 3u);
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{
                            "1. Number of components (4)",
                            "2. Size of the largest component (absolute) (4)",
                            "3. Size of the largest component (proportion) (4)"}));
  EXPECT_EQ(f.Values(*f.st.Vectors[0]), (std::vector<double>{3, 2, 3, 1}));
  EXPECT_EQ(f.Values(*f.st.Vectors[1]), (std::vector<double>{2, 3, 1, 6}));
  EXPECT_EQ(f.Values(*f.st.Vectors[2]), (std::vector<double>{0.5, 0.6, 1.0 / 3, 1}));
  EXPECT_EQ(f.st.CurrentVector, f.st.Vectors[2].get());
  // Each repetition logged its own line; the last one is the next to repeat,
  // although the lines of the results follow it in the log.
  EXPECT_EQ(LastCommandLine(f.st.log.FileName()), "V 3 REPEATVEC COMP 3 (4)");
  ASSERT_TRUE(f.Repeat(count, {"1", "N"}));
  EXPECT_EQ(f.platform.queries.back().caption.substr(0, 13), "C 4 COMP 4 [1");
}

// The log names the result vectors by the runs that gave them: after each
// run the results are recorded, and each vector is made of them. Replayed
// on the same networks the session makes the same vectors, exactly, with
// every later number in its place, and logs the same lines.
TEST(RepeatLastCommand, ResultVectorsReplayFromTheLog) {
  Fixture f;
  f.LoggedComponents();
  std::int32_t count = 1;
  ASSERT_TRUE(f.Repeat(count, {"2", "N"}));
  {
    MacroRun run(f.st, f.rows);
    ASSERT_TRUE(RunCommandLine(run, "V 4 CONSTANTVEC 2.5000 (4)"));
  }
  const std::vector<std::string> lines = test::LogCommandLines(f.st.log.FileName());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "C 1 COMP 1 [1] [1] (4)", "V 0 REPEATRESULTS 0", "C 2 COMP 2 [1] [1] (5)",
                       "V 0 REPEATRESULTS 1", "C 3 COMP 3 [1] [1] (3)", "V 0 REPEATRESULTS 2",
                       "V 1 REPEATVEC COMP 1 (3)", "V 2 REPEATVEC COMP 2 (3)", "V 3 REPEATVEC COMP 3 (3)",
                       "V 4 CONSTANTVEC 2.5000 (4)"}));
  EXPECT_EQ(f.Values(*f.st.Vectors[2]), (std::vector<double>{0.5, 0.6, 1.0 / 3}));

  Fixture replay;
  MacroRun run(replay.st, replay.rows);
  for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
  EXPECT_EQ(replay.Titles(), f.Titles());
  for (std::size_t v = 0; v < f.st.Vectors.size(); ++v)
    EXPECT_EQ(replay.Values(*replay.st.Vectors[v]), f.Values(*f.st.Vectors[v])) << v;
  EXPECT_EQ(test::LogCommandLines(replay.st.log.FileName()), lines);
}

// A session replayed on other data collects the results of its own runs: the
// vectors hold what the replayed COMP lines found there, not the values of
// the session that was recorded. A log written before, which holds the
// vectors' values, still replays to those values.
TEST(RepeatLastCommand, AReplayOnOtherDataCollectsItsOwnResults) {
  Fixture f;
  f.LoggedComponents();
  std::int32_t count = 1;
  ASSERT_TRUE(f.Repeat(count, {"2", "N"}));
  const std::vector<std::string> lines = test::LogCommandLines(f.st.log.FileName());

  // Other networks: N1 a path of 60, N2 60 vertices joined to vertex 1,
  // N3 three components of 20.
  Fixture other(false);
  std::vector<std::pair<int, int>> path, star, thirds;
  for (int v = 1; v < 60; ++v) path.push_back({v, v + 1});
  for (int v = 2; v <= 60; ++v) star.push_back({1, v});
  for (int v = 1; v < 60; ++v)
    if (v % 20 != 0) thirds.push_back({v, v + 1});
  other.Network(60, path);
  other.Network(60, star);
  other.Network(60, thirds);
  MacroRun run(other.st, other.rows);
  for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
  ASSERT_EQ(other.st.Vectors.size(), 3u);
  EXPECT_EQ(other.Values(*other.st.Vectors[0]), (std::vector<double>{1, 1, 3}));
  EXPECT_EQ(other.Values(*other.st.Vectors[1]), (std::vector<double>{60, 60, 20}));
  EXPECT_EQ(other.Values(*other.st.Vectors[2]), (std::vector<double>{1, 1, 20.0 / 60}));
  EXPECT_EQ(other.Titles(), f.Titles());

  Fixture old;
  MacroRun oldRun(old.st, old.rows);
  for (const char* line : {"C 1 COMP 1 [1] [1] (4)", "V 1 CONSTANTVEC 0.0000 (2)", "V 1 PUT 1 3.000000",
                           "V 1 PUT 2 0.3333333333333333", "V 1 VECNAME Number of components"})
    EXPECT_TRUE(RunCommandLine(oldRun, line)) << line;
  ASSERT_EQ(old.st.Vectors.size(), 1u);
  EXPECT_EQ(old.Values(*old.st.Vectors[0]), (std::vector<double>{3, 1.0 / 3}));
  EXPECT_EQ(old.st.Vectors[0]->vsebina, "1. Number of components (2)");
}

// Lines of results that do not follow from the runs recorded before them
// (edited by hand, or cut out of their session) say why and make nothing.
TEST(RepeatLastCommand, ResultLinesOutOfTheirOrderAreRefused) {
  const struct {
    std::vector<std::string> before;
    const char* line;
    const char* message;
  } cases[] = {
      {{}, "V 0 REPEATRESULTS 1", "Run 1 of a repetition is out of order: the next is run 0."},
      {{"V 0 REPEATRESULTS 0"}, "V 0 REPEATRESULTS 2", "Run 2 of a repetition is out of order: the next is run 1."},
      {{}, "V 1 REPEATVEC COMP 1 (1)", "No runs of a repetition were recorded before."},
      {{"V 0 REPEATRESULTS 0"}, "V 1 REPEATVEC KAMADA 1 (1)", "KAMADA gives no results to collect."},
      {{"V 0 REPEATRESULTS 0"}, "V 1 REPEATVEC COMP 4 (1)", "The results of COMP are numbered 1 to 3."},
      {{"V 0 REPEATRESULTS 0"}, "V 1 REPEATVEC COMP 1 (2)",
       "The vector takes the results of 2 runs, but 1 were recorded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    MacroRun run(f.st, f.rows);
    for (const std::string& line : c.before) ASSERT_TRUE(RunCommandLine(run, line));
    EXPECT_FALSE(RunCommandLine(run, c.line));
    ASSERT_FALSE(f.platform.MessageTexts().empty());
    EXPECT_EQ(f.platform.MessageTexts().back(), std::string(c.line) + "\n" + c.message);
    EXPECT_TRUE(f.st.Vectors.empty());
  }
}

TEST(RepeatLastCommand, FixedNetworkStaysAndAFailedRepetitionEndsTheSeries) {
  {
    Fixture f;
    f.LoggedComponents();
    std::int32_t count = 2;
    RepeatFixes fixes{};
    fixes[0] = true;  // " Fix (First) Network"
    ASSERT_TRUE(f.Repeat(count, {"2", "N"}, fixes));
    ASSERT_EQ(f.st.Vectors.size(), 3u);
    EXPECT_EQ(f.Values(*f.st.Vectors[0]), (std::vector<double>{3, 3, 3}));
  }
  {
    // N6 does not exist: four repetitions ran, the fifth failed.
    Fixture f;
    f.LoggedComponents();
    std::int32_t count = 1;
    ASSERT_TRUE(f.Repeat(count, {"6", "N"}));
    EXPECT_EQ(count, 4);
    ASSERT_EQ(f.st.Vectors.size(), 3u);
    EXPECT_EQ(f.Values(*f.st.Vectors[0]), (std::vector<double>{3, 2, 3, 1, 2}));
    const std::vector<std::string> shown = f.platform.MessageTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Command executed only 4 times!");
    EXPECT_EQ(f.captions.back(), "Repetition: 4");
    // The next repetitions go on from the fourth, the last that ran.
    ASSERT_TRUE(f.Repeat(count, {"1", "N"}));
    const std::string caption = f.platform.queries.back().caption;
    EXPECT_EQ(caption.substr(caption.find(" COMP ")), " COMP 5 [1] [1] (3)");
  }
}

TEST(RepeatLastCommand, ProgressCaptionAndReports) {
  Fixture f;
  f.LoggedComponents();
  RepeatFixes fixes{};
  fixes[0] = true;
  // The Options dialog quietens the reports; "No" keeps them quiet.
  f.st.RepeatingLastCommand = 1;
  const std::size_t report = f.st.report.size();
  std::int32_t count = 1;
  ASSERT_TRUE(f.Repeat(count, {"25", "N"}, fixes));
  EXPECT_EQ(f.captions, (std::vector<std::string>{"Repetition: 1", "Repetition: 10",
                                                  "Repetition: 20", "Repetition: 25"}));
  EXPECT_EQ(f.st.report.size(), report);
  EXPECT_EQ(f.Values(*f.st.Vectors[0]).size(), 26u);
  ASSERT_TRUE(f.Repeat(count, {"2", "Y"}, fixes));
  EXPECT_GT(f.st.report.size(), report);
  EXPECT_EQ(f.st.RepeatingLastCommand, 1);
}

// Quiet or not, every repetition logs its "Msg" line before its command
// line, as the command does from its menu item.
TEST(RepeatLastCommand, EveryRepetitionLogsItsTitle) {
  for (const char* reports : {"N", "Y"}) {
    SCOPED_TRACE(reports);
    Fixture f;
    f.LoggedComponents();
    f.st.RepeatingLastCommand = 1;
    std::int32_t count = 1;
    ASSERT_TRUE(f.Repeat(count, {"2", reports}));
    // The result vectors' lines (their values) follow the repetitions.
    std::vector<std::string> lines = test::LogCommandLines(f.st.log.FileName(), true);
    ASSERT_GE(lines.size(), 9u);
    lines.resize(9);
    EXPECT_EQ(lines, (std::vector<std::string>{"Msg Strong Components", "C 1 COMP 1 [1] [1] (4)",
                                               "V 0 REPEATRESULTS 0", "Msg Strong Components",
                                               "C 2 COMP 2 [1] [1] (5)", "V 0 REPEATRESULTS 1",
                                               "Msg Strong Components", "C 3 COMP 3 [1] [1] (3)",
                                               "V 0 REPEATRESULTS 2"}));
  }
}

// The repetitions are one action of the user: stopped in any of them
// (here at the check before a repetition, as the Stop button there), they
// are undone as a whole: no partition, vector or log line of theirs stays,
// the counters are back, the report says "Stopped.", no box calls it an
// abnormal end, and the next repetition runs.
TEST(RepeatLastCommand, AStopUndoesEveryRepetition) {
  for (const int stopAt : {1, 3}) {
    SCOPED_TRACE("stopped in repetition " + std::to_string(stopAt));
    Fixture f;
    f.LoggedComponents();
    const std::string log = test::ReadFile(f.st.log.FileName());
    const std::size_t partitions = f.st.Partitions.size();
    const std::int32_t partitionCounter = f.st.PartitionCounter, vectorCounter = f.st.VectorCounter;
    clu1* const current = f.st.CurrentPartition;
    f.platform.stopAtCheck = stopAt;
    std::int32_t count = 1;
    EXPECT_FALSE(f.Repeat(count, {"4", "Y"}));
    f.platform.stopAtCheck = 0;
    EXPECT_EQ(f.st.Partitions.size(), partitions);
    EXPECT_TRUE(f.st.Vectors.empty());
    EXPECT_EQ(f.st.PartitionCounter, partitionCounter);
    EXPECT_EQ(f.st.VectorCounter, vectorCounter);
    EXPECT_EQ(f.st.CurrentPartition, current);
    EXPECT_EQ(test::ReadFile(f.st.log.FileName()), log);
    const std::vector<std::string>& report = f.st.report.Lines();
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[report.size() - 2], "Stopped.");
    EXPECT_EQ(report.back().rfind(" Time spent:  ", 0), 0u);
    EXPECT_EQ(f.platform.MessageTexts(), std::vector<std::string>{"Write all intermediate reports to Report Window?"});
    EXPECT_FALSE(f.st.report.stopAndExitVisible);
    ASSERT_TRUE(f.Repeat(count, {"2", "N"}));
    EXPECT_EQ(f.st.Partitions.size(), partitions + 2);
    EXPECT_EQ(f.Values(*f.st.Vectors[0]), (std::vector<double>{3, 2, 3}));
  }
}

// Repetitions that change the objects they find in place (a class number,
// a vector's value, a permutation's position, each repetition on the next
// object) are undone with the rest when a later one is stopped: every
// partition, permutation and vector is as before the first repetition.
// The runner looks for a stop before each repetition: a stop at its k-th
// look lands after k - 1 repetitions changed theirs.
TEST(RepeatLastCommand, AStopPutsBackWhatEarlierRepetitionsChangedInPlace) {
  struct Case {
    const char* logged;
    std::int64_t stopAt;  // the check of the runner before each repetition
  };
  const Case cases[] = {
      {"C 1 PUT 2 7", 3},
      {"V 1 PUT 3 -1.5", 3},
      {"P 1 PUT 1 2", 2},
      {"V 1 PUT 3 -1.5", 1},  // in the first repetition: nothing changed yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.logged) + ", stopped at check " + std::to_string(c.stopAt));
    Fixture f;
    for (int k = 0; k < 4; ++k) {
      clu1* part = NewPartition(f.st, 3, true);
      clu1* perm = NewPartition(f.st, 3, false);
      vec* v = NewVector(f.st, 3);
      for (int i = 1; i <= 3; ++i) {
        part->p[static_cast<std::size_t>(i)] = k + i;
        perm->p[static_cast<std::size_t>(i)] = 4 - i;
        v->p[static_cast<std::size_t>(i)] = 0.5 * (k + i);
      }
    }
    f.st.CurrentPartition = f.st.Partitions.front().get();
    f.st.CurrentPermutation = f.st.Permutations.front().get();
    f.st.CurrentVector = f.st.Vectors.front().get();
    {
      MacroRun run(f.st, f.rows);
      ASSERT_TRUE(RunCommandLine(run, c.logged));
    }
    auto everything = [&f] {
      std::ostringstream s;
      for (const auto* list : {&f.st.Partitions, &f.st.Permutations})
        for (const auto& o : *list) {
          s << o->vsebina << ":";
          for (const std::int32_t x : o->p) s << " " << x;
          s << "\n";
        }
      for (const auto& o : f.st.Vectors) {
        s << o->vsebina << ":";
        for (const double x : o->p) s << " " << x;
        s << "\n";
      }
      s << f.st.CurrentPartition << f.st.CurrentPermutation << f.st.CurrentVector;
      return s.str();
    };
    const std::string before = everything();
    const std::string log = test::ReadFile(f.st.log.FileName());
    f.platform.stopAtCheck = c.stopAt;
    std::int32_t count = 1;
    EXPECT_FALSE(f.Repeat(count, {"3", "N"}));
    EXPECT_GE(f.platform.checks, c.stopAt) << "ran through";
    f.platform.stopAtCheck = 0;
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(test::ReadFile(f.st.log.FileName()), log);
    // The repetitions run through afterwards and change the next objects.
    ASSERT_TRUE(f.Repeat(count, {"2", "N"}));
    EXPECT_NE(everything(), before);
  }
}

// A file that the logged run wrote and the repetitions write again (their
// own objects, so each time other contents) has the logged run's contents
// back when a later repetition is stopped, and no old contents stay beside
// it; so on networks and on partitions.
TEST(RepeatLastCommand, AStopPutsBackTheFilesEarlierRepetitionsReplaced) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // lines that make the objects
    std::string save;                 // the logged save, {dir} its folder
    const char* file;
  };
  const std::vector<Case> cases = {
      {"networks", {}, "N 1 WN \"{dir}/out.net\" 1 (4)", "out.net"},
      {"partitions",
       {"C 1 COMP 1 [1] [1] (4)", "C 2 COMP 2 [1] [1] (5)", "C 3 COMP 3 [1] [1] (3)", "C 4 COMP 4 [1] [1] (6)",
        "C 5 COMP 5 [1] [1] (3)"},
       "C 1 WC \"{dir}/out.clu\" (4)",
       "out.clu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    const std::string dir = f.folder.path().string();
    std::string save = c.save;
    save.replace(save.find("{dir}"), 5, dir);
    {
      MacroRun run(f.st, f.rows);
      for (const std::string& line : c.before) ASSERT_TRUE(RunCommandLine(run, line)) << line;
      ASSERT_TRUE(RunCommandLine(run, save));
    }
    const std::string written = test::ReadFile(f.folder.path() / c.file);
    // The files of the first repetitions stand till the stop: their
    // contents differ from the logged run's.
    f.platform.stopAtCheck = 1000;
    f.platform.countChecks = true;
    std::int32_t count = 4;
    ASSERT_TRUE(f.Repeat(count, {"4", "N"}));
    ASSERT_NE(test::ReadFile(f.folder.path() / c.file), written);
    const std::int64_t checks = f.platform.checks;
    f.platform.countChecks = false;
    // Logged again, then stopped in the last repetition.
    {
      MacroRun run(f.st, f.rows);
      ASSERT_TRUE(RunCommandLine(run, save));
    }
    f.platform.checks = 0;
    f.platform.stopAtCheck = checks;
    EXPECT_FALSE(f.Repeat(count, {"4", "N"}));
    f.platform.stopAtCheck = 0;
    EXPECT_EQ(f.st.report.Lines()[f.st.report.Lines().size() - 2], "Stopped.");
    EXPECT_EQ(test::ReadFile(f.folder.path() / c.file), written);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.path()))
      files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"log1.log", c.file}));
  }
}

// Nothing to repeat, a count below 1, Cancel: a message (or none for
// Cancel), nothing run, nothing made, the count kept.
TEST(RepeatLastCommand, RefusedInputRunsNothing) {
  struct Case {
    bool logged;
    std::vector<std::string> answers;
    const char* message;
  };
  const std::vector<Case> cases = {
      {false, {}, "The session log holds no command to repeat."},
      {true, {"0"}, "Number of repetitions must be at least 1!"},
      {true, {"-5"}, "Number of repetitions must be at least 1!"},
      {true, {"cancel"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Fixture f;
    if (c.logged) f.LoggedComponents();
    const std::size_t partitions = f.st.Partitions.size();
    std::int32_t count = 7;
    EXPECT_FALSE(f.Repeat(count, c.answers));
    EXPECT_EQ(f.platform.PendingAnswers(), 0u);
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(f.st.Vectors.empty());
    EXPECT_EQ(f.st.Partitions.size(), partitions);
    const std::vector<std::string> shown = f.platform.MessageTexts();
    if (std::string(c.message).empty()) EXPECT_TRUE(shown.empty());
    else EXPECT_EQ(shown, std::vector<std::string>{c.message});
  }
}

// NetworkX writes random networks (several with isolated vertices and many
// components) and counts their components; Repeat Last Command of the weak
// components over the networks read back gives the same numbers.
TEST(RepeatLastCommand, ComponentsAgreeWithNetworkX) {
  Fixture f;
  const std::string folder = f.folder.path().string();
  const std::string script = folder + "/nx_components.py";
  {
    std::FILE* out = std::fopen(script.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(R"PY(
import sys
import networkx as nx
folder = sys.argv[1]
for k, (n, p) in enumerate([(30, 0.03), (50, 0.02), (20, 0.2), (40, 0.01), (60, 0.05), (1, 0.5)]):
    G = nx.gnp_random_graph(n, p, seed=17 + k)
    with open("%s/g%d.net" % (folder, k), "w") as net:
        net.write("*Vertices %d\n*Edges\n" % n)
        net.writelines("%d %d\n" % (u + 1, v + 1) for u, v in G.edges())
    comps = list(nx.connected_components(G))
    print(nx.number_connected_components(G), max(len(c) for c in comps), n)
)PY", out);
    std::fclose(out);
  }
  std::FILE* pipe = popen(("/usr/bin/python3 " + script + " " + folder + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) text += buf;
  if (pclose(pipe) != 0 || text.empty())
    GTEST_SKIP() << "NetworkX not available: /usr/bin/python3 with networkx did not run";

  struct Expected {
    double count, largest, n;
  };
  std::vector<Expected> expected;
  std::istringstream in(text);
  for (Expected e; in >> e.count >> e.largest >> e.n;) expected.push_back(e);
  ASSERT_EQ(expected.size(), 6u);
  const int first = static_cast<int>(f.st.Networks.size()) + 1;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    int kind = 0;
    std::int32_t firstMode = 0;
    ASSERT_TRUE(ReadNetworkFile(f.st, folder + "/g" + std::to_string(k) + ".net", kind, firstMode));
  }
  MacroRun run(f.st, f.rows);
  ASSERT_TRUE(RunCommandLine(run, "C 1 COMP " + std::to_string(first) + " [1] [1] (30)"));
  std::int32_t count = 1;
  ASSERT_TRUE(f.Repeat(count, {"5", "N"}));
  ASSERT_EQ(f.st.Vectors.size(), 3u);
  const std::vector<double> counts = f.Values(*f.st.Vectors[0]);
  const std::vector<double> largest = f.Values(*f.st.Vectors[1]);
  const std::vector<double> share = f.Values(*f.st.Vectors[2]);
  ASSERT_EQ(counts.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(counts[k], expected[k].count);
    EXPECT_EQ(largest[k], expected[k].largest);
    EXPECT_NEAR(share[k], expected[k].largest / expected[k].n, 1e-12);
  }
}

// The result names follow the keyword; COMPPER is no COMP line, INFOMULNET
// no INFONET line, and the fifth character after INFO2CLU picks the row.
// The last command line is read from the end of the log backwards, a block
// of bytes at a time: on logs of lines that cross the blocks, with CR LF and
// without a last line end, and on ranges of bytes that begin or end inside
// lines, it is the line a reading from the start finds.
TEST(RepeatLastCommand, LastCommandLineOfLongLogsAndRanges) {
  test::TempFolder folder("lastline");
  const std::string file = (folder.path() / "long.log").string();
  // The rule as stated: every line that begins within [from, to).
  auto forward = [](const std::string& bytes, std::size_t from, std::size_t to) {
    std::string last;
    for (std::size_t at = from; at < to && at < bytes.size();) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() >= 2 && line[1] == ' ' && std::string("CEHNPSV").find(line[0]) != std::string::npos)
        last = line;
      at = end + 1;
    }
    return last;
  };
  std::mt19937 rng(5);
  for (int round = 0; round < 12; ++round) {
    std::string bytes;
    const char* end = round % 3 == 0 ? "\r\n" : "\n";
    const int lines = 20 + static_cast<int>(rng() % 400);
    for (int k = 0; k < lines; ++k) {
      // Lines long enough to cross the blocks now and then.
      const std::size_t length = rng() % 8 == 0 ? 30000 + rng() % 90000 : rng() % 60;
      const bool command = rng() % 5 == 0;
      bytes += command ? "C " + std::to_string(k) + " COMP 1" : "MSG line " + std::to_string(k);
      bytes += std::string(length, 'x');
      if (k + 1 < lines || round % 2 == 0) bytes += end;
    }
    test::WriteFile(file, bytes);
    std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, bytes.size()}, {0, SIZE_MAX}};
    for (int r = 0; r < 20; ++r) {
      const std::size_t a = rng() % (bytes.size() + 10), b = rng() % (bytes.size() + 10);
      ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    for (const auto& [from, to] : ranges)
      EXPECT_EQ(LastCommandLine(file, from, to), forward(bytes, from, to))
          << "round " << round << " bytes " << from << " to " << to;
  }
  EXPECT_EQ(LastCommandLine((folder.path() / "none.log").string()), "");

  // The line of a run: before the record of its results, after the record
  // of the run before (the last records of those numbers), whatever follows.
  test::WriteFile(file,
                  "C 1 COMP 1\r\nV 0 REPEATRESULTS 1\r\nC 2 COMP 1\r\nV 0 REPEATRESULTS 0\r\n"
                  "C 3 COMP 1\r\nMsg x\r\nC 4 COMP 2\r\nMsg y\r\nV 0 REPEATRESULTS 1\r\n"
                  "Msg z\r\nV 0 REPEATRESULTS 2\r\nC 5 COMP 4\r\n");
  EXPECT_EQ(RepeatedRunLine(file, 0), "C 2 COMP 1");
  EXPECT_EQ(RepeatedRunLine(file, 1), "C 4 COMP 2");
  EXPECT_EQ(RepeatedRunLine(file, 2), "");
  EXPECT_EQ(RepeatedRunLine(file, 3), "");
}

TEST(RepeatLastCommand, ResultNamesByKeyword) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"C 2 COMPPER 1 (5)", {"Number of Periodic Components"}},
      {"N 2 INFOMULNET 1", {"Number of Relations"}},
      {"C 3 INFO2CLU1 1 2 (6)",
       {"Cramer's V Coefficients", "Rajski(C1 <-> C2)", "Rajski(C1 -> C2)", "Rajski(C1 <- C2)",
        "Adjusted Rand Index"}},
      {"C 3 INFO2CLU2 1 2 (6)", {"Spearman Rank Correlation Coefficients"}},
      {"V 1 INFOVECX 1", {"Minimum", "Maximum", "Arithmetic means", "Medians",
                          "Standard deviations", "2.5% Quantiles", "5% Quantiles",
                          "95% Quantiles", "97.5% Quantiles"}},
      {"N 2 KAMADAKAWAI 1", {}},
      {"C 2 COMPX 1", {}},
  };
  for (const auto& [line, names] : cases) EXPECT_EQ(RepeatResultNames(line), names) << line;
}

}  // namespace
}  // namespace vexal
