// Net > Transform > Add > Vertex Labels from File: the labels of the chosen
// file go onto a copy of the current network (its selector shows the copy),
// the line it logs replays to the same labels, and a cancelled dialog or a
// refused file changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/mainmodel.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/store.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

class LabelsMenu : public test::FolderTest {
 protected:
  void SetUp() override {
    test::WriteFile(dir / "names.net",
                    "*Vertices 3\r\n1 \"alpha\"\r\n2 \"beta\"\r\n3 \"gamma\"\r\n");
    net = st.NewNetwork(3, 0);
    for (int v = 1; v <= 3; ++v) net->vd[v].id = "v" + std::to_string(v);
    net->vsebina = "1. three (3)";
    RefreshObjectCombos(st);
  }
  std::vector<std::string> Labels(const net1& n) const {
    std::vector<std::string> out;
    for (int v = 1; v <= n.dimen; ++v) out.push_back(n.vd[v].id);
    return out;
  }

  net1* net = nullptr;
};

TEST_F(LabelsMenu, LabelsGoOntoACopyAndTheLogLineReplays) {
  MainWindowModel model(st);
  p.AnswerFile(Path("names.net"));
  model.RunMenuItem("VerticesLabelsfromFile1");
  ASSERT_EQ(st.Networks.size(), 2u);
  const net1& copy = *st.CurrentNetwork;
  EXPECT_EQ(Labels(copy), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(Labels(*net), (std::vector<std::string>{"v1", "v2", "v3"}));
  EXPECT_EQ(st.selectors.Relations.text, copy.vsebina);
  EXPECT_EQ(st.Net_Dir, dir.string());
  const std::string line = "N 2 ADDLABNET 1 \"" + Path("names.net") + "\" 1 (3)";
  EXPECT_NE(Log().find(line + "\r\n"), std::string::npos);

  // The line, replayed with the original current, labels a copy again.
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  st.CurrentNetwork = net;
  ASSERT_TRUE(RunMacroFile(st, rows, "", MacroOffsets{}, line));
  ASSERT_EQ(st.Networks.size(), 3u);
  EXPECT_EQ(Labels(*st.CurrentNetwork), Labels(copy));
  EXPECT_NE(Log().find("N 3 ADDLABNET 1 \"" + Path("names.net") + "\" 1 (3)\r\n"),
            std::string::npos);
}

TEST_F(LabelsMenu, CancelOrARefusedFileChangesNothing) {
  MainWindowModel model(st);
  p.AnswerCancel();
  model.RunMenuItem("VerticesLabelsfromFile1");
  net->vd[2].id = "named";  // no longer a default label: the file is refused
  p.AnswerFile(Path("names.net"));
  model.RunMenuItem("VerticesLabelsfromFile1");
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(st.CurrentNetwork, net);
  EXPECT_EQ(p.MessageTexts(), (std::vector<std::string>{"Label of vertex 2 is not of form v?"}));
  EXPECT_EQ(Log().find("ADDLABNET"), std::string::npos);
}

}  // namespace
}  // namespace vexal
