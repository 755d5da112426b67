/*
 * Tests the R script that is written for networks and vectors, first as text and then in R itself.
 * The fixture builds objects in the state st; a test then either writes a script straight to a
 * file and compares its lines, or runs the whole send, which writes two files and starts R through
 * a scripted platform that records starts and messages. The last three tests hand the generated
 * files to an installed R and are skipped without one. They make the scripted start fail on
 * purpose, because the files stay behind and the test then runs R on its own.
 */
#include "files/rexchange.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/intlists.h"
#include "core/store.h"
#include "files/netread.h"
#include "objects/vectors.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "common/test_folder.h"
#include "files/files_fixture.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Splits at CR LF only, so a lone line feed stays inside its line. A final CR LF adds no empty
// last line, while a tail without one is kept: "a\r\nb" gives "a" at 0, start moves to 3, and "b"
// runs to the end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Net_Dir is a subfolder, not dir itself, so that a test can tell scripts written to the network
// folder from the fallback to the working directory, which is expected to be dir.
class RExchange : public test::FolderTest {
 protected:
  void SetUp() override {
    fs::create_directory(dir / "nets");
    st.Net_Dir = (dir / "nets").string();
  }
  // Each cluster's ring is handed to FreeRing while st still holds the clusters. A test that adds
  // a cluster to st needs no cleanup of its own.
  void TearDown() override { for (auto& c : st.Clusters) FreeRing(c->k); }

  // Builds the title as "<number>. <name> (<n>)". The script is expected to drop the number: "1.
  // small.net (3)" arrives in R as "small.net (3)". A dimen2 of 0 makes a one-mode network,
  // otherwise it is the size of the first mode.
  net1* Network(int n, int dimen2, const std::string& name) {
    net1* net = st.NewEmptyNetwork(n, dimen2);
    net->vsebina = std::to_string(net->oznaka_tabele) + ". " + name + " (" + std::to_string(n) + ")";
    return net;
  }
  // Values are held from index 1, with a filler 0.0 at p[0], so p has dimen + 1 elements: {1.5,
  // 999999998, -4} becomes {0, 1.5, 999999998, -4}. st owns the vector, and the returned pointer
  // stays good when st.Vectors grows, since only the unique_ptr moves.
  vec* Vector(std::vector<double> values, const std::string& name) {
    auto v = std::make_unique<vec>();
    v->dimen = static_cast<int>(values.size());
    v->p.assign(1, 0.0);
    v->p.insert(v->p.end(), values.begin(), values.end());
    v->oznaka_tabele = st.VectorCounter++;
    v->vsebina = std::to_string(v->oznaka_tabele) + ". " + name + " (" + std::to_string(v->dimen) + ")";
    st.Vectors.push_back(std::move(v));
    st.CurrentVector = st.Vectors.back().get();
    return st.CurrentVector;
  }
  // Calls the script writer alone, without starting a program or logging a send. A null net or v
  // leaves out that kind of object. Each call writes the same script.r again, so the lines
  // returned are those of the latest call only.
  std::vector<std::string> Script(const net1* net, const vec* v, int mode) {
    const std::string file = (dir / "script.r").string();
    {
      // The writer must be closed before the file is read back, or text still in its buffer could
      // be missing from the lines.
      TextWriter out;
      EXPECT_TRUE(out.Create(file, false));
      WriteRScript(st, out, net, v, mode);
      EXPECT_TRUE(out.Close());
    }
    return Lines(ReadFile(file));
  }

  // A second name for the inherited p, not a copy. It stays usable where a local FILE* p hides the
  // member.
  ScriptedPlatform& platform = p;
};

TEST_F(RExchange, StringLiteralsStayValidR) {
  struct Case {
    std::string in, out;
  };
  // Beyond ASCII the bytes are decoded as UTF-8 and written as code points: C3 A9 is U+00E9, and
  // F0 9F 98 80 is U+1F600, which needs the long \U form. R strings cannot hold a NUL, so it turns
  // into "?"; the explicit length 5 keeps the text after it in the std::string. A byte that is no
  // UTF-8 becomes U+FFFD.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"a\"b", "\"a\\\"b\""},
      {"C:\\dir\\x", "\"C:\\\\dir\\\\x\""},
      {"tab\there", "\"tab\\there\""},
      {"caf\xC3\xA9", "\"caf\\u{e9}\""},
      {"\xF0\x9F\x98\x80", "\"\\U{1f600}\""},
      {std::string("nul\0x", 5), "\"nul?x\""},
      {"bad\xFFz", "\"bad\\u{fffd}z\""},
  };
  for (const Case& c : cases) EXPECT_EQ(RStringLiteral(c.in), c.out) << c.in;
  EXPECT_EQ(RSourceLine("/a/my \"dir\""), "source(\"/a/my \\\"dir\\\"/VexalR.r\")");
}

// An edge fills both cells of the matrix and an arc only one. Whole numbers are written without
// decimals, other line values here with eight and vector values with seven. 999999998 is the
// missing value and becomes NA.
TEST_F(RExchange, OneModeNetworkAndVector) {
  net1* net = Network(3, 0, "small.net");
  net->vd[1].id = "a\"b";
  net->vd[2].id = "back\\slash";
  net->vd[3].id = "caf\xC3\xA9";
  AddLine(*net, 1, 2, 1, 1, 3.0, true, "", 0);
  AddLine(*net, 2, 3, 1, 1, 0.5, false, "", 0);
  AddLine(*net, 3, 1, 1, 1, -2.0000004, false, "", 0);
  vec* v = Vector({1.5, 999999998, -4}, "values \"q\"");
  const auto lines = Script(net, v, RSendCurrent);
  // The banner is checked by position because it must come first; the lines after it are only
  // looked for, in whatever order they stand.
  EXPECT_EQ(lines[0], "cat(\"########################################\",sep=\"\\n\")");
  EXPECT_EQ(lines[1], "cat(\" R called from Vexal                    \",sep=\"\\n\")");
  for (const char* expected :
       {"cat(\" The following networks/matrices read:\",sep=\"\\n\")",
        "n1<-matrix(nrow=3,ncol=3,seq(0,0,length=9))", "n1[1,2]<-3", "n1[2,1]<-3",
        "n1[2,3]<-0.50000000", "n1[3,1]<--2.00000040",
        // Labels as they are (R strings hold every character).
        "colnames(n1)<-c(\"a\\\"b\",\"back\\\\slash\",\"caf\\u{e9}\")",
        "rownames(n1)<-c(\"a\\\"b\",\"back\\\\slash\",\"caf\\u{e9}\")",
        "comment(n1)<-\"small.net (3)\"", "cat(\" n1  :  small.net (3)\",sep=\"\\n\")",
        "v1<-c(1.5000000,NA,-4)", "comment(v1)<-\"values \\\"q\\\" (3)\"",
        "cat(\"\",sep=\"\\n\")"})
    EXPECT_TRUE(Contains(lines, expected)) << expected;
  // With this option the missing value is written as the plain number 999999998 in place of NA.
  // The lines kept from the first script are not affected.
  st.options.IgnoreMissing = true;
  EXPECT_TRUE(Contains(Script(nullptr, v, RSendCurrent), "v1<-c(1.5000000,999999998,-4)"));
  // The script is plain ASCII whatever the labels hold.
  for (const std::string& l : lines)
    for (unsigned char c : l) ASSERT_LT(c, 128) << l;
}

TEST_F(RExchange, TwoModeNetworks) {
  net1* net = Network(7, 3, "two.net");
  AddLine(*net, 2, 5, 1, 1, 1, true, "", 0);
  AddLine(*net, 6, 1, 1, 1, 4, false, "", 0);  // from the second mode to the first
  auto lines = Script(net, nullptr, RSendCurrent);
  EXPECT_TRUE(Contains(lines, "n1<-matrix(nrow=3,ncol=4,seq(0,0,length=12))"));
  EXPECT_TRUE(Contains(lines, "n1[2,2]<-1"));
  EXPECT_TRUE(Contains(lines, "n1[1,3]<-4"));
  EXPECT_FALSE(Contains(lines, "n1[2,5]<-1"));
  EXPECT_TRUE(Contains(lines, "colnames(n1)<-c(\"v4\",\"v5\",\"v6\",\"v7\")"));
  EXPECT_TRUE(Contains(lines, "rownames(n1)<-c(\"v1\",\"v2\",\"v3\")"));
  // A line inside a mode: the whole network as an n by n matrix.
  AddLine(*net, 1, 2, 1, 1, 1, false, "", 0);
  // One line between two vertices of the first mode is enough to switch to the 7 by 7 matrix,
  // where cells use the vertex numbers themselves and the line from 6 to 1 keeps its direction as
  // [6,1].
  lines = Script(net, nullptr, RSendCurrent);
  EXPECT_TRUE(Contains(lines, "n1<-matrix(nrow=7,ncol=7,seq(0,0,length=49))"));
  EXPECT_TRUE(Contains(lines, "n1[6,1]<-4"));
}

// The cluster {3, 1} picks both networks and vectors by their numbers. There is no vector 3, so
// only v1 is written, and v2 stays out although it is the current vector. The R names keep the
// object numbers: n1 and n3, not n1 and n2.
TEST_F(RExchange, ModesChooseTheObjects) {
  for (int i = 0; i < 3; ++i) Network(2, 0, "net" + std::to_string(i + 1));
  Vector({1, 2}, "first");
  Vector({3, 4}, "second");
  auto cluster = std::make_unique<skupina>();
  AddToRingUnique(*cluster, 3);
  AddToRingUnique(*cluster, 1);
  st.Clusters.push_back(std::move(cluster));
  st.CurrentCluster = st.Clusters.back().get();
  // rfind with position 0 matches only at the start of a line. A prefix such as "n2<-" therefore
  // counts the creation of the matrix, but neither its cells "n2[1,2]<-" nor "comment(n2)<-".
  auto count = [](const std::vector<std::string>& lines, const std::string& prefix) {
    int k = 0;
    for (const auto& l : lines) k += l.rfind(prefix, 0) == 0;
    return k;
  };
  auto lines = Script(st.CurrentNetwork, st.CurrentVector, RSendByCluster);
  EXPECT_TRUE(Contains(lines, "n1<-matrix(nrow=2,ncol=2,seq(0,0,length=4))"));
  EXPECT_TRUE(Contains(lines, "n3<-matrix(nrow=2,ncol=2,seq(0,0,length=4))"));
  EXPECT_EQ(count(lines, "n2<-"), 0);
  EXPECT_EQ(count(lines, "v1<-"), 1);
  EXPECT_EQ(count(lines, "v2<-"), 0);
  lines = Script(st.CurrentNetwork, nullptr, RSendAll);
  EXPECT_EQ(count(lines, "n2<-"), 1);
  EXPECT_EQ(count(lines, "v1<-"), 0);  // no vector given: no vectors
}

TEST_F(RExchange, SendStartsRAndLogs) {
  Network(2, 0, "n");
  st.options.SaveUnicode = true;  // the scripts are 8-bit text all the same
  ASSERT_TRUE(SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, "/usr/bin/R"));
  const fs::path nets = dir / "nets";
  EXPECT_EQ(ReadFile(nets / "VexalSource.r"),
            "source(\"" + (nets / "VexalR.r").string() + "\")\r\n");
  EXPECT_NE(ReadFile(nets / "VexalR.r").substr(0, 3), "\xEF\xBB\xBF");
  // R's console reads the profile named in its environment.
  ASSERT_EQ(platform.started.size(), 1u);
  const ProgramStart& r = platform.started[0];
  EXPECT_EQ(r.program, "/usr/bin/R");
  EXPECT_TRUE(r.console);
  EXPECT_EQ(r.arguments, (std::vector<std::string>{"-q", "--no-restore"}));
  // R that is not interactive refuses to start unless it is told whether to save the workspace, so
  // the start without a terminal adds "--no-save".
  EXPECT_EQ(r.argumentsWithoutTerminal, (std::vector<std::string>{"-q", "--no-restore", "--no-save"}));
  EXPECT_EQ(r.environment, (std::vector<std::pair<std::string, std::string>>{
                               {"R_PROFILE_USER", (nets / "VexalSource.r").string()}}));
  // A graphical R gets the environment only.
  EXPECT_FALSE(RStart("/usr/bin/rkward", "p.r").console);
  EXPECT_TRUE(RStart("/usr/bin/rkward", "p.r").arguments.empty());
  const std::string log = ReadFile(st.log.FileName());
  EXPECT_NE(log.find("Msg Program R called with Vexal objects\r\n"), std::string::npos);
  EXPECT_NE(log.find("N 1 WRITER /usr/bin/R\r\n"), std::string::npos);
  EXPECT_TRUE(Contains(st.report.Lines(), " Source R code file " + (nets / "VexalR.r").string() +
                                               " generated."));
  EXPECT_FALSE(platform.busy);
}

TEST_F(RExchange, FailuresTellTheUser) {
  Network(2, 0, "n");
  // R that cannot be started, and no R at all: the scripts stay, and the
  // lines are logged, so that a replay makes the scripts too.
  platform.startProgramResult = false;
  EXPECT_FALSE(SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, "/no/R"));
  EXPECT_FALSE(SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, ""));
  // The failed start of /no/R is recorded as one attempt; the empty program name never reaches the
  // platform, though the user gets the same message.
  EXPECT_EQ(platform.started.size(), 1u);
  const std::string expected = "Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                               (dir / "nets" / "VexalR.r").string() + " in R manually.";
  EXPECT_EQ(platform.MessageTexts(), (std::vector<std::string>{expected, expected}));
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()),
            (std::vector<std::string>{"N 1 WRITER /no/R", "N 1 WRITER"}));

  // A network folder that cannot be written (or none): the working directory.
  platform.messages.clear();
  // The platform now answers that the folder is not writable although it exists. The two checks
  // after it use the real test with an empty name and with a folder that does not exist.
  platform.useRealFolderTest = false;
  platform.folderWritableAnswer = false;
  EXPECT_EQ(RExchangeFolder(st), dir.string());
  platform.useRealFolderTest = true;
  st.Net_Dir.clear();
  EXPECT_EQ(RExchangeFolder(st), dir.string());
  st.Net_Dir = (dir / "missing").string();
  EXPECT_EQ(RExchangeFolder(st), dir.string());

  // Nowhere to write: a warning and nothing started.
  st.WorkingDirectory = (dir / "gone").string();
  platform.startProgramResult = true;
  EXPECT_FALSE(SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, "/usr/bin/R"));
  EXPECT_EQ(platform.MessageTexts(),
            std::vector<std::string>{"Cannot write to file " + (dir / "gone" / "VexalSource.r").string()});
  EXPECT_EQ(platform.started.size(), 1u);
  EXPECT_FALSE(platform.busy);
}

bool HaveRscript() { return std::system("Rscript --version >/dev/null 2>&1") == 0; }

// R itself runs the generated script and checks what arrived.
TEST_F(RExchange, RscriptReadsTheObjects) {
  if (!HaveRscript()) GTEST_SKIP() << "Rscript not installed: cannot run the generated script";
  net1* net = Network(3, 0, "it's \"quoted\" \\ caf\xC3\xA9");
  net->vd[1].id = "a\"b";
  net->vd[2].id = "c\\d";
  // A line break, the text of an entity and a letter above 127 reach R as
  // they are.
  net->vd[3].id = "e f\r\nx&#39;y \xC3\xA9";
  AddLine(*net, 1, 2, 1, 1, 3, true, "", 0);
  AddLine(*net, 2, 3, 1, 1, 0.5, false, "", 0);
  // Two by three, since 2 of the 5 vertices form the first mode. The edge 1-4 goes to column 4 - 2
  // = 2 and fills a single cell, so the sum is 7, whereas the edge in the one-mode network counts
  // twice: 3 + 3 + 0.5 = 6.5.
  net1* two = Network(5, 2, "bip");
  AddLine(*two, 1, 4, 1, 1, 7, true, "", 0);
  Vector({1.5, 999999998, -4}, "vals");
  // Quotes and blanks in the folder name test the escaping of the path inside the source() line.
  fs::create_directory(dir / "my \"odd\" folder");
  st.Net_Dir = (dir / "my \"odd\" folder").string();
  platform.startProgramResult = false;
  SendObjectsToR(st, net, st.CurrentVector, RSendAll, "");
  const fs::path folder = st.Net_Dir;
  ASSERT_TRUE(fs::exists(folder / "VexalR.r"));

  const std::string check = (dir / "check.R").string();
  {
    std::ofstream r(check);
    // stopifnot ends the run at the first false condition, so the closing R-CHECK-OK appears only
    // if all of them held. The last check expects five lines: the three cells of n1 that are not
    // 0, plus the NaN and -Inf set just before.
    r << "source(commandArgs(trailingOnly=TRUE)[1])\n"
         "stopifnot(identical(dim(n1), c(3L,3L)))\n"
         "stopifnot(n1[1,2]==3, n1[2,1]==3, n1[2,3]==0.5, n1[3,2]==0, sum(n1)==6.5)\n"
         "stopifnot(identical(colnames(n1), c('a\"b','c\\\\d','e f\\r\\nx&#39;y \\u00e9')))\n"
         "stopifnot(identical(rownames(n1), colnames(n1)))\n"
         "stopifnot(identical(comment(n1), \"it's \\\"quoted\\\" \\\\ caf\\u00e9 (3)\"))\n"
         "stopifnot(identical(dim(n2), c(2L,3L)), n2[1,2]==7, sum(n2)==7)\n"
         "stopifnot(identical(rownames(n2), c('v1','v2')))\n"
         "stopifnot(length(v1)==3, v1[1]==1.5, is.na(v1[2]), v1[3]==-4)\n"
         // The helper functions write files that they read back.
         "f<-tempfile(); savevector(v1[c(1,3)],f); stopifnot(all(loadvector(f)==c(1.5,-4)))\n"
         "m0<-n1; dimnames(m0)<-list(c('x','y z','w'),c('x','y z','w'))\n"
         "savematrix(m0,f); m<-loadmatrix(f); stopifnot(all(m==m0), identical(dimnames(m), dimnames(m0)))\n"
         "savematrix(n2,f,2); m<-loadmatrix(f); stopifnot(all(m==n2), identical(dim(m), c(2L,3L)))\n"
         "savenetwork(n1,f); l<-readLines(f); stopifnot(l[1]=='*Vertices 3', '*Arcs' %in% l, '2 3 0.5' %in% l)\n"
         // A line whose value is NaN is a line: NaN!=0 is no TRUE in R.
         "n0<-n1; n0[3,1]<-NaN; n0[1,3]<- -Inf; savenetwork(n0,f); l<-readLines(f)\n"
         "stopifnot('3 1 NaN' %in% l, '1 3 -Inf' %in% l, length(grep('^[0-9]+ [0-9]+ ', l))==5)\n"
         "cat('R-CHECK-OK\\n')\n";
  }
  // R reads the profile first, as the program starts it.
  const std::string command = "R_PROFILE='" + (folder / "VexalSource.r").string() + "' Rscript '" +
                              check + "' '" + (folder / "VexalSource.r").string() + "' 2>&1";
  std::string output;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    pclose(p);
  }
  EXPECT_NE(output.find("R-CHECK-OK"), std::string::npos) << output;
  EXPECT_NE(output.find(" n1  :  it's"), std::string::npos) << output;
}

// R started as the program starts it when no terminal is at hand: it reads
// the profile from its environment, has the objects, and ends well; the
// start that R refuses (no "--no-save" without a terminal) is no success.
TEST_F(RExchange, RStartedAsTheProgramStartsItHasTheObjects) {
  if (std::system("R --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "R not installed: cannot start it on the scripts";
  Network(2, 0, "n");
  AddLine(*st.CurrentNetwork, 1, 2, 1, 1, 4, true, "", 0);
  platform.startProgramResult = false;
  SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, "");
  const std::string profile = (dir / "nets" / "VexalSource.r").string();
  const ProgramStart r = RStart("R", profile);

  std::string command;
  for (const auto& [key, value] : r.environment) command += key + "='" + value + "' ";
  command += "R";
  for (const std::string& a : r.argumentsWithoutTerminal) command += " " + a;
  // The here-document takes the place of a terminal as R's input. Its quoted EOF keeps the shell
  // from changing the R text, and n1 exists only if the profile was read first.
  command += " 2>&1 <<'EOF'\ncat('SUM', sum(n1), '\\n')\nEOF";
  std::string output;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    EXPECT_EQ(pclose(p), 0) << output;
  }
  EXPECT_NE(output.find("SUM 8"), std::string::npos) << command << "\n" << output;  // an edge: both cells

  const std::string path = "/usr/bin/R";
  // The checks above have already run by now, and a failure among them still fails the test
  // despite the skip.
  if (!fs::exists(path)) GTEST_SKIP() << "R is not /usr/bin/R";
  EXPECT_TRUE(SystemStartProcess(path, r.argumentsWithoutTerminal, r.environment, "", 5000));
  EXPECT_FALSE(SystemStartProcess(path, {"-q", "--no-restore"}, r.environment, "", 5000));
}

// Every value reaches R as it is held (the smallest and the largest, digits
// beyond 7 or 8 decimals, infinities and NaN), the missing value is NA; and
// the helpers write R's values back so that the program's readers get
// them as R held them (R's NA as the missing value).
TEST_F(RExchange, ValuesReachRAndComeBackAsTheyAre) {
  if (!HaveRscript()) GTEST_SKIP() << "Rscript not installed: cannot run the generated script";
  const double values[] = {2.5e-8, 1.0 / 3, 3.0000001, -2.0000004, 1e300, 5e-324, 123456.78901234567};
  net1* net = Network(8, 0, "values");
  // The arcs form a chain from 1 to 8, and the one below closes it, so each of the eight values
  // has its own cell and its own (tail, head) pair when read back.
  for (int k = 0; k < 7; ++k) AddLine(*net, k + 1, k + 2, 1, 1, values[k], false, "", 0);
  AddLine(*net, 8, 1, 1, 1, -INFINITY, false, "", 0);
  vec* v = Vector({2.5e-8, INFINITY, -INFINITY, NAN, 999999998, 1.0 / 3, 3.0000001, 1e-300}, "v");
  platform.startProgramResult = false;
  SendObjectsToR(st, net, v, RSendCurrent, "");
  const fs::path folder = st.Net_Dir;
  // Seventeen significant digits are enough to give back the same double, so identical() in R can
  // compare exactly, with no tolerance.
  auto literal = [](double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return std::string(buf);
  };
  std::string expectLines = "stopifnot(identical(n1[8,1], -Inf)";
  for (int k = 0; k < 7; ++k)
    expectLines += ", identical(n1[" + std::to_string(k + 1) + "," + std::to_string(k + 2) + "], " + literal(values[k]) + ")";
  expectLines += ")\n";
  const std::string back = (dir / "back.vec").string(), net2 = (dir / "back.net").string();
  const std::string check = (dir / "values.R").string();
  {
    std::ofstream r(check);
    // In R is.na() is true for NaN as well, so the missing value is told apart by also asking that
    // is.nan() is false.
    r << "source(commandArgs(trailingOnly=TRUE)[1])\n" << expectLines
      << "stopifnot(identical(v1[1], " << literal(2.5e-8) << "), identical(v1[2], Inf), identical(v1[3], -Inf))\n"
         "stopifnot(is.nan(v1[4]), is.na(v1[5]) && !is.nan(v1[5]), identical(v1[6], 1/3))\n"
         "stopifnot(identical(v1[7], " << literal(3.0000001) << "), identical(v1[8], 1e-300))\n"
         "savevector(v1, '" << back << "')\n"
         "savenetwork(n1, '" << net2 << "')\n"
         "cat('R-CHECK-OK\\n')\n";
  }
  const std::string profile = (folder / "VexalSource.r").string();
  const std::string output =
      test::Shell("R_PROFILE='" + profile + "' Rscript '" + check + "' '" + profile + "' 2>&1");
  ASSERT_NE(output.find("R-CHECK-OK"), std::string::npos) << output;

  // The vector saved by R reads back as it was sent, NA as the missing value.
  ASSERT_TRUE(ReadVectorFile(st, back, true)) << ::testing::PrintToString(platform.MessageTexts());
  const vec& read = *st.CurrentVector;
  ASSERT_EQ(read.dimen, v->dimen);
  for (int k = 1; k <= v->dimen; ++k) {
    // NaN is not equal to itself and needs its own check. The missing value goes through the plain
    // comparison: NA must come back as 999999998.
    if (std::isnan(v->p[k])) EXPECT_TRUE(std::isnan(read.p[k])) << k;
    else EXPECT_EQ(read.p[k], v->p[k]) << k;
  }
  // The network saved by R reads back with the values of its lines.
  int kind = 0;
  std::int32_t firstMode = 0;
  ASSERT_TRUE(ReadNetworkFile(st, net2, kind, firstMode)) << ::testing::PrintToString(platform.MessageTexts());
  const net1& g = *st.CurrentNetwork;
  std::map<std::pair<int, int>, double> weight;
  ForEachLine(g, [&](linesp x) {
    int tail, head;
    LineTailHead(g.L(x), tail, head);
    weight[{tail, head}] = g.L(x).val;
  });
  // The count is checked before the lookups because operator[] would quietly insert 0 for a pair
  // that is absent.
  ASSERT_EQ(weight.size(), 8u);
  EXPECT_EQ(weight[std::make_pair(8, 1)], -INFINITY);
  for (int k = 0; k < 7; ++k) EXPECT_EQ((weight[std::make_pair(k + 1, k + 2)]), values[k]) << k;
}

}  // namespace
}  // namespace vexal
