// Replay of the line editor's lines: each changes the network as the editor
// did and writes its line once, also when it found nothing to change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "common/test_folder.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

// The fixture holds one five-vertex network with two lines: an edge 1-2 of relation 1 with value
// 1.0, and an arc 3-4 of relation 2 with value -2.0. Tests send command lines through Run, then
// compare the network and the log file with what they expect.
class LineEditLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net = st.NewEmptyNetwork(5, 0);
    net->vsebina = "1. five (5)";
    AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
    AddLine(*net, 3, 4, 1, 2, -2.0, false, {}, 0);
  }
  // Each call builds a fresh MacroRun, so only st and rows carry over from one line to the next.
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }
  // Rereads the whole log file on each call, so a command counts only once its text has reached
  // the file. Blank lines are dropped and a trailing carriage return is cut, which lets entries
  // compare as plain text.
  std::vector<std::string> Log() const {
    std::ifstream in(st.log.FileName());
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }

  MacroInterpreters rows;
  net1* net = nullptr;
};

TEST_F(LineEditLines, EachLineReplaysAndLogsItself) {
  const struct {
    std::string line;
    std::string logged;
  } cases[] = {
      {"E 1 ADDE [1,4] (5)", "E 1 ADDE [1,4] (5)"},
      {"E 1 ADDA [5,3] (5)", "E 1 ADDA [5,3] (5)"},
      // The values of a change as they were read.
      {"E 1 CHVALA [3,4,2, -2.0000, 3.5000] (5)", "E 1 CHVALA [3,4,2 -2.0000 3.5000] (5)"},
      {"E 1 CHRNUMA [3,4,2, 3.5, 6] (5)", "E 1 CHRNUMA [3,4,2 3.5 6] (5)"},
      {"E 1 DELA [3,4,6,3.5] (5)", "E 1 DELA [3,4,6,3.5000] (5)"},
      {"E 1 DELE [2,1,1,1.0000] (5)", "E 1 DELE [2,1,1,1.0000] (5)"},
  };
  // The cases share one network and their order matters: the arc 3-4 goes from value -2 to 3.5,
  // then from relation 2 to 6, and DELA finds it only under 6 and 3.5. Hence the ASSERT, which
  // stops at the first failure.
  for (const auto& c : cases) {
    const std::size_t before = Log().size();
    ASSERT_TRUE(Run(c.line)) << c.line;
    EXPECT_EQ(Log().size(), before + 1) << c.line;
    EXPECT_EQ(Log().back(), c.logged);
  }
  EXPECT_NE(FindLine(*net, 1, 4, true, true), NilLine);
  EXPECT_EQ(net->LineLabel(FindLine(*net, 1, 4, true, true)), " Newline ");
  EXPECT_NE(FindLine(*net, 5, 3, true, false), NilLine);
  EXPECT_EQ(FindLine(*net, 3, 4, true, false), NilLine);
  // The edge was added as 1,2 but deleted as 2,1, so the order of an edge's ends must not matter.
  EXPECT_EQ(FindLine(*net, 1, 2, true, true), NilLine);
  // Two lines at the start, two added and two deleted leave two.
  EXPECT_EQ(net->LineCount(), 2u);
}

// Each of the first three commands names the existing edge 1-2 but misses on value (5 or 7 instead
// of 1) or relation (3 instead of 1), and still returns true.
TEST_F(LineEditLines, LinesThatFindNothingChangeNothingButAreLogged) {
  EXPECT_TRUE(Run("E 1 DELE [1,2,1,5.0000] (5)"));
  EXPECT_TRUE(Run("E 1 CHVALE [1,2,3, 1.0000, 2.0000] (5)"));
  EXPECT_TRUE(Run("E 1 CHRNUME [1,2,1, 7.0000, 4] (5)"));
  EXPECT_EQ(net->LineCount(), 2u);
  EXPECT_EQ(net->L(FindLine(*net, 1, 2, true, true)).nnum, 1);
  EXPECT_DOUBLE_EQ(net->L(FindLine(*net, 1, 2, true, true)).val, 1.0);
  const std::vector<std::string> log = Log();
  // Guards the unsigned subtractions below, which would wrap around on a shorter log.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "E 1 DELE [1,2,1,5.0000] (5)");
  EXPECT_EQ(log[log.size() - 2], "E 1 CHVALE [1,2,3 1.0000 2.0000] (5)");
  EXPECT_EQ(log[log.size() - 1], "E 1 CHRNUME [1,2,1 7.0000 4] (5)");
  // Vertices outside the network, a relation number that does not exist,
  // a new value that is no finite number: the line fails with a message,
  // unlogged, as the editor refuses them.
  for (const char* line : {"E 1 ADDE [1,6] (5)", "E 1 DELA [0,2,1,1.0000] (5)",
                           "E 1 CHRNUME [1,2,1, 1.0000, -4] (5)", "E 1 CHRNUME [1,2,1, 1.0000, 70000] (5)",
                           "E 1 CHVALE [1,2,1, 1.0000, nan] (5)", "E 1 CHVALE [1,2,1, 1.0000, x] (5)"}) {
    SCOPED_TRACE(line);
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(Run(line));
    EXPECT_GT(p.messages.size(), shown);
  }
  EXPECT_EQ(net->LineCount(), 2u);
  EXPECT_EQ(net->L(FindLine(*net, 1, 2, true, true)).nnum, 1);
  EXPECT_DOUBLE_EQ(net->L(FindLine(*net, 1, 2, true, true)).val, 1.0);
  // The log was captured before the refused lines ran, so an equal size shows that none of them
  // was written.
  EXPECT_EQ(Log().size(), log.size());
}

}  // namespace
}  // namespace vexal
