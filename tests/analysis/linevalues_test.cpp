// The line values report (its table exactly), the recoding into interval
// numbers in place and in a copy, and the table of relations.
#include "analysis/linevalues.h"
#include "core/text.h"
#include "fixture.h"

namespace vexal {
namespace {

using LineValues = AnalysisTest;

std::vector<double> ValuesInRingOrder(const net1& g) {
  std::vector<double> out;
  ForEachLine(g, [&](linesp x) { out.push_back(g.L(x).val); });
  return out;
}

TEST_F(LineValues, TableAndRecoding) {
  net1& g = Net(4);
  Arc(g, 1, 2, 1);
  Arc(g, 2, 3, 2);
  Edge(g, 3, 4, 2);
  Arc(g, 4, 1, 5);
  st.CurrentLine = "1.5 3";
  const std::size_t from = st.report.Lines().size();
  int flag = 1;
  EXPECT_TRUE(ReportLineValues(st, kRecodeLineValues, flag));
  const std::vector<std::string> expected = {
      "",
      Dashes(78),
      "1. test (4)",
      Dashes(78),
      "Lowest value of line:  1.00000000",
      "Highest value of line: 5.00000000",
      "",
      "         Line Values             Frequency       Freq%      CumFreq  CumFreq%",
      Dashes(78),
      " (            ...     1.5000]            1     25.0000            1   25.0000",
      " (     1.5000 ...     3.0000]            2     50.0000            3   75.0000",
      " (     3.0000 ...     5.0000]            1     25.0000            4  100.0000",
      Dashes(78),
      "  Total                                  4    100.0000",
  };
  EXPECT_EQ(Report(from), expected);
  // The copy is recoded, the source is not.
  ASSERT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(ValuesInRingOrder(*st.Networks[0]), (std::vector<double>{1, 2, 2, 5}));
  EXPECT_EQ(ValuesInRingOrder(*st.CurrentNetwork), (std::vector<double>{1, 2, 2, 3}));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "2. Recoded N1 [1.5 3] (4)");
  // The recoding's line alone: replayed, it reports and recodes again.
  const auto log = LogLines();
  EXPECT_EQ(log[log.size() - 2], "Msg 1. test (4)");
  EXPECT_EQ(log.back(), "N 2 RECODEN 1 1 \"1.5 3\" (4)");
}

// A value equal to a dividing value belongs to the lower interval; recoding
// in place keeps the network's number and replaces its description.
TEST_F(LineValues, BoundaryValueAndInPlace) {
  net1& g = Net(3);
  Arc(g, 1, 2, 2);
  Arc(g, 2, 3, 2.5);
  st.CurrentLine = "2";
  int flag = 0;
  EXPECT_TRUE(ReportLineValues(st, kRecodeLineValues, flag));
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(ValuesInRingOrder(g), (std::vector<double>{1, 2}));
  EXPECT_EQ(g.vsebina, "1. Recoded N1 [2] (3)");
  EXPECT_EQ(LogLines().back(), "N 1 RECODEN 1 0 \"2\" (3)");
}

// Offered recoding: No leaves everything and closes the block; above the
// large-network limit Yes asks whether to keep the original.
TEST_F(LineValues, OfferedRecoding) {
  net1& g = Net(3);
  Arc(g, 1, 2, 1);
  Arc(g, 2, 3, 4);
  p.AnswerText("2").Answer(Button::No);
  int flag = 1;
  EXPECT_FALSE(ReportLineValues(st, kOfferRecoding, flag));
  EXPECT_FALSE(p.busy);
  EXPECT_EQ(ValuesInRingOrder(g), (std::vector<double>{1, 4}));
  EXPECT_EQ(LogLines().back(), "Msg 1. test (3)");

  st.options.LargeNetworkLimit = 2;
  st.CurrentLine.clear();
  p.AnswerText("2").Answer(Button::Yes).Answer(Button::No);
  flag = 1;
  EXPECT_TRUE(ReportLineValues(st, kOfferRecoding, flag));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(st.Networks.size(), 1u);
  EXPECT_EQ(ValuesInRingOrder(g), (std::vector<double>{1, 2}));
  EXPECT_EQ(p.PendingAnswers(), 0u);
}

TEST_F(LineValues, RefusedDividingValuesReportNothing) {
  net1& g = Net(2);
  const std::size_t logged = LogLines().size();
  int flag = 1;
  EXPECT_FALSE(ReportLineValues(st, kReportLineValues, flag));  // no lines
  Arc(g, 1, 2, 3);
  Arc(g, 2, 1, 3);
  EXPECT_FALSE(ReportLineValues(st, kReportLineValues, flag));  // all equal
  EXPECT_FALSE(ReportHas("Highest value of line: 3.00000000"));
  EXPECT_EQ(LogLines().size(), logged);
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"There are no lines in network!"});
}

TEST_F(LineValues, RelationsTable) {
  net1& g = Net(3);
  g.mulnet = "*1* \"friends\" *3* \"\" ";
  AddLine(g, 1, 2, 1, 1, 1, false, {}, 0);
  AddLine(g, 2, 3, 1, 3, 1, true, {}, 0);
  AddLine(g, 3, 1, 1, 3, 1, false, {}, 0);
  AddLine(g, 1, 3, 1, 1, 1, true, {}, 0);
  const std::size_t from = st.report.Lines().size();
  ReportRelations(st);
  const std::vector<std::string> report = Report(from);
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[4], " Relation No.         Arcs        Edges          Total   Label");
  EXPECT_EQ(report[6], "            1            1            1              2   friends");
  EXPECT_EQ(report[7], "            3            1            1              2   ");
  EXPECT_EQ(st.CommandResults[0], 2);
  EXPECT_EQ(LogLines().back(), "N 1 INFOMULNET 1 (3)");
}

}  // namespace
}  // namespace vexal
