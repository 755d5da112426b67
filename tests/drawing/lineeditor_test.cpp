// The line editor without its window: the rows and their order, reading a
// row back, the changes asked through the platform and their log lines.
#include "drawing/lineeditor.h"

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

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vexal_lineeditor_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    // Lines at 3, oldest first: edge 3-1, arc 5->3 (value 2), arc 3->4,
    // loop 3->3, arc 2->3 of relation 2 (value -1.5).
    net = st.NewEmptyNetwork(5, 0);
    net->vsebina = "1. test (5)";
    AddLine(*net, 3, 1, 1, 1, 1.0, true, {}, 0);
    AddLine(*net, 5, 3, 1, 1, 2.0, false, {}, 0);
    AddLine(*net, 3, 4, 1, 1, 1.0, false, {}, 0);
    AddLine(*net, 3, 3, 1, 1, 1.0, false, {}, 0);
    AddLine(*net, 2, 3, 1, 2, -1.5, false, {}, 0);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> LogLines() {
    std::ifstream in(st.log.FileName(), std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (!l.empty()) out.push_back(l);
    }
    return out;
  }
  std::string LastLog() {
    auto l = LogLines();
    return l.empty() ? std::string() : l.back();
  }
  std::size_t Lines() const { return net->LineCount(); }

  fs::path dir;
  ScriptedPlatform p;
  State st{p};
  net1* net = nullptr;
};

TEST_F(LineEditorTest, RowsListArcsInThenOutThenEdgesWithFixedColumns) {
  const auto rows = VertexLineRows(st, *net, 3);
  ASSERT_EQ(rows.size(), 6u);
  // Field layout: relation in 10, ":  ", tail in 10, mark, head + blanks to 11, " val=".
  EXPECT_EQ(rows[0], "         1:           5.3           val=2.0000  / v5.v3");
  EXPECT_EQ(rows[1].substr(0, 40), "         1:           3.3           val=");  // loop, once
  EXPECT_EQ(rows[2].substr(0, 35), "         2:           2.3          ");
  EXPECT_EQ(rows[3].substr(0, 25), "         1:           3.4");
  EXPECT_EQ(rows[4].substr(0, 25), "         1:           1-3");
  EXPECT_EQ(rows[5], "      Newline");
  // Values start at character 3W + 11.
  EXPECT_EQ(rows[2].substr(40, 7), "-1.5000");

  LineRow r;
  ASSERT_TRUE(ParseLineRow(rows[2], r));
  EXPECT_EQ(r.relation, 2);
  EXPECT_EQ(r.tail, 2);
  EXPECT_EQ(r.head, 3);
  EXPECT_FALSE(r.edge);
  EXPECT_DOUBLE_EQ(r.value, -1.5);
  EXPECT_EQ(r.valueText, "-1.5000");
  ASSERT_TRUE(ParseLineRow(rows[4], r));
  EXPECT_TRUE(r.edge);
  EXPECT_FALSE(ParseLineRow(rows[5], r));
  // Fields are read by their separators, not by fixed positions.
  ASSERT_TRUE(ParseLineRow("123:  1234567890.2000000000 val=7.0000 ", r));
  EXPECT_EQ(r.relation, 123);
  EXPECT_EQ(r.tail, 1234567890);
  EXPECT_EQ(r.head, 2000000000);
  EXPECT_FALSE(ParseLineRow("1:  3000000000.1 val=1", r));  // beyond any vertex number
  EXPECT_FALSE(ParseLineRow("garbage", r));
  EXPECT_FALSE(ParseLineRow("1:  x.y val=1", r));
}

TEST_F(LineEditorTest, LineLabelWordIsShownDecoded) {
  AddLine(*net, 4, 5, 1, 1, 1.0, true, " l 'caf&#233; bar' c Blue", 0);
  const auto rows = VertexLineRows(st, *net, 4);
  EXPECT_NE(rows[1].find(" [café bar]"), std::string::npos) << rows[1];
}

TEST_F(LineEditorTest, AddAnswersTable) {
  struct Case {
    std::vector<std::string> answers;
    int from, to;
    bool edge;
    std::string log;
  };
  const std::vector<Case> cases = {
      {{"+4"}, 4, 3, false, "E 1 ADDA [4,3] (5)"},
      {{"4"}, 4, 3, true, "E 1 ADDE [4,3] (5)"},
      {{"-4"}, 3, 4, false, "E 1 ADDA [3,4] (5)"},
      {{"0", "9", "x", " 2"}, 2, 3, true, "E 1 ADDE [2,3] (5)"},
  };
  LineEditor ed(st);
  for (const Case& c : cases) {
    ed.Show(3, 0);
    for (const auto& a : c.answers) p.AnswerText(a);
    const std::size_t before = Lines();
    ASSERT_TRUE(ed.AddLineAsked()) << c.log;
    EXPECT_EQ(Lines(), before + 1);
    EXPECT_EQ(LastLog(), c.log);
    EXPECT_NE(FindLine(*net, c.from, c.to, true, c.edge), NilLine) << c.log;
    EXPECT_EQ(ed.rows.size(), ed.rows.size());
  }
  EXPECT_EQ(p.queries.back().caption, "Add line In/Out of vertex:3");
  EXPECT_EQ(p.queries.back().prompt, "Into vertex (+),  Out of vertex (-), Edge (nosign)");
  // Cancel changes nothing.
  const std::size_t before = Lines(), logs = LogLines().size();
  p.AnswerCancel();
  EXPECT_FALSE(ed.AddLineAsked());
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(LogLines().size(), logs);
}

TEST_F(LineEditorTest, DeleteAndChangeLogOnlyWhatChanged) {
  LineEditor ed(st);
  ed.Show(3, 2);  // arc 2->3, relation 2, value -1.5
  p.Answer(Button::Yes);
  ASSERT_TRUE(ed.DeleteSelected());
  EXPECT_EQ(p.messages.back().text, "Delete line: rel=2, 2.3, val= -1.5000 ?");
  EXPECT_EQ(LastLog(), "E 1 DELA [2,3,2,-1.5000] (5)");
  EXPECT_EQ(FindLine(*net, 2, 3, true, false), NilLine);
  EXPECT_EQ(ed.selected, 2);  // same row number after the refresh
  EXPECT_EQ(ed.rows.size(), 5u);

  // Right button on the edge 1-3 (row 3 now): value 1 -> 2.5, relation 1 -> 7.
  ed.selected = 3;
  p.AnswerText("2.5").AnswerText("7");
  ASSERT_TRUE(ed.ChangeSelected());
  auto log = LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "E 1 CHVALE [1,3,1, 1.0000, 2.5000] (5)");
  EXPECT_EQ(log.back(), "E 1 CHRNUME [1,3,1, 2.5000, 7] (5)");
  const linesp e = FindLine(*net, 1, 3, true, true);
  EXPECT_EQ(net->L(e).nnum, 7);
  EXPECT_DOUBLE_EQ(net->L(e).val, 2.5);

  // A relation a line cannot hold is refused, and nothing is logged.
  ed.selected = 3;
  const std::size_t logs = LogLines().size();
  p.AnswerCancel().AnswerText("70000");
  EXPECT_FALSE(ed.ChangeSelected());
  EXPECT_EQ(net->L(e).nnum, 7);
  EXPECT_EQ(LogLines().size(), logs);

  // Workers that find no line change nothing and log nothing.
  EXPECT_FALSE(EditDeleteLine(st, *net, 1, 2, 1, true, 1.0));
  EXPECT_FALSE(EditLineValue(st, *net, 3, 4, 9, false, 1.0, 5.0));
  EXPECT_FALSE(EditLineRelation(st, *net, 3, 4, 1, false, 3.0, 2));
  EXPECT_FALSE(EditAddLine(st, *net, 0, 3, true, {}));
  EXPECT_FALSE(EditAddLine(st, *net, 3, 6, true, {}));
  EXPECT_EQ(LogLines().size(), logs);
}

// Values that four decimals would round are logged with their digits, so
// that the line replays to the value given (2.00003 was logged as 2.0000).
TEST_F(LineEditorTest, ValuesAreLoggedWithTheDigitsTheyHave) {
  ASSERT_TRUE(EditLineValue(st, *net, 3, 4, 1, false, 1.0, 2.00003));
  EXPECT_EQ(LastLog(), "E 1 CHVALA [3,4,1, 1.0000, 2.00003] (5)");
  ASSERT_TRUE(EditLineRelation(st, *net, 3, 4, 1, false, 2.00003, 4));
  EXPECT_EQ(LastLog(), "E 1 CHRNUMA [3,4,1, 2.00003, 4] (5)");
  ASSERT_TRUE(EditDeleteLine(st, *net, 3, 4, 4, false, 2.00003));
  EXPECT_EQ(LastLog(), "E 1 DELA [3,4,4,2.00003] (5)");
}

TEST_F(LineEditorTest, SubdivideMakesACopyWithANewVertex) {
  LineEditor ed(st);
  ed.Show(3, 3);  // arc 3->4
  const int lines = static_cast<int>(Lines());
  p.Answer(Button::Yes);
  ASSERT_TRUE(ed.SubdivideSelected());
  net1* copy = st.CurrentNetwork;
  ASSERT_NE(copy, net);
  EXPECT_EQ(copy->dimen, 6);
  EXPECT_EQ(net->dimen, 5);
  EXPECT_EQ(static_cast<int>(Lines()), lines);  // the old network is unchanged
  EXPECT_EQ(static_cast<int>(copy->LineCount()), lines + 1);
  EXPECT_EQ(FindLine(*copy, 3, 4, true, false), NilLine);
  EXPECT_NE(FindLine(*copy, 3, 6, true, true), NilLine);
  EXPECT_NE(FindLine(*copy, 6, 4, true, false), NilLine);
  EXPECT_EQ(copy->VertexDescription(6), " empty ");
  LineRow r;
  ASSERT_TRUE(ParseLineRow(ed.rows[ed.selected], r));
  EXPECT_TRUE((r.tail == 3 && r.head == 6) || (r.tail == 6 && r.head == 3));
  // The editor of the old network closes at the next activation.
  ed.caption = "Editing Network: " + net->vsebina + ". Vertex:3";
  bool closed = false;
  ed.closed = [&]() { closed = true; };
  EXPECT_FALSE(ed.Activate());
  EXPECT_TRUE(closed);
}

TEST_F(LineEditorTest, EditVertexLinesDialogAsksAgainOutsideTheRange) {
  LineEditor ed(st);
  ed.EditFromDrawWindow = true;
  p.AnswerText("9").AnswerText("4");
  EditVertexLinesDialog(st, ed);
  EXPECT_EQ(ed.vertex, 4);
  EXPECT_FALSE(ed.EditFromDrawWindow);
  EXPECT_EQ(ed.caption, "Editing Network: 1. test (5). Vertex:4");
  EXPECT_EQ(p.queries.front().caption, "Edit lines incident to vertex");
}

}  // namespace
}  // namespace vexal
