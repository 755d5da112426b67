/*
 * Checks how the report window's settings are read, how the report in memory is written to its
 * file, and how lines reach that report by way of x.tmp. Each test works in a temporary folder
 * that serves as the working directory, with a scripted platform that collects messages in place
 * of dialogs. Results are compared as exact bytes on disk, as report lines and as the number of
 * messages, which adds up over a test.
 */
#include "core/reportfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/bracket.h"
#include "core/state.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// The UTF-8 byte order mark. Saving puts it before the first line, while a report file that has
// just been created holds no bytes at all.
const std::string kBom = "\xEF\xBB\xBF";

using test::ReadFile;
using test::WriteFile;

// The order of the members matters: dir is taken from folder and st is bound to platform, so each
// must be declared after what it uses.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override { st.WorkingDirectory = dir.string(); }

  test::TempFolder folder;
  fs::path dir = folder.path();
  ScriptedPlatform platform;
  State st{platform};
};

TEST_F(ReportFileTest, SettingsGiveTheGeometryKeys) {
  // Form1.Left and Form4.Leftish resemble the wanted key. Leftish stands after Form4.Left, so
  // matching by prefix would turn -8 into 3. Line ends are mixed on purpose.
  WriteFile(dir / "vexal.ini",
             "Form1.Left 5\r\n"
             "Form4.Left -8\r\n"
             "Form4.Top abc\r\n"
             "Form4.Width 640\n"
             "Form4.Leftish 3\n"
             "\n"
             "   \n"
             "Form4.ClientHeight\n"
             "Form4.ClientWidth 300 extra words\n"
             "Form4.Height 2\n"
             "Form4.Height 480");  // the last occurrence wins; no final line end
  const ReportWindowSettings s = ReadReportWindowSettings(st, (dir / "vexal.ini").string());
  EXPECT_EQ(s.Left, -8);
  EXPECT_FALSE(s.Top);  // not a number: the window keeps its own
  EXPECT_EQ(s.Width, 640);
  EXPECT_EQ(s.Height, 480);
  EXPECT_FALSE(s.ClientHeight);  // key without value
  // The number ends at the first blank, and the words after it do not spoil it.
  EXPECT_EQ(s.ClientWidth, 300);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ReportFileTest, MissingSettingsAreSkippedSilentlyUnreadableOnesWarn) {
  const ReportWindowSettings none = ReadReportWindowSettings(st, (dir / "none.ini").string());
  EXPECT_FALSE(none.Left || none.Top || none.Width || none.Height || none.ClientWidth ||
               none.ClientHeight);
  EXPECT_TRUE(platform.messages.empty());

  // A folder under the file's name exists but cannot be read as a file, which sets this case apart
  // from a missing file.
  fs::create_directory(dir / "folder.ini");
  const ReportWindowSettings s = ReadReportWindowSettings(st, (dir / "folder.ini").string());
  EXPECT_FALSE(s.Left);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
  EXPECT_NE(platform.messages[0].text.find("folder.ini"), std::string::npos);
}

TEST_F(ReportFileTest, ReportFileIsCreatedEmptyAndRewrittenWholeAsUtf8) {
  WriteFile(dir / "rep1.rep", "old contents");
  ASSERT_TRUE(CreateReportFile(st, dir.string()));
  EXPECT_EQ(fs::path(st.ReportFileName), dir / "rep1.rep");
  EXPECT_EQ(ReadFile(dir / "rep1.rep"), "");

  const std::string longLine(300000, 'x');
  // The literal is split because a hex escape takes every hex digit that follows: without the
  // break, the "ebe" would become part of \x8C.
  st.report.Append("Ljubljana \xC4\x8C" "ebelica");  // a label with a non-ASCII letter
  st.report.Append(longLine);
  st.report.Append("");
  ASSERT_TRUE(SaveReportFile(st));
  EXPECT_EQ(ReadFile(dir / "rep1.rep"),
            kBom + "Ljubljana \xC4\x8C" "ebelica\r\n" + longLine + "\r\n\r\n");

  // The second text is shorter than the first, so any remains of the longer file would show after
  // it.
  st.report.Clear();
  st.report.Append("short");
  ASSERT_TRUE(SaveReportFile(st));
  EXPECT_EQ(ReadFile(dir / "rep1.rep"), kBom + "short\r\n");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ReportFileTest, UnwritableReportFileWarnsInsteadOfFailingSilently) {
  EXPECT_FALSE(CreateReportFile(st, (dir / "no" / "such" / "folder").string()));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].text.find("It is not possible to write to file"),
            std::string::npos);
  st.report.Append("line");
  EXPECT_FALSE(SaveReportFile(st));
  EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(ReportFileTest, TempFileIsAppendedAsUtf8WithOrWithoutMark) {
  const std::string caption = "Viewing Partition   ---    1. test (3)";
  const std::string dashes(78, '-');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // In the 8-bit case the byte E9 is followed by a line end, which is not valid UTF-8, so it is
  // read as a single letter and becomes C3 A9.
  const std::vector<Case> cases = {
      {"with mark", kBom + "a \xC5\xBE\r\nb\r\n", {"a \xC5\xBE", "b"}},
      {"without mark", "a \xC5\xBE\nb", {"a \xC5\xBE", "b"}},
      // A file of another program in 8-bit text keeps its letters.
      {"8-bit", "caf\xE9\r\n", {"caf\xC3\xA9"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    st.report.Clear();
    WriteFile(dir / "x.tmp", c.bytes);
    ASSERT_TRUE(AppendTempFileToReport(st, caption));
    // The frame is five lines, four before the contents and a blank one after, and an empty file
    // still gets it.
    std::vector<std::string> expected = {"", dashes, caption, dashes};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("");
    EXPECT_EQ(st.report.Lines(), expected);
  }
  EXPECT_TRUE(platform.messages.empty());

  fs::remove(dir / "x.tmp");
  st.report.Clear();
  // With no file to read, not even the heading is added.
  EXPECT_FALSE(AppendTempFileToReport(st, caption));
  EXPECT_TRUE(st.report.empty());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].text.find("x.tmp"), std::string::npos);
}

TEST_F(ReportFileTest, WindowLinesGoThroughTheTempFileIntoTheReport) {
  ASSERT_TRUE(CreateReportFile(st, dir.string()));
  const std::vector<std::string> lines = {"1 \xC4\x8D", "  2"};

  // With a file name the lines are only saved there.
  ASSERT_TRUE(AppendLinesToReport(st, "Cap", lines, (dir / "saved.rep").string(), false));
  EXPECT_EQ(ReadFile(dir / "saved.rep"), kBom + "1 \xC4\x8D\r\n  2\r\n");
  EXPECT_TRUE(st.report.empty());
  EXPECT_EQ(platform.reportShown, 0);

  ASSERT_TRUE(AppendLinesToReport(st, "Cap", lines, "", false));
  // Four heading lines, the two given lines and the closing blank make 7, so the first given line
  // has index 4.
  EXPECT_EQ(st.report.size(), 7u);
  EXPECT_EQ(st.report.Lines()[4], lines[0]);
  EXPECT_EQ(ReadFile(dir / "x.tmp"), kBom + "1 \xC4\x8D\r\n  2\r\n");
  EXPECT_EQ(platform.reportShown, 1);
  const std::string saved = ReadFile(dir / "rep1.rep");
  EXPECT_NE(saved.find("Cap\r\n"), std::string::npos);

  // The report window itself is not copied into itself; the file is saved.
  st.report.Append("typed by the user");
  ASSERT_TRUE(AppendLinesToReport(st, "Report", st.report.Lines(), "", true));
  // The 7 lines from before and the typed one: nothing was added by the call.
  EXPECT_EQ(st.report.size(), 8u);
  EXPECT_NE(ReadFile(dir / "rep1.rep").find("typed by the user"), std::string::npos);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ReportFileTest, RepeatedCommandLeavesNoTraceInTheReport) {
  WriteFile(dir / "x.tmp", "a\r\n");
  st.RepeatingLastCommand = 1;
  // The call still reports success, though the file exists and nothing is appended.
  ASSERT_TRUE(AppendTempFileToReport(st, "Cap"));
  EXPECT_TRUE(st.report.empty());
}

}  // namespace
}  // namespace vexal
