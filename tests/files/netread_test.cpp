/*
 * Checks how a network in text form is read from a path, from an open reader and from memory,
 * comparing the network made, the report, the session log and the messages with expected values.
 * The fixture gives each test its own State on a scripted platform and its own folder; tests read
 * prepared files or write bytes to that folder first. Networks already read stay in the State, so
 * within a test the numbers in titles and log lines run on and the order of reads matters.
 * Messages pile up too, so a test that counts those of a later read clears them first.
 */
#include "files/netread.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/files_fixture.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(VEXAL_TEST_DATA) / "netread";

// Binary mode keeps CR bytes and bytes above 127 as they are in the file. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using test::LineList;

// The test framework builds a new object of this class for each test, so nothing read in one test
// is seen by the next.
class NetReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexal-netread-XXXXXX").string();
    // mkdtemp writes the unique ending over the X's in place, which is why it gets the string's
    // own buffer; pattern holds the real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    st.WorkingDirectory = dir.string();
    // The log has to exist before the first read, since LogLines opens it by the name kept in the
    // State.
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    platform.memory.totalPhys = std::uint64_t{8} << 30;
    // The 4 GB available here come back as "4096 MB are available" in the failure test; changing
    // this number changes that message.
    platform.memory.availPhys = std::uint64_t{4} << 30;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces a file of the same name. The stream is closed when the function returns, so the bytes
  // are on disk before the caller opens the path.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p.string();
  }
  // The kind and first mode of the latest read are left in the members, where the tests look them
  // up after the call.
  bool Read(const std::string& path) { return ReadNetworkFile(st, path, kind, firstMode); }
  // Each call overwrites the same in.net, so only the text of the latest call is on disk.
  bool ReadText(const std::string& bytes) { return Read(Write("in.net", bytes)); }

  // Lines of the session log after its header.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(st.log.FileName()));
    std::string line;
    bool body = false;
    while (std::getline(in, line)) {
      // The CR has to go before the test for an empty line below; otherwise the line that ends the
      // header would be a lone CR and no body would be found.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (body) lines.push_back(line);
      else if (line.empty()) body = true;
    }
    return lines;
  }
  // Compares whole lines, so the leading spaces of the expected text count.
  bool ReportHas(const std::string& line) const {
    const auto& r = st.report.Lines();
    return std::find(r.begin(), r.end(), line) != r.end();
  }

  fs::path dir;
  ScriptedPlatform platform;
  // Takes a reference to the platform and so must be declared after it: members are built in this
  // order and destroyed in reverse.
  State st{platform};
  int kind = 0;
  // Starts at a value no test expects, so that a 0 found after reading a one-mode network was put
  // there by the read.
  std::int32_t firstMode = -1;
};

TEST_F(NetReadTest, EverySectionKind) {
  const std::string path = (kData / "sections.net").string();
  ASSERT_TRUE(Read(path)) << ::testing::PrintToString(platform.MessageTexts());
  EXPECT_TRUE(platform.messages.empty()) << ::testing::PrintToString(platform.MessageTexts());
  EXPECT_EQ(kind, kNativeNetwork);
  EXPECT_EQ(firstMode, 0);
  ASSERT_EQ(st.Networks.size(), 1u);
  const net1& net = *st.CurrentNetwork;
  EXPECT_EQ(net.vsebina, "1. " + path + " (6)");
  EXPECT_EQ(net.dimen, 6);
  EXPECT_EQ(net.dimen2, 0);
  // The counter holds the number the next network will get: this one was titled "1.", so it now
  // stands at 2.
  EXPECT_EQ(st.NetworkCounter, 2);

  // Vertices: labels, coordinates, descriptions with inheritance.
  const std::vector<std::string> labels = {"a", "b", "c", "New York", "v5", "6"};
  const std::vector<std::string> descriptions = {" box ic Red", " box ic Red", " 3",
                                                 " ellipse",    "",            " ellipse"};
  // Vertices count from 1 while the two expected lists count from 0, hence the v - 1.
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(net.vd[v].id, labels[v - 1]) << v;
    EXPECT_EQ(net.VertexDescription(v), descriptions[v - 1]) << v;
  }
  EXPECT_EQ(net.vd[1].opis, net.vd[2].opis);  // equal descriptions share one cell
  EXPECT_EQ(net.vd[4].opis, net.vd[6].opis);
  EXPECT_DOUBLE_EQ(net.vd[1].x, 0.1);
  EXPECT_DOUBLE_EQ(net.vd[1].y, 0.2);
  EXPECT_DOUBLE_EQ(net.vd[1].z, 0.5);
  EXPECT_DOUBLE_EQ(net.vd[3].z, 0.5);
  EXPECT_DOUBLE_EQ(net.vd[4].z, 0.7);
  EXPECT_EQ(net.ExtraCoordinates(4), (std::vector<double>{0.8, 0.9}));
  EXPECT_TRUE(net.ExtraCoordinates(1).empty());

  // In this notation ">" is an arc and "-" an edge, followed by the value with two decimals, the
  // relation after "r" and, if there is one, the description in quotes with its leading space.
  EXPECT_EQ(LineList(net), (std::vector<std::string>{
                               "1>2 3.00 r2", "4>5 1.00 r3 ' [3-5]'", "1>2 1.00 r2",
                               "2>4 -1.00 r2", "1-6 2.50 r1 ' c Blue'", "5>1 1.00 r1",
                               "5>2 1.00 r1", "1-2 1.00 r4", "1-3 1.00 r4", "1-4 1.00 r4"}));
  // Relations 1 and 3 have lines in the list above but no entry here. The test of block ends shows
  // that a numbered header without a name does get one, with an empty name.
  EXPECT_EQ(net.mulnet, "*4* \"Spouse\" *2* \"Father\" ");

  // Report: the bracket, the comment of the preamble, the count of lines.
  const auto& r = st.report.Lines();
  // Stops the test before the fixed index and back() below are used on a report that is too short.
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(r[2], "Reading Network   ---    " + path);
  EXPECT_TRUE(ReportHas("   A small network with every kind of section"));
  // The count is padded on the left to a common width, so 18 here, 1 and 1000000 in other tests
  // stand after different numbers of spaces.
  EXPECT_TRUE(ReportHas("             18 lines read."));
  // A search allowed to match only at position 0 tests how the line starts; the time after it can
  // vary from run to run.
  EXPECT_EQ(r.back().rfind(" Time spent:  ", 0), 0u);
  EXPECT_FALSE(platform.busy);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Msg Reading Network   ---    " + path,
                                                  "N 1 RDN \"" + path + "\" (6)"}));
}

TEST_F(NetReadTest, MatrixAndTwoMode) {
  ASSERT_TRUE(Read((kData / "matrix.mat").string()));
  EXPECT_EQ(LineList(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2 1.00 r1 ' '", "2>3 2.50 r1 ' '", "3>1 1.00 r1 ' '"}));

  const std::string path = (kData / "twomode.net").string();
  ASSERT_TRUE(Read(path));
  // The first mode has 3 of the 5 vertices, so vertices 1 to 3 belong to it and 4 and 5 to the
  // second. A one-mode network gives 0 here, as in the test above.
  EXPECT_EQ(firstMode, 3);
  const net1& net = *st.CurrentNetwork;
  EXPECT_EQ(net.vsebina, "2. " + path + " [2-Mode] (5)");
  EXPECT_EQ(net.dimen2, 3);
  EXPECT_EQ(net.vd[4].id, "q1");
  EXPECT_EQ(LineList(net), (std::vector<std::string>{"1-5 1.00 r2 ' w1'", "2-4 1.00 r2 ' w1'",
                                                     "3-5 1.00 r2 ' w1'", "1-2 1.00 r1"}));
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"There are lines within a mode of 2-mode network."}));
  // The log line carries the path and the size but not the "[2-Mode]" that the title adds.
  EXPECT_EQ(LogLines().back(), "N 2 RDN \"" + path + "\" (5)");

  // A title that already says "[2-Mode]" does not say it twice.
  const std::string named = Write("x [2-Mode].net", "*Vertices 3 1\n");
  ASSERT_TRUE(Read(named));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. " + named + " (3)");
}

TEST_F(NetReadTest, Utf8AndEightBitText) {
  // UTF-8 files are taken as they stand; 8-bit files are Windows-1252 whose
  // labels, relation names and line descriptions carry entities. Vertex
  // descriptions are never decoded.
  ASSERT_TRUE(Read((kData / "utf8_bom.net").string()));
  const net1& u = *st.CurrentNetwork;
  // In the UTF-8 file the entity stays as typed; the same label from the 8-bit file below comes
  // out with a plain "&".
  EXPECT_EQ(u.vd[1].id, "Zo\xC3\xAB &#38; co");
  EXPECT_EQ(u.vd[2].id, "&#233;t\xC3\xA9");
  EXPECT_EQ(u.VertexDescription(2), " box &#38;");
  EXPECT_EQ(u.mulnet, "*1* \"R\xC3\xA9l\" ");
  EXPECT_EQ(LineList(u), (std::vector<std::string>{"1>2 1.00 r1 ' l\xC3\xA0'"}));

  ASSERT_TRUE(Read((kData / "cp1252.net").string()));
  const net1& c = *st.CurrentNetwork;
  EXPECT_EQ(c.vd[1].id, "Zo\xC3\xAB & co");
  EXPECT_EQ(c.vd[2].id, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(c.VertexDescription(2), " box &#38;");
  EXPECT_EQ(c.mulnet, "*1* \"R\xC3\xA9l\" ");
  EXPECT_EQ(LineList(c), (std::vector<std::string>{"1>2 1.00 r1 ' l\xC3\xA0 'x''"}));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(NetReadTest, FileNamesAndTheLogLine) {
  // The cases fix when ".net" is added: an ending of one to three characters after the last dot
  // stays, as in "a.b" and "x.net"; a longer one, as in "ab.cdef", does not count as an ending. A
  // dot in a folder name, as in "d.v2/file", does not count either.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"abc", "abc.net"},   {"a.b", "a.b"},         {"x.ne", "x.ne"},
      {"x.net", "x.net"},   {"x.mat", "x.mat"},     {"d.v2/file", "d.v2/file.net"},
      {"ab.cdef", "ab.cdef.net"}, {"", ".net"}};
  for (const auto& [given, opened] : names) EXPECT_EQ(NetworkFileName(given), opened) << given;

  // The name without ".net" is read from "abc.net"; the title and the log say "abc".
  Write("abc.net", "*Vertices 3\n");
  const std::string abc = (dir / "abc").string();
  ASSERT_TRUE(Read(abc));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "1. " + abc + " (3)");
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(st.CurrentNetwork->vd[v].id, "v" + std::to_string(v));
  EXPECT_EQ(st.CurrentNetwork->l, NilLine);
  EXPECT_EQ(LogLines().back(), "N 1 RDN \"" + abc + "\" (3)");
  EXPECT_TRUE(ReportHas("              1 lines read."));

  st.RecordingMacro = true;
  ASSERT_TRUE(Read(abc));
  // While a macro is being recorded the log line has "?" in place of the path; the network number
  // and size are still written.
  EXPECT_EQ(LogLines().back(), "N 2 RDN \"?\" (3)");
  st.RecordingMacro = false;

  // While a macro is played the title goes to the report without a bracket.
  st.PlayingMacroFile = true;
  // Counted before the read, so that equality afterwards shows the busy state was not even
  // switched on and off again, which the final state alone would not tell.
  const int busyChanges = platform.busyChanges;
  const std::size_t logLines = LogLines().size();
  ASSERT_TRUE(Read(abc));
  EXPECT_EQ(platform.busyChanges, busyChanges);
  // The title is directly followed by the count as the last line. A read outside a macro ends with
  // a "Time spent" line instead.
  EXPECT_EQ(st.report.Lines().end()[-2], "Reading Network   ---    " + abc);
  EXPECT_EQ(st.report.Last(), "              1 lines read.");
  EXPECT_EQ(LogLines().size(), logLines + 1);  // the RDN line only
}

TEST_F(NetReadTest, ReadOptions) {
  const std::string text =
      "*Vertices 4\n1 \"a\" 0.1 0.2 box\n2 \"b\" 0.3 0.4 box\n3 \"c\"\n4 \"d\" 0.5 0.5 other\n"
      "*Arcs\n1 2\n1 3 1.5\n1 4 2.5 x\n2 3 -3 x\n";
  // Threshold 2: a line without a value always counts.
  st.options.LineReadThreshold = 2;
  ASSERT_TRUE(ReadText(text));
  const net1& a = *st.CurrentNetwork;
  // Without a value, 1 2 is kept and gets 1. The value 1.5 is below 2, so 1 3 is dropped; 2.5
  // passes; -3 passes because its size without the sign is compared. The list keeps the order of
  // the file.
  EXPECT_EQ(LineList(a),
            (std::vector<std::string>{"1>2 1.00 r1", "1>4 2.50 r1 ' x'", "2>3 -3.00 r1 ' x'"}));
  // Equal line descriptions share one node; equal vertex descriptions one cell.
  ForEachLine(a, [&](linesp x) {
    // Zero marks a line without a description and is left out. The two lines described as " x"
    // must refer to the same node.
    if (a.LineOpis(x) != 0) {
      EXPECT_EQ(a.LineOpis(x), a.LineOpis(a.l));
    }
  });
  // Vertex 3 has no description of its own and takes " box" from the vertex line before it, so
  // vertices 1, 2 and 3 all refer to one cell, while "other" has its own.
  EXPECT_EQ(a.vd[1].opis, a.vd[3].opis);
  EXPECT_EQ(a.vd[2].opis, a.vd[3].opis);
  EXPECT_NE(a.vd[4].opis, a.vd[1].opis);

  st.options.LineReadThreshold = 0;
  st.options.EqualLineLabelsCheck = false;
  st.options.EqualVertexLabelsCheck = false;
  ASSERT_TRUE(ReadText(text));
  const net1& b = *st.CurrentNetwork;
  std::vector<kazlinelab> nodes;
  ForEachLine(b, [&](linesp x) {
    if (b.LineOpis(x) != 0) nodes.push_back(b.LineOpis(x));
    EXPECT_EQ(b.L(x).k, 1);
  });
  // With the threshold back at 0 all four lines are read, and two of them have a description. The
  // texts are equal, but with the check off each has its own node.
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_NE(nodes[0], nodes[1]);
  EXPECT_NE(b.vd[1].opis, b.vd[2].opis);
  // Taking over the description of the previous vertex line does not depend on the check for equal
  // descriptions.
  EXPECT_EQ(b.VertexDescription(3), " box");

  // Vertex lines are passed over when labels are not read.
  st.options.ReadSaveVertexLabels = false;
  // Passing over the vertex lines must not disturb what follows: the four arcs are still read, and
  // the vertices get the default names "v1" to "v4", zero coordinates and empty descriptions.
  ASSERT_TRUE(ReadText(text));
  const net1& c = *st.CurrentNetwork;
  for (int v = 1; v <= 4; ++v) {
    EXPECT_EQ(c.vd[v].id, "v" + std::to_string(v));
    EXPECT_EQ(c.vd[v].x, 0);
    EXPECT_EQ(c.VertexDescription(v), "");
  }
  EXPECT_EQ(LineList(c).size(), 4u);

  // Without vertex data there are no line descriptions either.
  st.options.ReadSaveVertexLabels = true;
  st.VertexDataKept = false;
  ASSERT_TRUE(ReadText(text));
  EXPECT_FALSE(st.CurrentNetwork->HasVertexData());
  EXPECT_EQ(LineList(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2 1.00 r1", "1>3 1.50 r1", "1>4 2.50 r1",
                                      "2>3 -3.00 r1"}));
}

TEST_F(NetReadTest, TheNetworkEndsAtTheFirstBlockEnd) {
  ASSERT_TRUE(ReadText("*Vertices 3\n*Arcs\n1 2\n\n*Arcs\n2 3\n"));
  EXPECT_EQ(LineList(*st.CurrentNetwork), (std::vector<std::string>{"1>2 1.00 r1"}));
  ASSERT_TRUE(
      ReadText("*Vertices 3\r\n*Edges :3\r\n% ignored\r\n*Unknown\r\n1 2\r\n*Network b\r\n2 3"));
  // Neither the comment nor the unknown header ends the "*Edges :3" section, so 1 2 is still an
  // edge of relation 3. "*Network b" does end the network, and 2 3 after it is left out.
  EXPECT_EQ(LineList(*st.CurrentNetwork), (std::vector<std::string>{"1-2 1.00 r3"}));
  EXPECT_EQ(st.CurrentNetwork->mulnet, "*3* \"\" ");
  EXPECT_EQ(st.CurrentLine, "*Network b");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(NetReadTest, OpenFileMode) {
  TextReader in;
  ASSERT_TRUE(in.Open((kData / "project_like.net").string()));
  // With an open reader the caller has already read the "*Network" line into CurrentLine; the read
  // goes on from the line after it.
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));
  ASSERT_EQ(st.CurrentLine, "*Network first");
  const std::size_t logLines = LogLines().size();
  ASSERT_TRUE(ReadNetworkFile(st, in, "first", kind, firstMode));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "1. first (2)");
  EXPECT_EQ(LineList(*st.CurrentNetwork), (std::vector<std::string>{"1-2 1.00 r1"}));
  // The line after the network is current and the reader goes on after it.
  EXPECT_EQ(st.CurrentLine, "*Partition part");
  EXPECT_TRUE(in.IsOpen());
  // Reading one more line shows that exactly one line past the network was consumed: the one now
  // in CurrentLine.
  std::string next;
  ASSERT_TRUE(in.ReadLine(next));
  EXPECT_EQ(next, "*Vertices 2");
  // The bracket's "Msg" line only: no RDN line.
  ASSERT_EQ(LogLines().size(), logLines + 1);
  EXPECT_EQ(LogLines().back().rfind("Msg ", 0), 0u);

  // A network that runs to the end of the file leaves no line current.
  ASSERT_TRUE(in.Open(Write("end.net", "*Network e\n*Vertices 2\n*Arcs\n1 2")));
  ASSERT_TRUE(in.ReadLine(st.CurrentLine));
  ASSERT_TRUE(ReadNetworkFile(st, in, "e", kind, firstMode));
  EXPECT_EQ(st.CurrentLine, "");

  // From memory: the same reader on bytes.
  ASSERT_TRUE(ReadNetworkFromMemory(st, "\xEF\xBB\xBF*Vertices 2\r\n1 \"\xC3\xA9\"\r\n", "mem",
                                    kind, firstMode));
  EXPECT_EQ(st.CurrentNetwork->vsebina, "3. mem (2)");
  EXPECT_EQ(st.CurrentNetwork->vd[1].id, "\xC3\xA9");
}

TEST_F(NetReadTest, LinesThatAreNotNumbersWarnOnceAndReadOn) {
  ASSERT_TRUE(ReadText("*Vertices 3\n*Arcs\n1 2 1,5\n2 3 x y\n1 3 2\n"));
  // Both "1,5" and "x" stand where the value belongs and are read as 1. What follows the bad value
  // is still taken as the description, hence ' y' on the second line.
  EXPECT_EQ(LineList(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2 1.00 r1", "2>3 1.00 r1 ' y'", "1>3 2.00 r1"}));
  // Two lines have a bad value but only the first raises a message; the report gives the total of
  // 2.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            "Line value is not a number (1,5)!\nLine 3: 1 2 1,5\nSuch values are read as 1.");
  EXPECT_TRUE(ReportHas(" 2 line values were not numbers and were read as 1."));

  platform.messages.clear();
  ASSERT_TRUE(ReadText("*Vertices 2\n1 \"a\" 0.1x 0.2 box\n2 \"b\" 0.3 0.4 0.5.5 c\n"));
  const net1& net = *st.CurrentNetwork;
  // A coordinate that is not a number ends the coordinates, and the text from there on becomes the
  // description. For vertex 1 that happens at once, so its x is 0 and "0.2" is not used as y; for
  // vertex 2 the first two numbers are kept.
  EXPECT_EQ(net.vd[1].x, 0);
  EXPECT_EQ(net.VertexDescription(1), " 0.1x 0.2 box");
  EXPECT_DOUBLE_EQ(net.vd[2].y, 0.4);
  EXPECT_DOUBLE_EQ(net.vd[2].z, 0.5);
  EXPECT_EQ(net.VertexDescription(2), " 0.5.5 c");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text.rfind("Coordinate is not a number (0.1x)!\nLine 2: ", 0), 0u);
  EXPECT_TRUE(ReportHas(" 2 vertex lines had a coordinate that was not a number."));
}

TEST_F(NetReadTest, ProgressLinesAndLongLines) {
  // Every millionth line reports progress.
  std::string text = "*Vertices 2\n";
  // With the "*Vertices" line these make exactly 1,000,000 lines, the smallest file that reaches
  // the progress line; comment lines count too.
  for (int k = 0; k < 999999; ++k) text += "%\n";
  ASSERT_TRUE(ReadText(text));
  EXPECT_TRUE(ReportHas("        1000000 lines read ...  Time spent: 0:00:00"));
  EXPECT_TRUE(ReportHas("        1000000 lines read."));

  // A line of 100 MB is read; a message quotes only its beginning.
  platform.messages.clear();
  std::string big = "*Vertices 2\n*Arcs\n1 2 ";
  // The x's stand where the value belongs, so this huge text is a value that is not a number and
  // has to be quoted in the warning.
  big.append(std::size_t{100} << 20, 'x');
  ASSERT_TRUE(ReadText(big));
  big.clear();
  ASSERT_EQ(platform.messages.size(), 1u);
  // The limit covers the whole message, with the quoted value and the quoted line both cut short.
  EXPECT_LT(platform.messages[0].text.size(), 600u);
  EXPECT_NE(platform.messages[0].text.find("xxx ..."), std::string::npos);
}

// Every failure: the messages shown, and the State as it was before.
TEST_F(NetReadTest, FailuresLeaveTheStateAsItWas) {
  // With a network present, a failing read has something it could disturb: the list, the current
  // network and the counter are compared after each case.
  ASSERT_TRUE(ReadText("*Vertices 2\n*Arcs\n1 2\n"));  // an object already loaded
  net1* const before = st.CurrentNetwork;
  const std::int32_t counter = st.NetworkCounter;
  // One linesp and one datav for each vertex and for the unused slot 0, in whole megabytes plus
  // one. If the two sizes added up to 64 bytes, 128000000064 / 1048576 would give 122070, and the
  // result would be 122071. The 64-bit type keeps the product from overflowing.
  const std::uint64_t needMB =
      std::uint64_t{2000000001} * (sizeof(linesp) + sizeof(datav)) / (1u << 20) + 1;

  const std::string in = (dir / "in.net").string();
  // A directory whose name ends in ".net" is what the "<folder>" case meets once the ending has
  // been added to "folder".
  fs::create_directory(dir / "folder.net");
  struct Case {
    std::string text;  // "<missing>": no file; "<folder>": a directory
    std::vector<std::string> messages;
  };
  // The messages must match in number and order. With 5 vertices, "7a" gives two complaints, since
  // it is not a number and its leading 7 is out of range; "3a" gives only the first, because 3 is
  // in range; "x" counts as 0 and gives both. The case with zero bytes passes its length, as the
  // string would otherwise end at the first of them.
  const std::vector<Case> cases = {
      {"*Vertices 5\n6 \"x\"\n",
       {"Vertex number too large or too small (6)!", "Error in line: 6 \"x\""}},
      {"*Vertices 5\n7a \"x\"\n",
       {"Error in vertices definition!", "Vertex number too large or too small (7)!",
        "Error in line: 7a \"x\""}},
      {"*Vertices 5\nx\n",
       {"Error in vertices definition!", "Vertex number too large or too small (0)!",
        "Error in line: x"}},
      {"*Vertices 5\n3a \"x\"\n", {"Error in vertices definition!", "Error in line: 3a \"x\""}},
      {"*Vertices 5\n*Arcs\n1\t2\n",
       {"Error in arcs/edges definition!", "Error in line: 1\t2"}},
      {"*Vertices 5\n*Arcs\n1 2\n1 0\n",
       {"Error: Dimension does not match!", "Error in line: 1 0"}},
      {"*Vertices 5\n*Edges\n1 99999999999\n",
       {"Error: Dimension does not match!", "Error in line: 1 99999999999"}},
      {"*Vertices 5\n*Arcslist\n1 2 x\n",
       {"Error in arcs/edges definition!", "Error in line: 1 2 x"}},
      {"*Vertices 5\n*Arcs\nq: 1 2\n",
       {"Error in arcs/edges definition!", "Error in line: q: 1 2"}},
      {"*Vertices 5\n*Arcs :99999 \"R\"\n",
       {"Relation number too large (99999)! Relations are numbered up to 65535.",
        "Error in line: *Arcs :99999 \"R\""}},
      {"*Vertices 2\n*Matrix\n0 x\n1 0\n",
       {"Error in matrix definition!", "Error in line: 0 x"}},
      {"*Vertices 3\n*Matrix\n0 1\n\n", {"Error in matrix definition!", "Error in line: "}},
      {"*Vertices 3\n*Matrix\n0 1 0\n0 0\n",
       {"Error in matrix definition!", "The file ends inside the matrix, in row 2 of 3."}},
      {"*Vertices 2000000000\n",
       {"The network does not fit in memory: 2000000000 vertices need about " +
        std::to_string(needMB) + " MB, 4096 MB are available."}},
      {"*Vertices\n",
       {"Number of vertices missing or not a whole number!", "Error in line: *Vertices"}},
      {"*Vertices 0\n",
       {"Number of vertices too large or too small (0)!", "Error in line: *Vertices 0"}},
      {"*Vertices 99999999999\n",
       {"Number of vertices too large or too small (99999999999)!",
        "Error in line: *Vertices 99999999999"}},
      {"*Vertices 5 9\n",
       {"Number of vertices in the first mode not valid (9)!", "Error in line: *Vertices 5 9"}},
      {"", {"File " + in + " is empty!"}},
      {"% only a comment\n*Network x.net\n\n",
       {"Line \"*Vertices <n>\" missing in file " + in + "!"}},
      {"hello\nworld\n", {"I do not understand that format!"}},
      {"dl n=3\n1 2\n", {"I do not understand that format!"}},
      {"% made from\nmolecule.mol\n*Vertices 3\n", {"I do not understand that format!"}},
      {std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe\n\x00\x00*\x01", 16),
       {"I do not understand that format!"}},
      {"<missing>", {"Cannot open file " + (dir / "missing.net").string()}},
      {"<folder>", {"Cannot open file " + (dir / "folder.net").string()}},
  };
  for (const Case& c : cases) {
    // Drops the messages of the case before, so that the comparison below is about this case
    // alone.
    platform.messages.clear();
    std::string path = in;
    // Both special paths are given without an ending, while the expected messages name them with
    // ".net", the name that is really opened.
    if (c.text == "<missing>") path = (dir / "missing").string();
    else if (c.text == "<folder>") path = (dir / "folder").string();
    else Write("in.net", c.text);
    EXPECT_FALSE(Read(path)) << c.text;
    EXPECT_EQ(platform.MessageTexts(), c.messages) << c.text;
    EXPECT_EQ(st.Networks.size(), 1u) << c.text;
    EXPECT_EQ(st.CurrentNetwork, before) << c.text;
    EXPECT_EQ(st.NetworkCounter, counter) << c.text;
    // A failing read must also leave the busy state, whichever step it fails at.
    EXPECT_FALSE(platform.busy) << c.text;
    EXPECT_FALSE(platform.terminated) << c.text;
  }
  // No RDN line for any of them.
  const std::vector<std::string> log = LogLines();
  // The one RDN line is that of the network loaded at the start of the test.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find(" RDN ") != std::string::npos; }),
            1);

  // A read after the failures numbers its network as if they had not happened.
  ASSERT_TRUE(ReadText("*Vertices 2\n"));
  // The counter saved before the failures is the number this network gets, so no failed read has
  // used one up.
  EXPECT_EQ(st.CurrentNetwork->oznaka_tabele, counter);
}

}  // namespace
}  // namespace vexal
