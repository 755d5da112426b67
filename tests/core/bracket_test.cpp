/*
 * Checks what surrounds a command: its block in the report with the time line, the busy state, the
 * session log, and the questions that collect its input. Each fixture test starts with a temporary
 * folder holding a new log1.log and a State over the ScriptedPlatform p. A test queues the user's
 * answers on p in the order they will be asked for, makes the call, and then looks at the queries,
 * messages, report and log. The clock of p counts in days and stands still until a test moves it,
 * so expected times are exact.
 */
#include "core/bracket.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dialogs.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

class Bracket : public test::FolderTest {};

const std::string kDashes(78, '-');

TEST_F(Bracket, BlockLinesLogAndBusyState) {
  p.now = 46368.5;
  BeginCommand(st, "Strong Components");
  EXPECT_TRUE(p.busy);
  EXPECT_TRUE(st.report.stopAndExitVisible);
  EXPECT_EQ(st.report.Lines(),
            (std::vector<std::string>{"", kDashes, "Strong Components", kDashes, " Working..."}));
  // The clock counts days, so seconds are divided by 86400.
  p.now += 65.0 / 86400.0;
  EndCommand(st);  // replaces " Working..."
  EXPECT_EQ(st.report.Last(), " Time spent:  0:01:05");
  // Still five lines: the time line took the place of the last one.
  EXPECT_EQ(st.report.size(), 5u);
  EXPECT_FALSE(p.busy);
  EXPECT_FALSE(st.report.stopAndExitVisible);
  EXPECT_NE(Log().find("\r\nMsg Strong Components\r\n"), std::string::npos);

  BeginCommand(st, "Again");
  ReportLine(st, "a result");
  EndCommand(st);  // appended after a report line
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "a result");
  EXPECT_EQ(st.report.Last(), " Time spent:  0:00:00");

  BeginReport(st, "Info");
  EndCommand(st);  // no " Working..." to replace
  // The line above the time is the lower rule of the title block, so nothing of the block was
  // overwritten.
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], kDashes);
  EXPECT_EQ(st.report.Last(), " Time spent:  0:00:00");
}

// Quiet (Repeat Last Command): nothing reaches the report, only the block's
// "Msg" line the log.
TEST_F(Bracket, RepeatingWritesOnlyTheTitleLineButTakesTheTime) {
  st.RepeatingLastCommand = 1;
  p.now = 46000.25;
  // The log so far plus the one line expected; comparing the whole log at the end also catches a
  // line too many.
  const std::string before = Log() + "Msg Quiet\r\n";
  BeginCommand(st, "Quiet");
  ReportLine(st, "x");
  EndCommand(st);
  EndCommandNoTime(st);
  EXPECT_TRUE(st.report.empty());
  EXPECT_EQ(p.busyChanges, 0);
  EXPECT_EQ(st.CommandStartTime, 46000.25);
  EXPECT_EQ(Log(), before);
}

TEST_F(Bracket, AbandonedCommandLeavesTheBusyState) {
  BeginCommand(st, "Read");
  st.report.SetWork("                  10");  // a search counting its repetitions
  bool ok = true;
  // This call ends the bracket in place of EndCommand: it shows the message, clears ok and leaves
  // the busy state.
  WarnAndAbort(st, "Cannot open file x.net", ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(p.busy);
  EXPECT_EQ(st.report.Work(), "");  // stopped: no counter is left
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Cannot open file x.net"});
  EXPECT_EQ(st.report.Last(), " Working...");  // no time line
}

TEST(ElapsedText, FormatsAsTimeOfDay) {
  EXPECT_EQ(ElapsedText(0, 0), "0:00:00");
  // The difference is 7261 seconds: two hours, one minute and one second. Only the difference
  // counts, not the day it starts on.
  EXPECT_EQ(ElapsedText(1, 1 + (3600.0 * 2 + 61) / 86400), "2:01:01");
  EXPECT_EQ(ElapsedText(0, 1.0 + 5.0 / 86400), "0:00:05");  // hours restart after 24
}

TEST_F(Bracket, ProgressLinesAtMostEveryTenSeconds) {
  BeginCommand(st, "Long");
  p.now += 5.0 / 86400;
  ReportProgress(st, 0.1);
  EXPECT_EQ(st.report.Last(), " Working...");
  p.now += 6.0 / 86400;
  // Eleven seconds have passed since the start, so a line is due; the call at 5 seconds came too
  // early. The next call comes at the same moment as this line and adds nothing, although the
  // share has grown.
  ReportProgress(st, 0.25);
  EXPECT_EQ(st.report.Last(), "  25.00% finished. Time spent: 0:00:11");
  ReportProgress(st, 0.3);
  EXPECT_EQ(st.report.Last(), "  25.00% finished. Time spent: 0:00:11");
}

TEST_F(Bracket, SessionLogHeader) {
  // No object exists yet, so each kind starts at 1 and there are no PARAM lines. The empty line
  // ends the header; test::LogCommandLines relies on it to find the first command.
  EXPECT_EQ(Log(),
            "NETBEGIN 1\r\nCLUBEGIN 1\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\n"
            "VECBEGIN 1\r\n\r\n");
  st.NewEmptyNetwork(3, 0);
  st.NewEmptyNetwork(3, 0);
  st.NewEmptyNetwork(3, 0);
  auto part = std::make_unique<clu1>();
  // The partition's own number, 2, differs from the counter, 3, to show that CLUPARAM comes from
  // the one and CLUBEGIN from the other.
  part->oznaka_tabele = 2;
  st.CurrentPartition = part.get();
  st.PartitionCounter = 3;
  st.log.Assign((dir / "run.mcr").string());
  ASSERT_TRUE(WriteSessionLogHeader(st));
  EXPECT_EQ(Log(),
            "NETBEGIN 4\r\nCLUBEGIN 3\r\nPERBEGIN 1\r\nCLSBEGIN 1\r\nHIEBEGIN 1\r\n"
            "VECBEGIN 1\r\nNETPARAM 3\r\nCLUPARAM 2\r\n\r\n");
  // The test owns the partition, which goes before the State does, so the State must not keep
  // pointing to it.
  st.CurrentPartition = nullptr;
  // Lines are text of the system code page, UTF-8 here: any letters of a
  // name come back as they were.
  LogLine(st, "Msg caf\xC3\xA9 \xD0\x94\xD0\xB0 \xE6\x97\xA5");
  EXPECT_NE(Log().find("Msg caf\xC3\xA9 \xD0\x94\xD0\xB0 \xE6\x97\xA5\r\n"), std::string::npos);
  st.RecordingMacro = true;
  // While a macro is recorded, a question mark stands in for the file name.
  EXPECT_EQ(LoggedFileName(st, "a.net"), "?");
}

TEST_F(Bracket, SessionLogTakesTheFirstFreeNumber) {
  // SetUp made log1.log.
  EXPECT_EQ(fs::path(st.log.FileName()).filename(), "log1.log");
  ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  EXPECT_EQ(fs::path(st.log.FileName()).filename(), "log2.log");
  ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  EXPECT_EQ(fs::path(st.log.FileName()).filename(), "log3.log");
  // This opens a gap below log2.log and log3.log; the next search finds it because it begins at 1
  // again and does not go on from the last number.
  fs::remove(dir / "log1.log");
  ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  EXPECT_EQ(fs::path(st.log.FileName()).filename(), "log1.log");
}

// A log whose disk is full (or a start that could not write its header)
// records nothing: the user is told once, plainly, that the session is not
// being recorded, not at every command, and the lines lost are counted, so
// that a run without a display can end with the status of a failure. A new
// log file is told about anew.
TEST_F(Bracket, ASessionThatIsNotRecordedSaysSoOnce) {
  // On Linux /dev/full can be opened, but writing to it fails as on a full disk.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full cannot be written here";
  st.log.Assign("/dev/full");
  EXPECT_FALSE(WriteSessionLogHeader(st));
  SessionNotRecorded(st, "Cannot create the session log ", 1);
  for (int k = 0; k < 3; ++k) LogLine(st, "C 1 COMP 1 [2] [1] (6)");
  LogLines(st, {"E 1 NORMLAYOUT2", "E 1 PARTCIRCULAR 1"});
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"Cannot create the session log /dev/full. The session "
                                                       "is not being recorded."});
  // Three lines from the loop and two from LogLines; the sixth stands for the failed header.
  EXPECT_EQ(st.log.LostLines(), 6);
  st.log.Assign((dir / "again.log").string());
  ASSERT_TRUE(WriteSessionLogHeader(st));
  LogLine(st, "C 1 COMP 1 [2] [1] (6)");
  EXPECT_EQ(p.messages.size(), 1u);
  // After the good file, the same device is reported again, once for two lost lines. The count is
  // not reset with the file: 6 + 2 = 8.
  st.log.Assign("/dev/full");
  LogLine(st, "C 1 COMP 1 [2] [1] (6)");
  LogLine(st, "C 1 COMP 1 [2] [1] (6)");
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[1].text, "Cannot write to the session log /dev/full. The session is not being recorded.");
  EXPECT_EQ(p.messages[1].kind, MessageKind::Warning);
  EXPECT_EQ(st.log.LostLines(), 8);
}

TEST_F(Bracket, IntegerAndRealQuestionsAskUntilValid) {
  std::int32_t value = 7;
  p.AnswerText("abc").AnswerText("12x").AnswerText(" 42 ");
  EXPECT_TRUE(InputInteger(st, "Cap", "Prompt", value));
  EXPECT_EQ(value, 42);
  // Three answers were needed: "12x" is refused as a whole rather than read as 12, while the
  // blanks around 42 do no harm.
  ASSERT_EQ(p.queries.size(), 3u);
  EXPECT_EQ(p.queries[0].text, "7");
  EXPECT_EQ(p.queries[1].text, "abc");  // the typed text is proposed again

  p.AnswerText("0").AnswerText("11").AnswerText("5");
  // 0 and 11 lie just outside either end of 1..10.
  EXPECT_TRUE(InputIntegerInRange(st, "Cap", "Prompt", value, 1, 10));
  EXPECT_EQ(value, 5);

  p.AnswerCancel();
  // Cancel returns false and leaves the value as it was.
  EXPECT_FALSE(InputInteger(st, "Cap", "Prompt", value));
  EXPECT_EQ(value, 5);

  double real = 0.25;
  // The menus' questions take finite numbers only, as the replayed lines do.
  p.AnswerText("1,5").AnswerText("inf").AnswerText("Nan").AnswerText("+Inf").AnswerText("-1.5e1");
  // The first four answers are refused, among them 1,5 with its decimal comma; the fifth, -1.5e1,
  // is -15.
  EXPECT_TRUE(InputReal(st, "Cap", "Prompt", real));
  EXPECT_EQ(real, -15.0);
  // The fifth query from the end is the first of this question and proposes the old value with six
  // decimals.
  EXPECT_EQ(p.queries[p.queries.size() - 5].text, "0.250000");

  p.AnswerText("3").AnswerText("0.5");
  EXPECT_TRUE(InputRealInRange(st, "Cap", real, 0, 1));
  EXPECT_EQ(real, 0.5);
  EXPECT_EQ(p.queries[p.queries.size() - 2].prompt, "Number between 0.00000 and 1.00000");

  double first, step;
  p.AnswerText("2").AnswerText("0").AnswerText("-1").AnswerText("0.5");
  // 2 is the threshold; the steps 0 and -1 are refused because a step must be above zero.
  EXPECT_TRUE(InputThresholdAndStep(st, first, step));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(step, 0.5);
}

TEST_F(Bracket, HighestLowestNormalisation) {
  struct Case {
    const char* answer;
    std::int32_t first, second;
  };
  // The larger size goes first, and a minus on either number makes the first result negative: "-3
  // 10" gives -10 and 3, "4\t-2" gives -4 and 2. A second number that is absent or unreadable
  // becomes 1.
  for (const Case c : {Case{"-5", -5, 1}, Case{"3 10", 10, 3}, Case{"-3 10", -10, 3},
                       Case{"0", 0, 1}, Case{"4\t-2", -4, 2}, Case{"6 x", 6, 1}}) {
    SCOPED_TRACE(c.answer);
    std::int32_t a = 1, b = 0;
    p.AnswerText(c.answer);
    ASSERT_TRUE(InputHighestLowest(st, "Info", "Input 1 or 2 numbers: +/highest, -/lowest", a, b));
    EXPECT_EQ(a, c.first);
    EXPECT_EQ(b, c.second);
  }
}

TEST_F(Bracket, VertexByNumberOrLabel) {
  net1* net = st.NewEmptyNetwork(3, 0);
  // All three labels contain "ab", but only vertex 2 has it as its whole label.
  net->vd[1].id = "Xab";
  net->vd[2].id = "ab";
  net->vd[3].id = "zab";

  std::int32_t v = Infinity;
  std::string prompt = "Vertex:";
  p.AnswerText("ab").Answer(Button::Retry);
  // Retry passes over Xab. Vertex 2 matches the typed text exactly and is taken without a further
  // question, so the last message is still the one about vertex 1.
  ASSERT_TRUE(InputVertexNumberOrLabel(st, "Find", prompt, v));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(prompt, "ab");
  EXPECT_EQ(p.queries.back().text, "");  // no vertex chosen yet: empty proposal
  EXPECT_EQ(p.messages.back().text, "AB\nXab (1)");
  EXPECT_EQ(st.report.Last(), "Possible Matching: Xab (1)");

  p.AnswerText("ab").Answer(Button::Ok);
  // Ok takes the hit being shown, vertex 1. The proposal is now 2, the vertex found before.
  ASSERT_TRUE(InputVertexNumberOrLabel(st, "Find", prompt, v));
  EXPECT_EQ(v, 1);
  EXPECT_EQ(p.queries.back().text, "2");

  // All counts the further hits, then asks about the same vertex again;
  // Cancel ends the search and the question comes again.
  p.AnswerText("ab").Answer(Button::All).Answer(Button::Cancel).AnswerText("3");
  ASSERT_TRUE(InputVertexNumberOrLabel(st, "Find", prompt, v));
  EXPECT_EQ(v, 3);
  // A vertex given by number leaves the prompt empty, whereas a label search leaves the typed text
  // in it.
  EXPECT_EQ(prompt, "");
  bool sawCount = false;
  for (const auto& m : p.messages) sawCount |= m.text == "2 more hits to come!";
  EXPECT_TRUE(sawCount);

  // InputVertex asks until the number lies in 1..n.
  p.AnswerText("9").AnswerText("0").AnswerText("2");
  ASSERT_TRUE(InputVertex(st, v, "Vertex"));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(p.queries.back().prompt, "Number between 1 and 3 or vertex label:");
}

TEST_F(Bracket, DividingValuesProposal) {
  auto vector = [&](std::vector<double> values) {
    auto v = std::make_unique<vec>();
    v->dimen = static_cast<int>(values.size());
    // The values start at element 1; dimen does not count the filler in element 0.
    v->p.push_back(0);
    v->p.insert(v->p.end(), values.begin(), values.end());
    st.Vectors.push_back(std::move(v));
    // st.Vectors owns the vector, and CurrentVector only points to it.
    st.CurrentVector = st.Vectors.back().get();
  };
  double mx, mn;
  std::string answer;
  vector({1, 2, 5});
  p.AnswerText("#5");
  ASSERT_TRUE(InputDividingValuesText(st, mx, mn, true, answer));
  EXPECT_EQ(p.queries.back().text, "#5");
  EXPECT_EQ(p.queries.back().prompt, "1.00000 <= x1 <= x2 <= ... <= xn <= 5.00000");
  EXPECT_EQ(st.CurrentLine, "#5");

  // The answer is kept in CurrentLine, and a later call would take it from there without asking,
  // so it is emptied before each new question.
  st.CurrentLine.clear();
  vector({0.5, 2, 999999998});
  p.AnswerText("#4");
  ASSERT_TRUE(InputDividingValuesText(st, mx, mn, true, answer));
  EXPECT_EQ(p.queries.back().text, "#4");
  // 999999998 is left out of the range, so the largest value is 2.
  EXPECT_EQ(mx, 2);

  // A stored answer is taken without asking.
  const auto asked = p.queries.size();
  ASSERT_TRUE(InputDividingValuesText(st, mx, mn, true, answer));
  EXPECT_EQ(answer, "#4");
  EXPECT_EQ(p.queries.size(), asked);

  st.CurrentLine.clear();
  vector({3, 3});
  // With equal values there is no range to divide, so the call returns false without a question.
  EXPECT_FALSE(InputDividingValuesText(st, mx, mn, true, answer));
  EXPECT_EQ(st.report.Lines()[st.report.size() - 2], "All values are equal!");

  // With the flag false, the values come from the network's lines instead of the vector, and this
  // network has none.
  st.NewEmptyNetwork(2, 0);
  EXPECT_FALSE(InputDividingValuesText(st, mx, mn, false, answer));
  EXPECT_EQ(p.messages.back().text, "There are no lines in network!");
}

TEST_F(Bracket, ObjectNameAndSelectors) {
  p.AnswerCancel();
  // The number in front and the size in brackets are cut off for the proposal, and Cancel keeps
  // that proposal as the name.
  EXPECT_EQ(InputObjectName(st, "3. Strong Components of N1 (10)"), "Strong Components of N1");
  EXPECT_EQ(p.queries.back().text, "Strong Components of N1");
  p.AnswerText("Mine");
  EXPECT_EQ(InputObjectName(st, "3. x (1)"), "Mine");

  // A pointer that is not null, so the nullptr expected below can only come from the call. It
  // points to no network and must not be followed.
  net1* var = reinterpret_cast<net1*>(1);
  FillNetworkCombo(st, var, st.selectors.Relations);
  EXPECT_EQ(var, nullptr);
  EXPECT_TRUE(st.selectors.Relations.items.empty());
  EXPECT_EQ(st.selectors.Relations.itemIndex, -1);
  EXPECT_EQ(st.selectors.Relations.text, "");

  net1* a = st.NewEmptyNetwork(2, 0);
  a->vsebina = "1. a (2)";
  net1* b = st.NewEmptyNetwork(2, 0);
  b->vsebina = "2. b (2)";
  // The older network is made current, so the checks show that a refresh keeps the choice instead
  // of moving to the newest one.
  st.CurrentNetwork = a;
  RefreshObjectCombos(st);
  EXPECT_EQ(st.CurrentNetwork, a);
  EXPECT_EQ(st.selectors.Relations.text, "1. a (2)");
  EXPECT_EQ(st.selectors.Relations.itemIndex, 0);
  EXPECT_EQ(st.selectors.Druginet.items.size(), 2u);
}

}  // namespace
}  // namespace vexal
