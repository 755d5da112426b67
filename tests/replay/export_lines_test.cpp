// Replay of the export lines: the picture is written again and the line is
// logged again with this run's numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "common/test_folder.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class ExportLines : public test::FolderTest {
 protected:
  void SetUp() override {
    RegisterMacroLines(rows);
    net = st.NewNetwork(3, 0);
    net->vd[1].x = 0.2, net->vd[1].y = 0.2;
    net->vd[2].x = 0.8, net->vd[2].y = 0.5;
    AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
    part = NewPartition(st, 3, true);
  }
  bool Run(const std::string& line) {
    MacroRun run(st, rows);
    return RunCommandLine(run, line);
  }

  MacroInterpreters rows;
  net1* net = nullptr;
  clu1* part = nullptr;
};

TEST_F(ExportLines, EpsLineWritesThePictureAndLogsItself) {
  const std::string file = (dir / "replayed.eps").string();
  ASSERT_TRUE(Run("E 1 EPS 1 0 0 0 0 \"" + file + "\""));
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "%!PS-Adobe-3.0 EPSF-3.0\r");
  EXPECT_NE(Log().find("E 1 EPS 1 0 0 0 0 \"" + file + "\"\r\n"), std::string::npos);
  // A partition number that does not resolve draws without it; the
  // EpsFilter of the drawing window gives the mode (4: PS, no prolog).
  st.options.EpsFilter = 4;
  const std::string ps = (dir / "replayed2").string();
  ASSERT_TRUE(Run("E 1 EPS 0 0 0 0 0 \"" + ps + "\""));
  EXPECT_TRUE(fs::exists(ps + ".ps"));
  EXPECT_NE(Log().find("E 1 EPS 0 0 0 0 0 \"" + ps + ".ps\"\r\n"), std::string::npos);
}

TEST_F(ExportLines, UnwritableTargetIsToldNotLoggedAndFailsTheLine) {
  const std::string before = Log();
  EXPECT_FALSE(Run("E 1 EPS 0 0 0 0 0 \"" + (dir / "none/x.eps").string() + "\""));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text.rfind("It is not possible to write to file ", 0), 0u);
  EXPECT_EQ(Log(), before);
}

// A partition of another dimension than the network colours nothing: the
// picture and the logged line are those of a drawing without a partition,
// as the drawing itself drops such a partition.
TEST_F(ExportLines, APartitionOfAnotherSizeIsDropped) {
  clu1* small = NewPartition(st, 2, true);
  small->p[1] = 3, small->p[2] = 4;
  part->p[1] = 3, part->p[2] = 4, part->p[3] = 5;
  auto body = [](const std::string& file) {
    std::istringstream in(test::ReadFile(file));
    std::string out;
    for (std::string line; std::getline(in, line);)
      if (line.find("CreationDate") == std::string::npos) out += line + "\n";
    return out;
  };
  for (const std::string kind : {"EPS", "SVG"}) {
    SCOPED_TRACE(kind);
    const std::string tail = kind == "SVG" ? " 1 0" : "";
    const std::string plain = (dir / ("plain." + kind)).string(), dropped = (dir / ("dropped." + kind)).string(),
                      shown = (dir / ("shown." + kind)).string();
    ASSERT_TRUE(Run("E 1 " + kind + " 0 0 0 0 0 \"" + plain + "\"" + tail));
    ASSERT_TRUE(Run("E 1 " + kind + " 2 0 0 0 0 \"" + dropped + "\"" + tail));
    ASSERT_TRUE(Run("E 1 " + kind + " 1 0 0 0 0 \"" + shown + "\"" + tail));
    EXPECT_EQ(body(dropped), body(plain));
    EXPECT_NE(body(shown), body(plain));
    EXPECT_NE(Log().find("E 1 " + kind + " 0 0 0 0 0 \"" + dropped + "\"" + tail + "\r\n"), std::string::npos)
        << Log();
  }
}

}  // namespace
}  // namespace vexal
