/*
 * Runs the network file dialog and the reading of vertex labels against a scripted platform, which
 * supplies the answers and records dialogs and messages. Each test writes small files into its own
 * temporary folder, calls the function, then checks the State, the messages and, for labels, the
 * session log.
 */
#include "files/netdialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class NetDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    dir = fs::temp_directory_path() /
          ("vexal_netdialog_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string Log() const {
    std::ifstream in(st.log.FileName(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
  // Must stay above st, which takes a reference to it on construction.
  ScriptedPlatform platform;
  State st{platform};
};

TEST_F(NetDialog, ReadPublishesAndKeepsFolderAndFilter) {
  Write("a.net", "*Vertices 2\r\n*Edges\r\n1 2\r\n");
  platform.AnswerFile((dir / "a.net").string(), 2);
  ASSERT_TRUE(OpenNetworkDialog(st));
  EXPECT_EQ(st.selectors.Relations.items.size(), 1u);
  EXPECT_EQ(st.selectors.Relations.text, st.CurrentNetwork->vsebina);
  EXPECT_EQ(st.options.NetReadFilter, 2);
  EXPECT_EQ(fs::path(st.Net_Dir), dir);
  // The dialog opened with filter 1; the chosen 2 is stored only afterwards.
  EXPECT_EQ(platform.fileDialogs.back().filterIndex, 1);

  // The edition without vertex data refuses the formats that need them,
  // and still keeps the folder.
  st.VertexDataKept = false;
  // Cleared so that the check below proves the refused read set it again.
  st.Net_Dir.clear();
  platform.AnswerFile((dir / "a.net").string(), 3);
  EXPECT_FALSE(OpenNetworkDialog(st));
  EXPECT_EQ(platform.MessageTexts().back(), "Format not supported in this version of Vexal.");
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(fs::path(st.Net_Dir), dir);
  platform.AnswerCancel();
  EXPECT_FALSE(OpenNetworkDialog(st));
}

TEST_F(NetDialog, LabelsFromFileFollowTheFileOrder) {
  net1* net = st.NewEmptyNetwork(3, 0);
  net->vsebina = "1. n (3)";
  // Lines of 1, 3, 2: vertex 3's line lies behind the search for 2.
  Write("l.net", "*Vertices 3\r\n1 \"one\"\r\n3 \"three\"\r\n2 \"two\"");
  // With true, the labels go into a new copy. The search moves only forward: finding 2 passes the
  // line of 3, so vertex 3 keeps "v3".
  ASSERT_TRUE(ReadVertexLabelsFromNetworkFile(st, (dir / "l.net").string(), true));
  ASSERT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(net->vd[1].id, "v1");  // the original is unchanged
  net1* copy = st.CurrentNetwork;
  EXPECT_EQ(copy->vd[1].id, "one");
  EXPECT_EQ(copy->vd[2].id, "two");
  EXPECT_EQ(copy->vd[3].id, "v3");
  EXPECT_EQ(copy->vsebina, "2. Labels of N1 read from " + (dir / "l.net").string() + " (3)");
  EXPECT_NE(Log().find("N 2 ADDLABNET 1 \"" + (dir / "l.net").string() + "\" 1 (3)"),
            std::string::npos);

  copy->vd[2].id = "x";
  platform.Answer(Button::Ok);
  // With false, labels must still have their default form; vertex 1 is already "one", so the read
  // is refused.
  EXPECT_FALSE(ReadVertexLabelsFromNetworkFile(st, (dir / "l.net").string(), false));
  EXPECT_EQ(platform.MessageTexts().back(), "Label of vertex 1 is not of form v?");
}

}  // namespace
}  // namespace vexal
