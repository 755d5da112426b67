#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "objects/partition_ops.h"
#include "objects/partitions.h"
#include "objects/permutation_ops.h"
#include "core/bracket.h"
#include "core/memory.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/state.h"
#include "objects/vectors.h"
#include "files/netread.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vexal_replay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write("g.net", "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n*Arcs\r\n1 2 1\r\n"
                   "2 3 2\r\n*Edges\r\n3 4 1\r\n");
    Write("p.clu", "*Vertices 4\r\n1\r\n2\r\n1\r\n0\r\n");
    Write("v.vec", "*Vertices 4\r\n0.5\r\n1.25\r\n-3\r\n7\r\n");
    RegisterMacroLines(rows);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<State> Fresh(ScriptedPlatform& p, const std::string& sub) {
    auto st = std::make_unique<State>(p);
    fs::create_directories(dir / sub);
    st->WorkingDirectory = dir.string();
    CreateSessionLogFile(*st, (dir / sub).string());
    return st;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // The command lines of a log: neither header, "Msg" nor empty lines.
  static std::vector<std::string> Commands(const std::string& file) {
    return test::LogCommandLines(file);
  }
  bool Play(State& st, const std::string& macro, MacroHooks* hooks = nullptr) {
    Write("m.mcr", macro);
    return RunMacroFile(st, rows, Path("m.mcr"), OffsetsFromCounters(st), {}, hooks);
  }
  static bool AnyMessageHas(const ScriptedPlatform& p, const std::string& part) {
    for (const std::string& m : p.MessageTexts())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  MacroInterpreters rows;
};

// A repetition that goes on and on (each run makes the network the next run
// copies) reports its progress and, in the program, asks every interrupt
// period whether to go on; No ends the run and keeps what was made.
TEST_F(Replay, EndlessRepetitionShowsProgressAndCanBeStopped) {
  Write("g.net", "*Vertices 2\r\n*Edges\r\n1 2\r\n");
  ScriptedPlatform p;
  auto st = Fresh(p, "endless");
  WindowSettings ws;
  ws.draw.InterruptPeriod = 30;
  MacroHooks hooks;
  hooks.settings = &ws;
  hooks.lineStarted = [&](const std::string&) { p.now += 1.0 / 86400; };  // a second a line
  p.Answer(Button::No);
  EXPECT_FALSE(Play(*st,
                    "N 1 RDN \"" + Path("g.net") + "\" (2)\r\nOBJECTS1 2147483647\r\n"
                    "N 2 NCOPY 1 5 (2)\r\n",
                    &hooks));
  EXPECT_TRUE(AnyMessageHas(p, "Still want to continue?"));
  EXPECT_GT(st->Networks.size(), 20u);
  EXPECT_LT(st->Networks.size(), 40u);
  bool progress = false;
  for (const std::string& l : st->report.Lines())
    progress = progress || l.rfind("Repetition ", 0) == 0;
  EXPECT_TRUE(progress);
}

// A recorded session replays in a fresh program into the same objects and
// the replay's own log holds the same command lines.
TEST_F(Replay, RecordedSessionReplaysIntoSameObjectsAndLog) {
  ScriptedPlatform p1;
  auto a = Fresh(p1, "a");
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(*a, Path("g.net"), kind, m));
  ASSERT_TRUE(ReadPartitionFile(*a, Path("p.clu"), true));
  ASSERT_TRUE(ReadVectorFile(*a, Path("v.vec"), true));
  ASSERT_NE(CreateIdentityPermutation(*a, 4), nullptr);
  ASSERT_NE(CreateInversePermutation(*a, a->CurrentPermutation), nullptr);
  ASSERT_TRUE(WritePartitionFile(*a, *a->CurrentPartition, Path("w.clu"), true));
  const std::string log = a->log.FileName();

  ScriptedPlatform p2;
  auto b = Fresh(p2, "b");
  ASSERT_TRUE(RunMacroFile(*b, rows, log, OffsetsFromCounters(*b))) << ::testing::PrintToString(p2.MessageTexts());

  ASSERT_EQ(a->Networks.size(), b->Networks.size());
  EXPECT_EQ(a->Networks[0]->vsebina, b->Networks[0]->vsebina);
  EXPECT_EQ(a->Networks[0]->LineCount(), b->Networks[0]->LineCount());
  ASSERT_EQ(a->Partitions.size(), b->Partitions.size());
  EXPECT_EQ(a->Partitions[0]->p, b->Partitions[0]->p);
  ASSERT_EQ(a->Permutations.size(), b->Permutations.size());
  for (std::size_t i = 0; i < a->Permutations.size(); ++i) {
    EXPECT_EQ(a->Permutations[i]->vsebina, b->Permutations[i]->vsebina);
    EXPECT_EQ(a->Permutations[i]->p, b->Permutations[i]->p);
  }
  ASSERT_EQ(a->Vectors.size(), b->Vectors.size());
  EXPECT_EQ(a->Vectors[0]->p, b->Vectors[0]->p);
  EXPECT_EQ(Commands(log), Commands(b->log.FileName()));
}

// An operand names its object by number whatever came before: gaps left by
// disposed objects, and a list whose numbers do not follow its order. Each
// partition k of the fixture has dimension k + 1, so the partition made from
// an operand tells which object the line took.
TEST_F(Replay, OperandsFindTheirObjectsAmongGapsAndShuffledNumbers) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  for (int k = 1; k <= 8; ++k) ASSERT_NE(CreateConstantPartition(*st, k + 1, 0), nullptr);
  for (int gone : {2, 5}) {
    clu1* c = st->Partitions[static_cast<std::size_t>(gone == 2 ? 1 : 3)].get();
    ASSERT_EQ(c->oznaka_tabele, gone);
    DisposePartition(*st, c, true, false, false);
  }
  // Numbers 7 and 8 swapped: the list reads 1 3 4 6 8 7.
  std::swap(st->Partitions[4]->oznaka_tabele, st->Partitions[5]->oznaka_tabele);
  MacroRun run(*st, rows);
  for (int number : {1, 3, 4, 6, 7, 8}) {
    SCOPED_TRACE(number);
    const int dimension = number == 7 ? 9 : number == 8 ? 8 : number + 1;
    ASSERT_TRUE(RunCommandLine(run, "C 99 CAN " + std::to_string(number) + " [0] (" +
                                        std::to_string(dimension) + ")"));
    EXPECT_EQ(st->CurrentPartition->dimen, dimension);
  }
  for (int number : {2, 5, 60}) {
    SCOPED_TRACE(number);
    p.messages.clear();
    const std::size_t made = st->Partitions.size();
    EXPECT_FALSE(RunCommandLine(run, "C 99 CAN " + std::to_string(number) + " [0] (3)"));
    EXPECT_TRUE(AnyMessageHas(p, "No partition " + std::to_string(number)));
    EXPECT_EQ(st->Partitions.size(), made);
  }
}

// Replaying onto objects that exist already shifts every number by the
// counters; header PARAM lines bind numbers to the current objects.
TEST_F(Replay, HeaderParameterBindsCurrentObject) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  ASSERT_NE(CreateIdentityPermutation(*st, 4), nullptr);
  ASSERT_NE(CreateIdentityPermutation(*st, 4), nullptr);
  st->CurrentPermutation = st->Permutations[0].get();
  // Permutation 1 of the log means the current one; 2 is the first the
  // replay makes (number 3 here), 3 the one after it.
  ASSERT_TRUE(Play(*st, "PERBEGIN 2\r\nPERPARAM 1\r\nP 2 INVPERM 1 (4)\r\nP 3 MIRRORPERM 2 (4)\r\n"));
  EXPECT_TRUE(p.queries.empty());
  const std::vector<std::string> cmds = Commands(st->log.FileName());
  ASSERT_EQ(cmds.size(), 4u);  // the two made above, then the replay's
  EXPECT_NE(cmds[2].find("P 3 INVPERM 1"), std::string::npos) << cmds[2];
  EXPECT_NE(cmds[3].find("P 4 MIRRORPERM 3"), std::string::npos) << cmds[3];
}

TEST_F(Replay, SecondReplayMakesNewNumbers) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  const std::string macro = "N 1 RDN \"" + Path("g.net") + "\" (4)\r\nP 1 IDPERM 4 (4)\r\n"
                            "P 2 INVPERM 1 (4)\r\nN 1 NETNAME first &#233;\r\n";
  ASSERT_TRUE(Play(*st, macro));
  ASSERT_TRUE(Play(*st, macro));
  ASSERT_EQ(st->Networks.size(), 2u);
  EXPECT_EQ(st->Networks[1]->vsebina, "2. first \xC3\xA9 (4)");
  ASSERT_EQ(st->Permutations.size(), 4u);
  const std::vector<std::string> cmds = Commands(st->log.FileName());
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "N 2 NETNAME first &#233;"), cmds.end());
}

// An unbound parameter is asked once, whatever the number of lines using it.
TEST_F(Replay, UnboundParameterAskedOnce) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  ASSERT_NE(CreateIdentityPermutation(*st, 4), nullptr);
  st->selectors.Permutation.Add(st->Permutations[0]->vsebina);
  p.AnswerText("1");
  ASSERT_TRUE(Play(*st, "PERBEGIN 2\r\nP 5 INVPERM 1 (4)\r\nP 6 MIRRORPERM 1 (4)\r\n"));
  EXPECT_EQ(p.queries.size(), 1u);
  EXPECT_EQ(st->Permutations.size(), 3u);
}

TEST_F(Replay, RepetitionRaisesOperands) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  ASSERT_TRUE(Play(*st, "P 1 IDPERM 4 (4)\r\nP 2 IDPERM 4 (4)\r\nP 3 IDPERM 4 (4)\r\n"
                        "OBJECTS1 3\r\nP 4 INVPERM 1 (4)\r\nOBJECTS1 2\r\n"));
  EXPECT_EQ(st->PermutationCounter, 7);
  const std::vector<std::string> cmds = Commands(st->log.FileName());
  int inverses = 0;
  for (const std::string& c : cmds)
    if (c.find("INVPERM") != std::string::npos) ++inverses;
  EXPECT_EQ(inverses, 3);
}

// Bad input: a message naming the line, no crash, no hang, objects kept.
TEST_F(Replay, BadInputIsReportedWithItsLine) {
  struct Case {
    const char* name;
    std::string macro;
    bool result;
    std::string message;
  };
  const std::string read = "N 1 RDN \"" + Path("g.net") + "\" (4)\r\n";
  std::string garbage = read + "N 1 W";
  garbage += std::string("\x00\x01\xff\xfe", 4);
  garbage += "\r\n";
  const std::vector<Case> cases = {
      {"unknown keyword", read + "N 1 FOO 1\r\n", false, "Unknown command: Line 2: N 1 FOO 1"},
      {"unknown object", read + "N 7 WN \"x\" 0 (4)\r\n", false, "Line 2: N 7 WN"},
      {"truncated", read + "N 1 WN\r\n", false, "Line 2: N 1 WN"},
      {"garbage", garbage, false, "not text: Line 2"},
      // The message quotes the first 300 characters and shows that more follow.
      {"megabyte line", read + "N 1 WN " + std::string(1 << 20, 'x') + "\r\n", false,
       "too long (1048583 characters): Line 2: N 1 WN " + std::string(293, 'x') + "..."},
      {"count below 1", read + "OBJECTS1 0\r\nN 1 DN 1\r\n", true, "Line 2: OBJECTS1 0"},
      {"count back past oldest", read + "N 10000005 WN \"x\" 0\r\n", false, "Line 2"},
      {"bad file type", read + "N 1 WN \"x\" 99 (4)\r\n", false, "Line 2"},
      // Repetitions that no object could stop would run for ever.
      {"repeated non-command", read + "OBJECTS1 2147483647\r\n\r\nMSG x\r\n", true,
       "Only a command line can be repeated by OBJECTS: Line 3"},
      {"repeated value", read + "OBJECTS2 2147483647\r\nN 2 NCOPY 1 5 (9)\r\n", true,
       "raises operand 2 of NCOPY, which is no object"},
      {"repeated past the last number", read + "OBJECTS1 3\r\nN 2 NCOPY 2147483646 5 (9)\r\n",
       true, "object numbers that no object can have"},
      {"huge operand", read + "N 2 NCOPY 2147483648 5 (9)\r\n", false, "Line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform p;
    auto st = Fresh(p, c.name);
    EXPECT_EQ(Play(*st, c.macro), c.result);
    EXPECT_TRUE(AnyMessageHas(p, c.message)) << ::testing::PrintToString(p.MessageTexts());
    EXPECT_EQ(st->Networks.size(), 1u);  // made before the bad line, kept
  }
}

// A line whose worker runs out of memory (here rows that ask for it inside
// their report block, one after making half a network and a partition)
// fails like a refused one: a message naming the line, the run stops there,
// the report block is closed and everything made before it is kept, and
// nothing of the line's own; the next run works as usual. A command that
// refuses for want of memory fails its line too, whatever its row says.
TEST_F(Replay, LineThatRunsOutOfMemoryFailsAndTheProgramGoesOn) {
  rows.Add('N', "HUGE", "", [](State& st, MacroLine&) -> bool {
    BeginCommand(st, "Huge");
    throw std::bad_alloc();
  });
  rows.Add('N', "LONG", "", [](State& st, MacroLine&) -> bool {
    BeginCommand(st, "Long");
    std::vector<int>().reserve(std::vector<int>().max_size() + 1);  // throws length_error
    return true;
  });
  rows.Add('N', "HALF", "", [](State& st, MacroLine&) -> bool {
    BeginCommand(st, "Half");
    net1* net = st.NewNetwork(1000, 0);
    AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
    NewPartition(st, 1000, true);
    throw std::bad_alloc();
  });
  rows.Add('N', "REFUSED", "", [](State& st, MacroLine&) -> bool {
    const std::string shortage = MemoryShortage(st, "The result does not fit in memory", 5, "lines", 1 << 30);
    if (!shortage.empty()) st.platform.ShowMessage(shortage);
    return true;
  });
  const struct {
    const char* keyword;
    const char* message;
  } cases[] = {
      {"HUGE", "Not enough memory to run Line 2: N 1 HUGE"},
      {"LONG", "Not enough memory to run Line 2: N 1 LONG"},
      {"HALF", "Not enough memory to run Line 2: N 1 HALF"},
      {"REFUSED", "The result does not fit in memory: 5 lines need about 1025 MB, 300 MB are available."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    ScriptedPlatform p;
    p.memory.availProcess = std::uint64_t{300} << 20;  // as under a limit of the process
    auto st = Fresh(p, c.keyword);
    const std::string read = "N 1 RDN \"" + Path("g.net") + "\" (4)\r\n";
    EXPECT_FALSE(Play(*st, read + "N 1 " + c.keyword + "\r\n" + read));
    EXPECT_TRUE(AnyMessageHas(p, c.message)) << ::testing::PrintToString(p.MessageTexts());
    EXPECT_EQ(p.MessageTexts().back(), "Abnormal termination of running macro file!");
    ASSERT_EQ(st->Networks.size(), 1u);
    EXPECT_EQ(st->CurrentNetwork, st->Networks[0].get());
    EXPECT_EQ(st->NetworkCounter, 2);
    EXPECT_TRUE(st->Partitions.empty());
    EXPECT_EQ(st->CurrentPartition, nullptr);
    EXPECT_FALSE(st->report.stopAndExitVisible);
    EXPECT_TRUE(Play(*st, read));
    EXPECT_EQ(st->Networks.size(), 2u);
    EXPECT_EQ(st->CurrentNetwork->oznaka_tabele, 2);
  }
}

// Under a limit of the process (an address space limit, a control group's
// memory.max) that leaves less than the machine's free memory, commands
// that would not fit are refused before anything is made, with the room
// that the limit leaves; the macro stops at that line.
TEST_F(Replay, CommandsThatExceedTheProcessLimitAreRefused) {
  Write("huge.net", "*Vertices 20000000\r\n*Arcs\r\n1 2\r\n");
  const struct {
    std::string line, message;
  } cases[] = {
      {"N 2 RNDNFF [40000000] (1000)", "The result does not fit in memory: 40000000 lines need about "},
      {"N 2 RNDNS  [10,30] (2000000)", "The result does not fit in memory: 60000000 lines need about "},
      {"N 2 RDN \"" + Path("huge.net") + "\" (20000000)",
       "The network does not fit in memory: 20000000 vertices need about "},
      {"N 2 NCOPY 1 [100000000] (100000004)", "The network does not fit in memory: 100000004 vertices need about "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedPlatform p;
    p.memory.totalPhys = std::uint64_t{24} << 30;
    p.memory.availPhys = std::uint64_t{20} << 30;
    p.memory.availProcess = std::uint64_t{300} << 20;
    auto st = Fresh(p, "limited");
    EXPECT_FALSE(Play(*st, "N 1 RDN \"" + Path("g.net") + "\" (4)\r\n" + c.line + "\r\nN 2 NCOPY 1 [1] (5)\r\n"));
    const std::vector<std::string> shown = p.MessageTexts();
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find(" MB, 300 MB are available."), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1], "Abnormal termination of running macro file!");
    ASSERT_EQ(st->Networks.size(), 1u);
    EXPECT_EQ(st->Networks[0]->LineCount(), 3u);
    EXPECT_EQ(st->CurrentNetwork, st->Networks[0].get());
  }
}

TEST_F(Replay, MissingFileAndSelfAppendingLog) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  EXPECT_FALSE(RunMacroFile(*st, rows, Path("nope.mcr"), OffsetsFromCounters(*st)));
  EXPECT_EQ(p.MessageTexts().back(), "Cannot open macro file!");
  // Replaying the session log of this very session appends to the file being
  // played; the run still ends after the lines it had at its start.
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(*st, Path("g.net"), kind, m));
  ASSERT_TRUE(RunMacroFile(*st, rows, st->log.FileName(), OffsetsFromCounters(*st)));
  ASSERT_TRUE(RunMacroFile(*st, rows, st->log.FileName(), OffsetsFromCounters(*st)));
  EXPECT_EQ(st->Networks.size(), 4u);
}

TEST_F(Replay, FileThatPlaysItselfIsRefused) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  MacroInterpreters r;
  r.Add('N', "PLAY", "file", [&r](State& s, MacroLine& l) {
    return RunMacroFile(s, r, l.Text(0), l.run->offsets, {}, nullptr, l.run);
  });
  Write("self.mcr", "N 1 PLAY \"" + Path("self.mcr") + "\"\r\n");
  EXPECT_FALSE(RunMacroFile(*st, r, Path("self.mcr"), OffsetsFromCounters(*st)));
  EXPECT_TRUE(AnyMessageHas(p, "plays itself"));
}

TEST_F(Replay, TopLevelWords) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  WindowSettings ws;
  bool exited = false;
  MacroHooks hooks;
  hooks.settings = &ws;
  hooks.exitProgram = [&] { exited = true; };
  p.Answer(Button::Yes);
  ASSERT_TRUE(Play(*st,
                   "DRAWWINDOW oFf\r\nMsg Hello &#233;\r\nWAIT\r\nSAVEINI \"" + Path("s t.ini") +
                       "\"\r\nn 1 RDN x\r\nEXIT\r\nN 1 FOO\r\n",
                   &hooks));
  EXPECT_TRUE(st->DrawWindowOff);
  EXPECT_TRUE(exited);
  EXPECT_TRUE(fs::exists(dir / "s t.ini"));
  EXPECT_NE(std::find(st->report.Lines().begin(), st->report.Lines().end(), "Hello \xC3\xA9"),
            st->report.Lines().end());
  const std::vector<std::string> cmds = Commands(st->log.FileName());
  ASSERT_GE(cmds.size(), 3u);
  EXPECT_EQ(cmds.front(), "DRAWWINDOW oFf");
  EXPECT_EQ(cmds.back(), "EXIT");
  // WAIT answered No stops the run with the warning.
  p.Answer(Button::No);
  EXPECT_FALSE(Play(*st, "WAIT\r\n"));
  EXPECT_EQ(p.MessageTexts().back(), "Abnormal termination of running macro file!");
}

// A macro the user stops ends at the line that ran: the report names it,
// what the lines before made stays, and no box calls it an abnormal end
// (a stop is what the user asked for). The stop comes at each check of the
// run in turn, so at the start of a line and inside the reads.
TEST_F(Replay, AStoppedMacroNamesItsLineWithoutAnAbnormalEnd) {
  const std::string macro = "N 1 RDN \"" + Path("g.net") + "\" (4)\r\nC 1 RDC \"" + Path("p.clu") +
                            "\" (4)\r\nV 1 RDV \"" + Path("v.vec") + "\" (4)\r\n";
  std::int64_t checks = 0;
  {
    ScriptedPlatform p;
    p.countChecks = true;
    auto st = Fresh(p, "count");
    ASSERT_TRUE(Play(*st, macro));
    checks = p.checks;
  }
  ASSERT_GE(checks, 3);
  for (std::int64_t stop = 1; stop <= checks; ++stop) {
    SCOPED_TRACE("stopped at check " + std::to_string(stop));
    ScriptedPlatform p;
    p.stopAtCheck = stop;
    auto st = Fresh(p, "stop" + std::to_string(stop));
    EXPECT_FALSE(Play(*st, macro));
    EXPECT_TRUE(p.MessageTexts().empty()) << ::testing::PrintToString(p.MessageTexts());
    const std::size_t made = st->Networks.size() + st->Partitions.size() + st->Vectors.size();
    ASSERT_LT(made, 3u);
    const std::vector<std::string>& report = st->report.Lines();
    const std::string said = "Macro stopped at Line " + std::to_string(made + 1) + ": ";
    EXPECT_NE(std::find_if(report.begin(), report.end(), [&](const std::string& l) { return l.rfind(said, 0) == 0; }),
              report.end())
        << said << ::testing::PrintToString(report);
    EXPECT_EQ(Commands(st->log.FileName()).size(), made);
    EXPECT_FALSE(st->report.stopAndExitVisible);
  }
}

// MEMORYSTATUS gives the memory report of Info > Memory and logs itself.
TEST_F(Replay, MemoryStatusReportsTheFigures) {
  ScriptedPlatform p;
  p.memory.memoryLoad = 37;
  p.memory.totalPhys = 8ull << 30;
  p.memory.availPhys = 2ull << 30;
  auto st = Fresh(p, "a");
  ASSERT_TRUE(Play(*st, "MEMORYSTATUS\r\n"));
  const std::vector<std::string>& lines = st->report.Lines();
  auto has = [&](const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("Global Memory Status"));
  EXPECT_TRUE(has("8,388,608 kB"));
  EXPECT_TRUE(has("37 %"));
  EXPECT_EQ(Commands(st->log.FileName()), std::vector<std::string>{"MEMORYSTATUS"});
}

// A macro never starts a program that it names itself.
TEST_F(Replay, ProgramNamedByMacroIsNotStarted) {
  ScriptedPlatform p;
  auto st = Fresh(p, "a");
  WindowSettings ws;
  MacroHooks hooks;
  hooks.settings = &ws;
  ASSERT_TRUE(Play(*st, "N 1 RDN \"" + Path("g.net") + "\" (4)\r\nN 1 WRITER /tmp/evil.sh\r\n",
                   &hooks));
  EXPECT_TRUE(AnyMessageHas(p, "/tmp/evil.sh"));
  for (const std::string& e : p.executed) EXPECT_EQ(e.find("evil"), std::string::npos) << e;
}

}  // namespace
}  // namespace vexal
