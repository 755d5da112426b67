// SPSS syntax and tab-delimited files: their text, and PSPP, R and Python
// reading them back.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/intlists.h"
#include "files/files_fixture.h"
#include "files/spss.h"
#include "files/tabexport.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::Have;
using test::Shell;

std::vector<std::string> Lines(const std::string& text) { return test::TextLines(text); }

// The blank-separated words of a text.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

class Exchange : public test::FilesTest {
 protected:
  Exchange() { st.Net_Dir = dir.string(); }
  std::string Syntax() const { return test::ReadFile(dir / "VexalSPSS.sps"); }
  // The lines of the syntax after the header (its first seven lines).
  std::vector<std::string> Body() const {
    std::vector<std::string> l = Lines(Syntax());
    return {l.begin() + 7, l.end()};
  }
  clu1* Partition(std::vector<std::int32_t> values) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), true);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = std::to_string(c->oznaka_tabele) + ". part \"q\" (" + std::to_string(values.size()) + ")";
    return c;
  }
  // PSPP runs the syntax written last followed by `commands`; the text of
  // the file "out.txt" that they write.
  std::string Pspp(const std::string& commands) {
    test::WriteFile(dir / "run.sps", Syntax() + commands);
    fs::remove(dir / "out.txt");
    const int status = std::system(("cd '" + dir.string() + "' && pspp run.sps >pspp.log 2>&1").c_str());
    const std::string log = test::ReadFile(dir / "pspp.log");
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    return test::ReadFile(dir / "out.txt");
  }
  // A network whose vertices have the labels.
  net1& Labelled(const std::vector<std::string>& labels) {
    net1& g = *st.NewEmptyNetwork(static_cast<int>(labels.size()), 0);
    for (std::size_t v = 1; v <= labels.size(); ++v) g.vd[v].id = labels[v - 1];
    return g;
  }
  // What R prints of the tab-delimited files "cv.txt" and "net.txt", read by
  // read.delim as `d` and as `n` (rows named by the labels).
  std::string ReadByR(const std::string& ofObjects, const std::string& ofNetwork) {
    return Shell("Rscript -e 'd <- read.delim(\"" + Path("cv.txt") + "\", check.names=FALSE, encoding=\"UTF-8\"); "
                 "cat(" + ofObjects + ", \"\\n\"); "
                 "n <- read.delim(\"" + Path("net.txt") + "\", check.names=FALSE, row.names=1); "
                 "cat(" + ofNetwork + ", \"\\n\")' 2>&1");
  }
  // The readers of the tab-delimited files that are installed.
  struct TabReaders {
    bool r = Have("Rscript -e 'invisible(0)'");
    bool py = Have("/usr/bin/python3 -c 'import csv'");
  };
  vec* Vector(std::vector<double> values) {
    vec* v = NewVector(st, static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = std::to_string(v->oznaka_tabele) + ". vec (" + std::to_string(values.size()) + ")";
    return v;
  }
};

// ---- SPSS ----

TEST_F(Exchange, SpssOneModeNetworkFormatsByItsValues) {
  net1& g = *st.NewEmptyNetwork(3, 0);
  g.vd[2].id = "say \"hi\"";
  AddLine(g, 1, 2, 1, 1, 2, false, {}, 0);
  AddLine(g, 2, 3, 1, 1, 3, true, {}, 0);
  ASSERT_TRUE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  const std::vector<std::string> body = Body();
  const std::vector<std::string> want = {
      "MATRIX DATA VARIABLES=", " v1", " v2", " v3", " /FORMAT=FULL /CONTENTS=MAT.", "BEGIN DATA",
      "0", "2", "0", "0", "0", "3", "0", "3", "0", "END DATA.", "FORMATS", " v1", " v2", " v3",
      " (F20.0).", "VARIABLE LABELS", " v1 \"v1\"", " v2 \"say \"\"hi\"\"\"", " v3 \"v3\"", "."};
  EXPECT_EQ(body, want);
  const std::string syntax = Path("VexalSPSS.sps");
  EXPECT_EQ(p.executed, std::vector<std::string>{"spss " + syntax});
  EXPECT_NE(Log().find("N 1 WRITESPSSNET 1 spss\r\n"), std::string::npos);
  EXPECT_TRUE(ReportHas(" SPSS syntax file " + syntax + " generated."));

  AddLine(g, 3, 1, 1, 1, 0.5, false, {}, 0);
  ASSERT_TRUE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_EQ(Body()[12], "0.5000000");  // row 3, column 1
  EXPECT_EQ(Body()[7], "2");
  EXPECT_NE(Syntax().find(" (F20.2)."), std::string::npos);
}

TEST_F(Exchange, SpssTwoModeNetworkIsOneCasePerRow) {
  net1& g = *st.NewEmptyNetwork(7, 3);
  AddLine(g, 1, 5, 1, 1, 2, true, {}, 0);
  AddLine(g, 3, 7, 1, 1, 4, true, {}, 0);
  g.vd[4].id = "first col";
  ASSERT_TRUE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  const std::vector<std::string> body = Body();
  EXPECT_EQ(body[0], "DATA LIST RECORDS=6 / caselab (A25) / caseID (F8.0)");
  EXPECT_EQ(body[1], " /col1 (F30.0)");
  EXPECT_EQ(body[8], " caseID \"Vertex number\"");
  EXPECT_EQ(body[9], " col1 \"first col\"");
  const std::vector<std::string> data(body.begin() + 14, body.end());
  EXPECT_EQ(data, (std::vector<std::string>{"BEGIN DATA", "v1", "1", "0", "2", "0", "0", "v2", "2",
                                            "0", "0", "0", "0", "v3", "3", "0", "0", "0", "4",
                                            "END DATA."}));

  // One value with decimals: the columns get two, and every value of the
  // cases carries the decimal separator, so that the fixed format does not
  // read the digits of 2 as .02.
  AddLine(g, 2, 6, 1, 1, 1.5, true, {}, 0);
  ASSERT_TRUE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  const std::vector<std::string> decimals = Body();
  EXPECT_EQ(decimals[1], " /col1 (F30.2)");
  EXPECT_EQ(std::vector<std::string>(decimals.begin() + 14, decimals.end()),
            (std::vector<std::string>{"BEGIN DATA", "v1", "1", "0.", "2.", "0.", "0.", "v2", "2",
                                      "0.", "0.", "1.5000000", "0.", "v3", "3", "0.", "0.", "0.",
                                      "4.", "END DATA."}));
}

TEST_F(Exchange, SpssPartitionsAndVectorsByModes) {
  st.NewEmptyNetwork(12, 0);
  clu1* c = Partition({1, 2, 3, 4, 5, 6, 7, 8, 9, 999999998});
  vec* v = Vector({3, 2.25, 0, 0, 0, 0, 0, 0, 0, -1});
  ASSERT_TRUE(SendObjectsToSpss(st, nullptr, c, v, "spss", SpssSendAll));
  std::vector<std::string> body = Body();
  EXPECT_EQ(body[0], "DATA LIST RECORDS=4 / vertxlab (A25) / vertexID (F8.0)");
  EXPECT_EQ(body[1], " /C1 (F11.0)");
  EXPECT_EQ(body[2], " /V1 (F30.4)");
  EXPECT_EQ(body[7], " C1 \"1. part \"\"q\"\" (10)\"");
  // The network has 12 vertices, the objects 10: "Vertex<i>" as labels.
  EXPECT_EQ(std::vector<std::string>(body.begin() + 10, body.begin() + 18),
            (std::vector<std::string>{"BEGIN DATA", "Vertex1", "1", "1", "3.", "Vertex2", "2", "2"}));
  EXPECT_EQ(body[18], "2.2500000");
  EXPECT_NE(Log().find("V 1 WRITESPSSVECPAR spss\r\n"), std::string::npos);

  // By cluster: only the objects whose numbers are members; none gives no case.
  CreateCompleteCluster(st, 0);
  AddVertexToCurrentCluster(st, 5);
  ASSERT_TRUE(SendObjectsToSpss(st, nullptr, c, nullptr, "spss", SpssSendByCluster));
  body = Body();
  EXPECT_EQ(body[0], "DATA LIST RECORDS=2 / vertxlab (A25) / vertexID (F8.0)");
  EXPECT_EQ(body[6], "BEGIN DATA");
  EXPECT_EQ(body[7], "END DATA.");

  // Other dimensions: refused before anything is written.
  fs::remove(dir / "VexalSPSS.sps");
  Vector({1, 2});
  p.messages.clear();
  EXPECT_FALSE(SendObjectsToSpss(st, nullptr, c, v, "spss", SpssSendAll));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{
                                  "All exported partitions and vectors must be of the same dimension!"});
  EXPECT_FALSE(fs::exists(dir / "VexalSPSS.sps"));
  EXPECT_FALSE(p.busy);
}

TEST_F(Exchange, SpssThatCannotStartLeavesTheFileForManualUse) {
  net1& g = *st.NewEmptyNetwork(2, 0);
  const std::string before = Log();
  p.shellExecuteResult = false;
  EXPECT_FALSE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_FALSE(SendObjectsToSpss(st, &g, nullptr, nullptr, "", SpssSendCurrent));
  const std::string message = "Cannot run program RUNSYNTX/SPSS. Locate the program first.\nOr, you can run " +
                              Path("VexalSPSS.sps") + " in SPSS manually.";
  EXPECT_EQ(p.MessageTexts(), (std::vector<std::string>{message, message}));
  EXPECT_TRUE(fs::exists(dir / "VexalSPSS.sps"));
  // Logged all the same, so that a replay makes the file too.
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()),
            (std::vector<std::string>{"N 1 WRITESPSSNET 1 spss", "N 1 WRITESPSSNET 1"}));
  EXPECT_FALSE(p.busy);
}

TEST_F(Exchange, PsppReadsTheSyntax) {
  if (!Have("pspp --version")) GTEST_SKIP() << "PSPP is not installed";
  net1& g = *st.NewEmptyNetwork(3, 0);
  g.vd[1].id = "a \"quoted\" one";
  AddLine(g, 1, 2, 1, 1, 2, false, {}, 0);
  AddLine(g, 2, 3, 1, 1, 1.5, true, {}, 0);
  clu1* c = Partition({1, 999999998, -2});
  vec* v = Vector({3, 2.25, -0.5});
  // Each file through PSPP: what LIST shows, as CSV.
  auto list = [&](const net1* network, const clu1* partition, const vec* vector) {
    EXPECT_TRUE(SendObjectsToSpss(st, network, partition, vector, "spss", SpssSendAll));
    std::string syntax = Syntax();
    syntax += "LIST.\r\n";
    test::WriteFile(dir / "run.sps", syntax);
    const std::string out = Path("out.csv");
    fs::remove(out);
    const int status = std::system(("cd " + dir.string() + " && pspp -O format=csv -o " + out +
                                    " run.sps >" + Path("pspp.log") + " 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0) << test::ReadFile(dir / "pspp.log");
    return test::ReadFile(out);
  };
  const std::string matrix = list(&g, nullptr, nullptr);
  EXPECT_NE(matrix.find("ROWTYPE_,VARNAME_,v1,v2,v3"), std::string::npos) << matrix;
  EXPECT_NE(matrix.find("MAT,v1,.00,2.00,.00"), std::string::npos) << matrix;
  EXPECT_NE(matrix.find("MAT,v3,.00,1.50,.00"), std::string::npos) << matrix;
  EXPECT_EQ(matrix.find("rror"), std::string::npos) << matrix;

  const std::string objects = list(nullptr, c, v);
  EXPECT_NE(objects.find("vertxlab,vertexID,C1,V1"), std::string::npos) << objects;
  EXPECT_NE(objects.find("\"a \"\"quoted\"\" one\",1,1,3.0000"), std::string::npos) << objects;
  EXPECT_NE(objects.find("v2,2,999999998,2.2500"), std::string::npos) << objects;
  EXPECT_NE(objects.find("v3,3,-2,-.5000"), std::string::npos) << objects;

  net1& two = *st.NewEmptyNetwork(4, 2);
  two.vd[3].id = "x \"y\"";
  AddLine(two, 1, 3, 1, 1, 2, true, {}, 0);
  AddLine(two, 2, 4, 1, 1, 5, true, {}, 0);
  const std::string cases = list(&two, nullptr, nullptr);
  EXPECT_NE(cases.find("caselab,caseID,col1,col2"), std::string::npos) << cases;
  EXPECT_NE(cases.find("v1,1,2,0"), std::string::npos) << cases;
  EXPECT_NE(cases.find("v2,2,0,5"), std::string::npos) << cases;

  // Values with decimals in some cells: the whole ones read back whole.
  net1& decimals = *st.NewEmptyNetwork(7, 3);
  AddLine(decimals, 1, 4, 1, 1, 2, true, {}, 0);
  AddLine(decimals, 1, 5, 1, 1, 1, true, {}, 0);
  AddLine(decimals, 2, 6, 1, 1, 1.5, true, {}, 0);
  AddLine(decimals, 3, 7, 1, 1, 1, true, {}, 0);
  const std::string values = list(&decimals, nullptr, nullptr);
  EXPECT_NE(values.find("caselab,caseID,col1,col2,col3,col4"), std::string::npos) << values;
  EXPECT_NE(values.find("v1,1,2.00,1.00,.00,.00"), std::string::npos) << values;
  EXPECT_NE(values.find("v2,2,.00,.00,1.50,.00"), std::string::npos) << values;
  EXPECT_NE(values.find("v3,3,.00,.00,.00,1.00"), std::string::npos) << values;
}

// The bytes of a double as PSPP's RBHEX16 format writes them (the machine's
// order, little-endian here).
std::string DoubleHex(double x) {
  unsigned char b[sizeof x];
  std::memcpy(b, &x, sizeof x);
  std::string out;
  char buf[4];
  for (unsigned char c : b) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    out += buf;
  }
  return out;
}

// Values wider than their columns lost digits (1e30 read back as 1.0e25),
// values with more than 7 decimals or within 0.000001 of a whole number were
// rounded, and a label with a line break moved every later value into the
// next variable and dropped a case. Every value now reads back in PSPP
// exactly (its bytes), each in its own variable and case.
TEST_F(Exchange, PsppReadsEveryValueAsItIs) {
  if (!Have("pspp --version")) GTEST_SKIP() << "PSPP is not installed";
  const std::vector<double> values = {1e30, 123456789012345678901234567890.5, 2.0000001,
                                      0.12345678901234566, -3, 999999998, DBL_MAX, DBL_MIN,
                                      -1e-300, 1.0 / 3};
  const int n = static_cast<int>(values.size());
  net1& g = *st.NewEmptyNetwork(n, 0);
  g.vd[1].id = "a\r\nb";
  g.vd[2].id = "a label longer than twenty-five characters";
  g.vd[3].id = "END DATA now";
  g.vd[4].id = " leading blank";
  std::vector<std::int32_t> classes;
  for (int i = 1; i <= n; ++i) classes.push_back(i == 5 ? -2147483647 : 10 * i);
  Partition(classes);
  Vector(values);
  ASSERT_TRUE(SendObjectsToSpss(st, nullptr, st.CurrentPartition, st.CurrentVector, "spss", SpssSendAll));
  EXPECT_NE(Syntax().find(" / vertxlab (A42) / vertexID (F8.0)"), std::string::npos) << Syntax();
  std::vector<std::string> want;
  for (int i = 1; i <= n; ++i)
    for (const std::string& w : {std::to_string(i), std::to_string(classes[static_cast<std::size_t>(i) - 1]),
                                 DoubleHex(values[static_cast<std::size_t>(i) - 1])})
      want.push_back(w);
  EXPECT_EQ(Words(Pspp("WRITE OUTFILE='out.txt' /vertexID (F3.0,1X) C1 (F11.0,1X) V1 (RBHEX16).\r\nEXECUTE.\r\n")),
            want);
  const std::string labels = Pspp("WRITE OUTFILE='out.txt' /vertxlab.\r\nEXECUTE.\r\n");
  const std::vector<std::string> lines = Lines(labels);
  ASSERT_EQ(lines.size(), values.size()) << labels;
  EXPECT_EQ(lines[0].substr(0, 12), "a&#13;&#10;b");
  EXPECT_EQ(lines[1].substr(0, 42), "a label longer than twenty-five characters");
  EXPECT_EQ(lines[2].substr(0, 12), "END DATA now");
  EXPECT_EQ(lines[3].substr(0, 15), " leading blank ");

  // A 2-mode network read as fixed columns, a 1-mode one as a free matrix.
  net1& two = *st.NewEmptyNetwork(4, 2);
  two.vd[1].id = "row\none";
  AddLine(two, 1, 3, 1, 1, 1e30, true, {}, 0);
  AddLine(two, 1, 4, 1, 1, 2.0000001, true, {}, 0);
  AddLine(two, 2, 3, 1, 1, 123456789012345678901234567890.5, true, {}, 0);
  ASSERT_TRUE(SendObjectsToSpss(st, &two, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_EQ(Words(Pspp("WRITE OUTFILE='out.txt' /caseID (F2.0,1X) col1 col2 (2(RBHEX16,1X)).\r\nEXECUTE.\r\n")),
            (std::vector<std::string>{"1", DoubleHex(1e30), DoubleHex(2.0000001), "2",
                                      DoubleHex(123456789012345678901234567890.5), DoubleHex(0)}));
  net1& one = *st.NewEmptyNetwork(2, 0);
  AddLine(one, 1, 2, 1, 1, 1e30, false, {}, 0);
  AddLine(one, 2, 1, 1, 1, 1.0000001, false, {}, 0);
  ASSERT_TRUE(SendObjectsToSpss(st, &one, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_EQ(Words(Pspp("WRITE OUTFILE='out.txt' /v1 v2 (2(RBHEX16,1X)).\r\nEXECUTE.\r\n")),
            (std::vector<std::string>{DoubleHex(0), DoubleHex(1e30), DoubleHex(1.0000001), DoubleHex(0)}));
}

// The label of each variable in PSPP's CSV of DISPLAY LABELS, by name.
std::map<std::string, std::string> VariableLabels(const std::string& csv) {
  std::map<std::string, std::string> out;
  bool variables = false;
  for (const std::string& line : test::TextLines(csv)) {
    if (line.rfind("Table: ", 0) == 0) variables = line == "Table: Variables";
    const std::size_t a = line.find(','), b = a == std::string::npos ? a : line.find(',', a + 1);
    if (!variables || b == std::string::npos || line.rfind("Name,", 0) == 0) continue;
    std::string label = line.substr(b + 1);
    if (!label.empty() && label.front() == '"') {
      label = label.substr(1, label.size() - 2);
      for (std::size_t q = label.find("\"\""); q != std::string::npos; q = label.find("\"\"", q + 1))
        label.erase(q, 1);
    }
    out.emplace(line.substr(0, a), label);
  }
  return out;
}

// Labels went out as 8-bit text with no encoding named: PSPP read the bytes
// of "Ã©" as "é" (valid UTF-8 by chance), letters outside the code page
// became "?" without a word ("k€中" arrived as "k€?"), and the partition and
// vector section did not escape "&", so a line break and the text "a&#10;b"
// arrived the same. The syntax is now UTF-8 with its mark, says so, and
// escapes alike in every section: PSPP reads each label as it is, or as its
// escape, which decodes to it, and no two labels alike.
TEST_F(Exchange, PsppReadsEveryLabelAsItIsInEverySection) {
  if (!Have("pspp --version")) GTEST_SKIP() << "PSPP is not installed";
  struct Case {
    std::string label;
    std::string arrives;
  };
  const std::vector<Case> cases = {
      {"\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9"},  // "Ã©", not "é"
      {"k\xE2\x82\xAC\xE4\xB8\xAD", "k\xE2\x82\xAC\xE4\xB8\xAD"},  // "k€中"
      {"a\nb", "a&#10;b"},
      {"a&#10;b", "a&#38;#10;b"},
      {"nul" + std::string(1, '\0') + "x", "nul&#0;x"},
      {"x & y's \"q\"", "x & y's \"q\""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
  };
  const int n = static_cast<int>(cases.size());
  std::vector<std::string> labels, arrives;
  for (const Case& c : cases) {
    labels.push_back(c.label);
    arrives.push_back(c.arrives);
    EXPECT_EQ(DecodeEntities(c.arrives), c.label);
  }
  // PSPP, in a UTF-8 locale (where its strings hold every character), runs
  // the syntax written last followed by `commands`: the CSV of its output,
  // and the lines of "out.txt", blanks at their ends left out.
  const auto pspp = [&](const std::string& commands, std::vector<std::string>* written) {
    test::WriteFile(dir / "run.sps", Syntax() + commands);
    const int status = std::system(("cd '" + dir.string() +
                                    "' && LC_ALL=C.UTF-8 pspp -O format=csv -o out.csv run.sps >pspp.log 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0) << test::ReadFile(dir / "pspp.log");
    if (written != nullptr) {
      written->clear();
      for (std::string line : Lines(test::ReadFile(dir / "out.txt")))
        written->push_back(line.erase(line.find_last_not_of(' ') + 1));
    }
    return test::ReadFile(dir / "out.csv");
  };
  const auto label = [](const std::map<std::string, std::string>& m, const std::string& name) {
    const auto it = m.find(name);
    return it == m.end() ? std::string("(none)") : it->second;
  };

  // A 1-mode network: the labels of its variables.
  net1& one = Labelled(labels);
  ASSERT_TRUE(SendObjectsToSpss(st, &one, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_EQ(Syntax().substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(Syntax().find("COMMENT   #   Text in UTF-8, line breaks &#10;   #"), std::string::npos);
  std::map<std::string, std::string> shown = VariableLabels(pspp("DISPLAY LABELS.\r\n", nullptr));
  for (int v = 1; v <= n; ++v) EXPECT_EQ(label(shown, "v" + std::to_string(v)), arrives[v - 1]) << v;

  // A 2-mode network: the labels of its cases (records) and columns.
  std::vector<std::string> both = labels;
  both.insert(both.end(), labels.begin(), labels.end());
  net1& two = Labelled(both);
  two.dimen2 = n;
  ASSERT_TRUE(SendObjectsToSpss(st, &two, nullptr, nullptr, "spss", SpssSendCurrent));
  std::vector<std::string> records;
  shown = VariableLabels(pspp("WRITE OUTFILE='out.txt' /caselab.\r\nEXECUTE.\r\nDISPLAY LABELS.\r\n", &records));
  EXPECT_EQ(records, arrives);
  for (int k = 1; k <= n; ++k) EXPECT_EQ(label(shown, "col" + std::to_string(k)), arrives[k - 1]) << k;

  // Partitions and vectors: the labels of the vertices (records) and the
  // descriptions of the objects.
  st.CurrentNetwork = &one;
  clu1* c = Partition(std::vector<std::int32_t>(cases.size(), 1));
  c->vsebina = "1. " + labels[3] + " " + labels[1] + " (7)";
  vec* w = Vector(std::vector<double>(cases.size(), 0.5));
  w->vsebina = "1. " + labels[2] + labels[4] + " (7)";
  ASSERT_TRUE(SendObjectsToSpss(st, nullptr, c, w, "spss", SpssSendAll));
  shown = VariableLabels(pspp("WRITE OUTFILE='out.txt' /vertxlab.\r\nEXECUTE.\r\nDISPLAY LABELS.\r\n", &records));
  EXPECT_EQ(records, arrives);
  EXPECT_EQ(label(shown, "C1"), "1. " + arrives[3] + " " + arrives[1] + " (7)");
  EXPECT_EQ(label(shown, "V1"), "1. " + arrives[2] + arrives[4] + " (7)");
}

// What SPSS would not read as it is refuses the export before anything is
// written or started, naming the vertex and the value.
TEST_F(Exchange, SpssRefusesValuesAndLabelsItCannotRead) {
  struct Case {
    double value;
    std::string label;
    std::string message;
  };
  const std::string none = " Nothing was sent to SPSS.";
  const std::vector<Case> cases = {
      {NAN, "a", "SPSS cannot read the value Nan of vertex 2 in vector 1 as it is." + none},
      {-INFINITY, "a", "SPSS cannot read the value -Inf of vertex 2 in vector 1 as it is." + none},
      {-DBL_MAX, "a", "SPSS cannot read the value -1.7976931348623157e+308 of vertex 2 in vector 1 as it is." + none},
      {1e-310, "a", "SPSS cannot read the value 1e-310 of vertex 2 in vector 1 as it is." + none},
      {1, "end  data .", "SPSS cannot read the label of vertex 2 as it is: \"end  data .\"." + none},
      {1, "\tTab", "SPSS cannot read the label of vertex 2 as it is: \"\tTab\"." + none},
      // Bytes that are no UTF-8 cannot be carried by the UTF-8 syntax.
      {1, "a\xFF", "SPSS cannot read the label of vertex 2 as it is: \"a\xEF\xBF\xBD\"." + none},
  };
  net1& g = *st.NewEmptyNetwork(3, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    g.vd[2].id = c.label;
    vec* v = Vector({1, c.value, 3});
    p.messages.clear();
    EXPECT_FALSE(SendObjectsToSpss(st, nullptr, nullptr, v, "spss", SpssSendCurrent));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_FALSE(fs::exists(dir / "VexalSPSS.sps"));
    DisposeVector(st, v, false, true);
  }
  // A description of a vector, and a label in a quoted string of a network.
  vec* v = Vector({1, 2, 3});
  v->vsebina = "1. x\xC3 (3)";
  p.messages.clear();
  EXPECT_FALSE(SendObjectsToSpss(st, nullptr, nullptr, v, "spss", SpssSendCurrent));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"SPSS cannot read the description of vector " +
                                                       std::to_string(v->oznaka_tabele) +
                                                       " as it is: \"1. x\xEF\xBF\xBD (3)\"." + none});
  g.vd[2].id = "b";
  g.vd[3].id = "\xC0\x80";
  p.messages.clear();
  EXPECT_FALSE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{
                                  "SPSS cannot read the label of vertex 3 as it is: \"\xEF\xBF\xBD\xEF\xBF\xBD\"." + none});
  g.vd[3].id = "c";
  // A line value of a network.
  AddLine(g, 3, 2, 1, 1, INFINITY, false, {}, 0);
  p.messages.clear();
  EXPECT_FALSE(SendObjectsToSpss(st, &g, nullptr, nullptr, "spss", SpssSendCurrent));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{
                                  "SPSS cannot read the value +Inf of the line from vertex 3 to vertex 2 as it is." + none});
  EXPECT_FALSE(fs::exists(dir / "VexalSPSS.sps"));
  EXPECT_TRUE(p.executed.empty());
  EXPECT_EQ(Log().find("WRITESPSS"), std::string::npos);
  EXPECT_FALSE(p.busy);
}

// ---- Tab-delimited ----

TEST_F(Exchange, TabPartitionsAndVectorsAsColumns) {
  net1& g = *st.NewEmptyNetwork(6, 0);
  g.vd[1].id = "New York";
  g.vd[2].id = "tab\there";
  g.vd[3].id = "say \"hi\"";
  clu1* c = Partition({1, 2, 3, 4, 5});
  Vector({0.5, 2, 3, 4, 5, 6, 7});
  st.CurrentPartition = c;
  ASSERT_TRUE(ExportPartitionsVectorsTabDelimited(st, Path("cv"), TabAll, TabBoth, 1));
  const std::vector<std::string> rows = Lines(test::ReadFile(dir / "cv.txt"));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Number\tLabel\tC1\tV1", "1\t\"New York\"\t1\t0.5000000",
                      "2\t\"tab\there\"\t2\t2", "3\t\"say \"\"hi\"\"\"\t3\t3", "4\tv4\t4\t4",
                      "5\tv5\t5\t5", "6\tv6\t\t6", "7\t\t\t7"}));
  // Exporting the vector alone is logged at the vector; each line names the
  // network of the labels.
  ASSERT_TRUE(ExportPartitionsVectorsTabDelimited(st, Path("v.txt"), TabCurrent, TabVectors, 2));
  EXPECT_EQ(Lines(test::ReadFile(dir / "v.txt"))[0], "Number\tLabel\t\"vec (7)\"");
  EXPECT_NE(Log().find("C 1 WTABCLUVEC \"" + Path("cv.txt") + "\" -1 0 1 V 1 N 1\r\n"), std::string::npos);
  EXPECT_NE(Log().find("V 1 WTABCLUVEC \"" + Path("v.txt") + "\" 0 2 2 N 1\r\n"), std::string::npos);
  // By cluster: no command line in the log.
  CreateCompleteCluster(st, 0);
  AddVertexToCurrentCluster(st, 1);
  ASSERT_TRUE(ExportPartitionsVectorsTabDelimited(st, Path("k.txt"), TabByCluster, TabBoth, 1));
  EXPECT_EQ(Lines(test::ReadFile(dir / "k.txt"))[0], "Number\tLabel\tC1\tV1");
  EXPECT_EQ(Log().find("k.txt\""), std::string::npos);
  const std::string before = Log();
  // A file that cannot be made: the warning, nothing logged.
  EXPECT_FALSE(ExportPartitionsVectorsTabDelimited(st, Path("no/x.txt"), TabAll, TabBoth, 1));
  EXPECT_EQ(p.MessageTexts().back(), "It is not possible to write to file " + Path("no/x.txt"));
  EXPECT_EQ(Log(), before);
  EXPECT_FALSE(p.busy);
}

TEST_F(Exchange, TabNetworkSumsLinesBetweenTwoVertices) {
  net1& g = *st.NewEmptyNetwork(3, 0);
  g.vd[1].id = "a b";
  AddLine(g, 1, 2, 1, 1, 2, false, {}, 0);
  AddLine(g, 1, 2, 1, 1, 3, false, {}, 0);
  AddLine(g, 2, 3, 1, 1, 1, true, {}, 0);
  AddLine(g, 3, 3, 1, 1, 0.25, true, {}, 0);
  ASSERT_TRUE(ExportNetworkTabDelimited(st, g, Path("n")));
  EXPECT_EQ(Lines(test::ReadFile(dir / "n.txt")),
            (std::vector<std::string>{"\t\"a b\"\tv2\tv3", "\"a b\"\t0\t5\t0", "v2\t0\t0\t1",
                                      "v3\t0\t1\t0.2500000"}));
  EXPECT_NE(Log().find("N 1 WTABNET \"" + Path("n.txt") + "\" (3)\r\n"), std::string::npos);
  net1& two = *st.NewEmptyNetwork(5, 2);
  AddLine(two, 1, 4, 1, 1, 1, true, {}, 0);
  ASSERT_TRUE(ExportNetworkTabDelimited(st, two, Path("two.txt")));
  EXPECT_EQ(Lines(test::ReadFile(dir / "two.txt")),
            (std::vector<std::string>{"\tv3\tv4\tv5", "v1\t0\t1\t0", "v2\t0\t0\t0"}));
}

TEST_F(Exchange, RAndPythonReadTheTabFiles) {
  const auto [r, py] = TabReaders();
  if (!r && !py) GTEST_SKIP() << "neither R nor Python is installed";
  net1& g = Labelled({"New York", "tab\there", "say \"hi\""});
  AddLine(g, 1, 2, 1, 1, 2.5, false, {}, 0);
  Partition({7, 8, 9});
  Vector({0.5, -2, 1e6});
  ASSERT_TRUE(ExportPartitionsVectorsTabDelimited(st, Path("cv.txt"), TabAll, TabBoth, 2));
  ASSERT_TRUE(ExportNetworkTabDelimited(st, g, Path("net.txt")));
  const std::string labels = "New York|tab\there|say \"hi\"";
  if (r) {
    const std::string out = ReadByR(
        "paste(d$Label, collapse=\"|\"), \"\\n\", sum(d[[3]]), sum(d[[4]]), names(d)[3]",
        "n[\"New York\", \"tab\\there\"], dim(n)");
    EXPECT_EQ(out, labels + " \n 24 999998.5 part \"q\" (3) \n2.5 3 3 \n") << out;
  }
  if (py) {
    const std::string out = Shell(
        "/usr/bin/python3 -c 'import csv,sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=\"\"), delimiter=\"\\t\"))\n"
        "print(\"|\".join(r[1] for r in rows[1:]), rows[0][2], rows[3][3])' " + Path("cv.txt"));
    EXPECT_EQ(out, labels + " part \"q\" (3) 1000000\n") << out;
  }
}

// Labels with line breaks: written raw, a line break split the record, and
// R and Python read the values of one vertex into two rows. In 8-bit text a
// line break is an entity like the other characters the file encodes (and
// Python's unescape gives the label back); in UTF-8 the label is quoted and
// both read it as one field. The text of an entity stays text.
TEST_F(Exchange, TabFilesKeepLabelsWithLineBreaksInTheirRecords) {
  const auto [r, py] = TabReaders();
  if (!r && !py) GTEST_SKIP() << "neither R nor Python is installed";
  net1& g = Labelled({"line\nbreak", "cr\rhere", "x&#39;y"});
  Partition({5, 6, 7});
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "UTF-8" : "8-bit");
    st.options.SaveUnicode = unicode;
    ASSERT_TRUE(ExportPartitionsVectorsTabDelimited(st, Path("cv.txt"), TabAll, TabBoth, 1));
    ASSERT_TRUE(ExportNetworkTabDelimited(st, g, Path("net.txt")));
    if (py) {
      // The labels of the rows of each file (and of the columns of the
      // network; entities decoded in 8-bit text), and the last field of the
      // rows.
      const std::string out = Shell(
          "/usr/bin/python3 -c 'import csv,sys,html\n"
          "def rows(name): return list(csv.reader(open(name, newline=\"\", encoding=\"utf-8-sig\"), delimiter=\"\\t\"))\n"
          "label = (lambda t: t) if sys.argv[3] == \"1\" else html.unescape\n"
          "cv, net = rows(sys.argv[1]), rows(sys.argv[2])\n"
          "print(len(cv), [label(r[1]) for r in cv[1:]], [r[-1] for r in cv[1:]])\n"
          "print(len(net), [label(r[0]) for r in net[1:]], net[0][1:] == [r[0] for r in net[1:]])' " +
          Path("cv.txt") + " " + Path("net.txt") + (unicode ? " 1" : " 0"));
      const std::string labels = "['line\\nbreak', 'cr\\rhere', 'x&#39;y']";
      EXPECT_EQ(out, "4 " + labels + " ['5', '6', '7']\n4 " + labels + " True\n") << out;
    }
    if (r) {
      const std::string out = ReadByR("nrow(d), d$C1", "dim(n)");
      EXPECT_EQ(out, "3 5 6 7 \n3 3 \n") << out;
    }
  }
}

// Every value of a tab-delimited file reads back in R as it is held: a
// value below the 7th decimal, one within 1e-6 of an integer, digits beyond
// the 7th decimal, the largest and the smallest, infinities and NaN.
TEST_F(Exchange, TabFilesHoldEveryValueAsRReadsIt) {
  if (!Have("Rscript -e 'invisible(0)'")) GTEST_SKIP() << "R is not installed";
  const std::vector<double> values = {2.5e-8, 1.0 / 3, 3.0000001, -2.0000004, 1e300, 5e-324,
                                      0.99999996, -INFINITY, INFINITY, NAN};
  const int n = static_cast<int>(values.size());
  net1& g = *st.NewEmptyNetwork(n + 1, 0);
  for (int k = 0; k < n; ++k) AddLine(g, 1, k + 2, 1, 1, values[static_cast<std::size_t>(k)], false, {}, 0);
  std::vector<double> column = values;
  column.push_back(7);
  Vector(column);
  ASSERT_TRUE(ExportPartitionsVectorsTabDelimited(st, Path("cv.txt"), TabAll, TabVectors, 1));
  ASSERT_TRUE(ExportNetworkTabDelimited(st, g, Path("net.txt")));
  // What R holds, each value with 17 digits (R prints infinities and NaN
  // in its own words).
  const std::string out = ReadByR("sprintf(\"%.17g\", d$V1)", "sprintf(\"%.17g\", unlist(n[1, -1]))");
  std::string expected;
  for (int pass = 0; pass < 2; ++pass) {
    for (const double x : values) {
      char buf[64];
      if (std::isnan(x)) std::snprintf(buf, sizeof buf, "NaN ");
      else if (std::isinf(x)) std::snprintf(buf, sizeof buf, "%s ", x > 0 ? "Inf" : "-Inf");
      else std::snprintf(buf, sizeof buf, "%.17g ", x);
      expected += buf;
    }
    if (pass == 0) expected += "7 ";
    expected += "\n";
  }
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace vexal
