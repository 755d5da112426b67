#include "files/netwrite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "files/netread.h"
#include "files/files_fixture.h"
#include "files/outbuffer.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Lines joined with the program's line end, each line ended.
std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const std::string kBom = "\xEF\xBB\xBF";
const std::string kZ = "\xC5\xBD";  // Z with caron, U+017D

class NetWrite : public test::FolderTest {
 protected:

  // Three vertices with labels, coordinates, shared and own descriptions;
  // arcs, edges and a loop in relations 1 and 3 (3 named), values that are
  // whole, fractional and nearly whole, line descriptions.
  net1& Fixture() {
    net1& g = *st.NewEmptyNetwork(3, 0);
    g.vsebina = "1. test (3)";
    g.mulnet = "*3* \"Father\" ";
    g.vd[1] = {"a", 0.1, 0.2, 0.5, g.NewDescriptionCell(" box ic Red"), 0};
    g.AddExtraCoordinate(1, 0.7);
    g.vd[2] = {kZ + "ena's", 0.3, 0.4, 0.5, g.vd[1].opis, 0};
    g.vd[3] = {"c", 0, 0, 0.5, g.NewDescriptionCell(" ellipse"), 0};
    AddLine(g, 1, 2, 1, 1, 2.5, false, {}, 0);
    AddLine(g, 3, 1, 1, 3, 3, false, " [3-5]", 0);
    AddLine(g, 2, 3, 1, 1, 2.99999999, true, " l \"Caf\xC3\xA9\"", 0);
    AddLine(g, 2, 2, 1, 1, -1, false, {}, 0);
    AddLine(g, 1, 3, 1, 3, 1, true, {}, 0);
    return g;
  }

  std::string Write(net1& g, int type, const std::string& name) {
    EXPECT_TRUE(WriteNetworkFile(st, g, Path(name), type));
    return ReadFile(WithNetworkExtension(Path(name), type));
  }

};

// ---- Number formats ----

TEST(NumberFormats, EqualRealToStrAndIntToStrWidth) {
  std::vector<double> values = {0,         -0.0,        0.5,        1.5,       2.5,
                                -2.5,      0.05,        0.00005,    0.12345675, 1e-9,
                                -1e-9,     -0.00000004, 2.99999999, 123456.5,  9.999999995,
                                1e14,      3e15,        5e15,       1e300,     -1e300,
                                NAN,       INFINITY,    -INFINITY,  0.1,       0.7,
                                1.0 / 3,   -2.0 / 3,    4503599627370495.5};
  std::mt19937_64 rng(7);
  for (int k = 0; k < 40000; ++k) {
    const double mant = std::uniform_real_distribution<double>(-1, 1)(rng);
    const int exp = static_cast<int>(rng() % 24) - 10;
    values.push_back(mant * std::pow(10.0, exp));
    // Values near half-way points of the decimals written.
    const int d = static_cast<int>(rng() % 8);
    values.push_back((std::floor(mant * 1e6) + 0.5) / std::pow(10.0, d));
  }
  char buf[512];
  for (double x : values)
    for (int decimals : {0, 2, 3, 4, 7})
      for (int width : {0, 6, 10, 15}) {
        char* end = FormatReal(buf, width, decimals, x);
        const std::string expected = RealToStr(width, decimals, x);
        if (end != nullptr) {
          ASSERT_EQ(std::string(buf, end), expected) << x << " " << width << " " << decimals;
        }
      }
  for (std::int64_t x : {0LL, 7LL, -12LL, 1234567890123LL, -9223372036854775807LL})
    for (int width : {0, 1, 7, 10, 25})
      EXPECT_EQ(std::string(buf, FormatInt(buf, x, width)), IntToStrWidth(x, width));
}

// ---- Native files ----

TEST_F(NetWrite, ArcsAndEdgesInBothEncodings) {
  net1& g = Fixture();
  const std::string v1 = " 1 \"a\"" + Blanks(34) + "    0.1000    0.2000    0.5000    0.7000 box ic Red";
  const std::string v3 = " 3 \"c\"" + Blanks(34) + "    0.0000    0.0000    0.5000 ellipse";
  const std::string coords2 = "    0.3000    0.4000    0.5000";
  EXPECT_EQ(Write(g, FileArcsEdges, "a8"),
            Crlf({"*Vertices 3", v1, " 2 \"&#381;ena&#39;s\"" + Blanks(20) + coords2, v3, "*Arcs",
                  " 1  2 2.5000000 ", " 2  2 -1 ", "*Arcs :3 \"Father\"", " 3  1 3 [3-5]",
                  "*Edges", " 2  3 3 l \"Caf&#233;\"", "*Edges :3 \"Father\"", " 1  3 1 "}));
  EXPECT_NE(Log().find("\r\nN 1 WN \"" + Path("a8.net") + "\" 0 (3)\r\n"), std::string::npos);
  EXPECT_EQ(st.report.Lines()[2], "Saving network to file   ---    " + Path("a8.net"));

  st.options.SaveUnicode = true;
  EXPECT_EQ(Write(g, FileArcsEdges, "u8.net"),
            kBom + Crlf({"*Vertices 3", v1, " 2 \"" + kZ + "ena's\"" + Blanks(29) + coords2, v3,
                         "*Arcs", " 1  2 2.5000000 ", " 2  2 -1 ", "*Arcs :3 \"Father\"",
                         " 3  1 3 [3-5]", "*Edges", " 2  3 3 l \"Caf\xC3\xA9\"",
                         "*Edges :3 \"Father\"", " 1  3 1 "}));
}

TEST_F(NetWrite, ListsMatricesAndDl) {
  net1& g = Fixture();
  const std::string lists[] = {"*Arcslist", "1 2", "2 2", "*Arcslist :3 \"Father\"", "3 1",
                               "*Edgeslist", "2 3", "*Edgeslist :3 \"Father\"", "1 3"};
  std::string text = Write(g, FileListsMin, "min.net");
  EXPECT_EQ(text, Crlf({"*Vertices 3", "1 \"a\"", "2 \"&#381;ena&#39;s\"", "3 \"c\"", lists[0],
                        lists[1], lists[2], lists[3], lists[4], lists[5], lists[6], lists[7],
                        lists[8]}));
  text = Write(g, FileLists, "lists.net");
  EXPECT_EQ(text.substr(text.find("*Arcslist")),
            Crlf({lists[0], lists[1], lists[2], lists[3], lists[4], lists[5], lists[6], lists[7],
                  lists[8]}));

  auto row = [](std::initializer_list<double> values) {
    std::string s;
    for (double v : values) s += RealToStr(15, 3, v);
    return s;
  };
  // Relation 2 has no line and still gets its all-zero matrix; of two lines
  // of one pair (3 -> 1 and the edge 1-3) the later one counts.
  const std::string rows[] = {row({0, 2.5, 0}), row({0, -1, 2.99999999}),
                              row({0, 2.99999999, 0}), row({0, 0, 0}),
                              row({0, 0, 1}), row({1, 0, 0})};
  text = Write(g, FileValuedMatrix, "m.mat");
  EXPECT_EQ(text.substr(text.find("*Matrix")),
            Crlf({"*Matrix", rows[0], rows[1], rows[2], "*Matrix :2 \"\"", rows[3], rows[3], rows[3],
                  "*Matrix :3 \"Father\"", rows[4], rows[3], rows[5]}));
  text = Write(g, FileBinaryMatrix, "b.mat");
  EXPECT_EQ(text.substr(text.find("*Matrix")),
            Crlf({"*Matrix", "0 1 0 ", "0 1 1 ", "0 1 0 ", "*Matrix :2 \"\"", "0 0 0 ", "0 0 0 ",
                  "0 0 0 ", "*Matrix :3 \"Father\"", "0 0 1 ", "0 0 0 ", "1 0 0 "}));
  const std::string labels[] = {"\"a\"", "\"&#381;ena&#39;s\"", "\"c\""};
  EXPECT_EQ(Write(g, FileUcinetDl, "dl"),
            Crlf({"DL", "N=3 NM=3", "FORMAT = FULLMATRIX DIAGONAL PRESENT", "ROW LABELS:",
                  labels[0], labels[1], labels[2], "COLUMN LABELS:", labels[0], labels[1],
                  labels[2], "LEVEL LABELS:", "Network", "Network", "Father", "DATA:", rows[0],
                  rows[1], rows[2], rows[3], rows[3], rows[3], rows[4], rows[3], rows[5]}));
  EXPECT_TRUE(fs::exists(Path("dl.dat")));
}

TEST_F(NetWrite, ZintBallAndStickAndGedcom) {
  net1& g = Fixture();
  const std::string c1 = "    0.1000    0.2000    0.5000    0.7000";
  const std::string c2 = "    0.3000    0.4000    0.5000";
  const std::string c3 = "    0.0000    0.0000    0.5000";
  auto n10 = [](int v) { return IntToStrWidth(v, 10); };
  EXPECT_EQ(Write(g, FileZint, "z"),
            Crlf({n10(1) + c1 + n10(2) + n10(3) + n10(3),
                  n10(2) + c2 + n10(1) + n10(3) + n10(-2),
                  n10(3) + c3 + n10(1) + n10(2) + n10(1)}));
  // Every line at both ends (the arc 3 -> 1 also at vertex 1); the report
  // says what the format changes.
  const std::vector<std::string>& report = st.report.Lines();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      " 2 arcs written as edges (the format knows only edges)."),
            report.end());
  EXPECT_NE(std::find(report.begin(), report.end(),
                      " 1 loops written, which the format cannot read back."),
            report.end());
  st.options.SaveUnicode = true;  // these files are 8-bit all the same
  EXPECT_EQ(Write(g, FileBallAndStick, "mol"),
            Crlf({"mol.bs", "3", "a" + c1 + n10(2) + n10(3) + n10(3),
                  "\x8E" "ena's" + c2 + n10(1) + n10(3) + n10(2),
                  "c" + c3 + n10(1) + n10(2) + n10(1)}));
  EXPECT_EQ(Write(g, FileGedcom, "tree"),
            Crlf({"0 HEAD", " 1 CHAR ASCII", " 1 FILE " + Path("tree.ged"),
                  "0 @I1@ INDI", " 1 NAME a", " 1 SEX X", " 1 FAMS @F2@", " 1 FAMC @F3@",
                  "0 @I2@ INDI", " 1 NAME &#381;ena&#39;s", " 1 SEX X", " 1 FAMS @F1@",
                  " 1 FAMC @F4@", "0 @I3@ INDI", " 1 NAME c", " 1 SEX F", " 1 FAMS @F2@",
                  " 1 FAMS @F1@", "0 @F1@ FAM", " 1 HUSB @I2@", " 1 WIFE @I3@", "0 @F2@ FAM",
                  " 1 HUSB @I1@", " 1 WIFE @I3@", "0 @F3@ FAM", " 1 WIFE @I3@", " 1 CHIL @I1@",
                  "0 @F4@ FAM", " 1 HUSB @I1@", " 1 CHIL @I2@", "0 TRLR"}));
}

TEST_F(NetWrite, GedcomFamilyOfTwoParents) {
  net1& g = *st.NewEmptyNetwork(3, 0);
  g.vd[1].opis = g.NewDescriptionCell(" triangle");
  g.vd[2].opis = g.NewDescriptionCell(" ellipse");
  AddLine(g, 2, 1, 1, 3, 3, true, {}, 0);  // spouses, written husband first
  AddLine(g, 1, 3, 1, 1, 1, false, {}, 0);
  AddLine(g, 2, 3, 1, 2, 2, false, {}, 0);
  const std::string text = Write(g, FileGedcom, "fam.ged");
  EXPECT_NE(text.find("0 @I3@ INDI\r\n 1 NAME v3\r\n 1 SEX X\r\n 1 FAMC @F1@\r\n0 @F1@ FAM\r\n"
                      " 1 HUSB @I1@\r\n 1 WIFE @I2@\r\n 1 CHIL @I3@\r\n0 TRLR\r\n"),
            std::string::npos)
      << text;
}

TEST_F(NetWrite, VertexLineRules) {
  net1& g = *st.NewEmptyNetwork(12, 0);
  g.vd[1].id = std::string(40, 'x');                    // no padding beyond 34 characters
  g.vd[2].id = "say \"hi\"";                            // quoted by another character
  g.vd[3].opis = g.NewDescriptionCell("box");            // a blank goes before it
  g.vd[4].opis = g.vd[3].opis;                            // same as the vertex before: left out
  g.vd[5].opis = g.NewDescriptionCell("box");            // equal text in another cell: left out
  std::string text = Write(g, FileArcsEdges, "v.net");
  const std::string z = "    0.0000    0.0000    0.5000";
  EXPECT_NE(text.find("\r\n  1 \"" + std::string(40, 'x') + "\"" + z + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  2 'say \"hi\"'" + Blanks(27) + z + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  3 \"v3\"" + Blanks(33) + z + " box\r\n  4 \"v4\"" + Blanks(33) + z +
                      "\r\n  5 \"v5\"" + Blanks(33) + z + "\r\n"),
            std::string::npos);
  st.options.CheckBox17 = true;  // "Save complete vertex description?"
  text = Write(g, FileArcsEdges, "c.net");
  EXPECT_NE(text.find("\"v4\"" + Blanks(33) + z + " box\r\n"), std::string::npos);
  st.options.CheckBox12 = false;  // "Save coordinates of vertices?"
  text = Write(g, FileArcsEdges, "n.net");
  EXPECT_EQ(text.substr(0, 24), Crlf({"*Vertices 12", "1 \"" + std::string(40, 'x') + "\""}).substr(0, 24));
  EXPECT_NE(text.find("\r\n3 \"v3\"\r\n"), std::string::npos);
  st.options.ReadSaveVertexLabels = false;
  EXPECT_EQ(Write(g, FileArcsEdges, "o.net"), Crlf({"*Vertices 12"}));
}

// A vertex line without a description takes the description of the line
// before when read: an undescribed vertex after a described one is written
// with the default shape, so that "box" does not spread to it on reading.
TEST_F(NetWrite, UndescribedVerticesStayUndescribedWhenReadBack) {
  net1& g = *st.NewEmptyNetwork(7, 0);
  g.vd[1].opis = g.NewDescriptionCell(" box ic Red");
  g.vd[3].opis = g.NewDescriptionCell(" ");  // blanks only: no description either
  g.vd[5].opis = g.NewDescriptionCell("triangle");
  // The description the undescribed vertex 6 reads back with.
  g.vd[7].opis = g.NewDescriptionCell(" ellipse");
  for (const bool complete : {false, true}) {
    st.options.CheckBox17 = complete;  // "Save complete vertex description?"
    const std::string name = Path(complete ? "c.net" : "d.net");
    ASSERT_TRUE(WriteNetworkFile(st, g, name, FileArcsEdges));
    int kind = 0;
    std::int32_t m = 0;
    ASSERT_TRUE(ReadNetworkFile(st, name, kind, m));
    const net1& r = *st.CurrentNetwork;
    EXPECT_EQ(r.VertexDescription(1), " box ic Red");
    for (int v : {2, 3, 4, 6, 7}) EXPECT_EQ(r.VertexDescription(v), " ellipse") << v << complete;
    EXPECT_EQ(r.VertexDescription(5), " triangle");
    // Saving what was read back gives the same file again.
    const std::string again = Path(complete ? "c2.net" : "d2.net");
    ASSERT_TRUE(WriteNetworkFile(st, *st.CurrentNetwork, again, FileArcsEdges));
    EXPECT_EQ(ReadFile(again), ReadFile(name)) << complete;
  }
  // Undescribed vertices before any description are written as they are.
  net1& h = *st.NewEmptyNetwork(3, 0);
  h.vd[3].opis = h.NewDescriptionCell(" box");
  const std::string text = Write(h, FileArcsEdges, "h.net");
  EXPECT_EQ(text.find("ellipse"), std::string::npos) << text;
}

// Vertex descriptions are written as they are: in 8-bit text a character the
// code page lacks is lost, and the report says so; UTF-8 keeps it.
TEST_F(NetWrite, DescriptionsThatEightBitTextCannotHoldAreReported) {
  net1& g = *st.NewEmptyNetwork(3, 0);
  g.vd[1].opis = g.NewDescriptionCell(" box font \xE6\x97\xA5\xE6\x9C\xAC");
  g.vd[2].opis = g.NewDescriptionCell(" box lc Caf\xC3\xA9");  // in Windows-1252
  const auto told = [this] {
    for (const std::string& l : st.report.Lines())
      if (l.find("8-bit text cannot hold") != std::string::npos) return l;
    return std::string();
  };
  Write(g, FileArcsEdges, "e.net");
  EXPECT_EQ(told(), " 1 vertex description holds characters that 8-bit text cannot hold: they were "
                    "written as \"?\". Save with \"Save Files as Unicode UTF8 with BOM?\" on to keep "
                    "them.");
  st.report.Clear();
  st.options.SaveUnicode = true;
  const std::string text = Write(g, FileArcsEdges, "u.net");
  EXPECT_NE(text.find(" box font \xE6\x97\xA5\xE6\x9C\xAC\r\n"), std::string::npos);
  EXPECT_EQ(told(), "");
}

TEST_F(NetWrite, TwoModeListsAndLongLists) {
  net1& g = *st.NewEmptyNetwork(5, 3);
  AddLine(g, 1, 5, 1, 1, 1, true, {}, 0);
  std::string text = Write(g, FileBinaryMatrix, "t.mat");
  EXPECT_EQ(text.substr(0, 15), "*Vertices 5 3\r\n");
  EXPECT_NE(text.find("*Matrix\r\n0 1 \r\n0 0 \r\n0 0 \r\n"), std::string::npos) << text;
  AddLine(g, 1, 2, 1, 1, 1, true, {}, 0);  // within the first mode: written as 1-mode
  text = Write(g, FileBinaryMatrix, "u.mat");
  EXPECT_EQ(text.substr(0, 13), "*Vertices 5\r\n");
  EXPECT_NE(text.find("*Matrix\r\n0 1 0 0 1 \r\n"), std::string::npos);

  net1& big = *st.NewEmptyNetwork(300, 0);
  for (int v = 151; v <= 300; ++v) AddLine(big, 7, v, 1, 1, 1, false, {}, 0);
  text = Write(big, FileLists, "long.net");
  const std::string lists = text.substr(text.find("*Arcslist\r\n") + 11);
  std::vector<std::string> lines;
  for (std::size_t a = 0, b; (b = lists.find("\r\n", a)) != std::string::npos; a = b + 2)
    lines.push_back(lists.substr(a, b - a));
  ASSERT_EQ(lines.size(), 3u);
  // "  7" and 60 members of 4 characters pass 240 characters at the 60th.
  EXPECT_EQ(lines[0].size(), 243u);
  EXPECT_EQ(lines[0].substr(0, 8), "  7 151 ");
  EXPECT_EQ(lines[1].substr(0, 8), "  7 211 ");
  EXPECT_EQ(lines[1].size(), 243u);
  EXPECT_EQ(lines[2].substr(0, 8), "  7 271 ");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 4), " 300");
}

TEST_F(NetWrite, NoLinesOpenFileModeAndFailures) {
  net1& g = *st.NewEmptyNetwork(5, 0);
  g.vsebina = "1. caf\xC3\xA9 (5)";
  EXPECT_EQ(Write(g, FileArcsEdges, "e.net"),
            Crlf({"*Vertices 5", " 1 \"v1\"" + Blanks(33) + "    0.0000    0.0000    0.5000",
                  " 2 \"v2\"" + Blanks(33) + "    0.0000    0.0000    0.5000",
                  " 3 \"v3\"" + Blanks(33) + "    0.0000    0.0000    0.5000",
                  " 4 \"v4\"" + Blanks(33) + "    0.0000    0.0000    0.5000",
                  " 5 \"v5\"" + Blanks(33) + "    0.0000    0.0000    0.5000"}));

  // Open-file mode: the caller's output, a "*Network" line, no log line.
  const std::string before = Log();
  {
    TextWriter out;
    ASSERT_TRUE(out.Create(Path("p.vxp"), false));
    out.WriteOutputLine("*Project");
    EXPECT_TRUE(WriteNetworkFile(st, g, Path("p.vxp"), FileArcsEdges, &out));
    ASSERT_TRUE(out.Close());
  }
  const std::string project = ReadFile(Path("p.vxp"));
  EXPECT_EQ(project.rfind("*Project\r\n*Network caf&#233;\r\n*Vertices 5\r\n", 0), 0u);
  EXPECT_EQ(Log().size(), before.size() + std::string("Msg Saving network to file   ---    " +
                                                      Path("p.vxp") + "\r\n").size());

  p.messages.clear();
  const std::string bad = (dir / "missing" / "x.net").string();
  EXPECT_FALSE(WriteNetworkFile(st, g, bad, FileArcsEdges));
  EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{"It is not possible to write to file " + bad});
  EXPECT_FALSE(p.busy);
  EXPECT_FALSE(WriteNetworkFile(st, g, Path("q"), 11));
  EXPECT_FALSE(fs::exists(Path("q")));
}

// ---- Round trips through the reader ----

struct Snapshot {
  std::vector<std::string> labels, descriptions;
  std::vector<std::vector<double>> coordinates;
  std::vector<std::vector<std::tuple<int, int, bool, int, double, std::string>>> rings;
  std::vector<std::tuple<int, int, bool, int, double, std::string>> all;
  std::vector<std::string> relationNames;
  int n = 0, n2 = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const net1& g, bool ringOrder) {
  Snapshot s;
  s.n = g.dimen;
  s.n2 = g.dimen2;
  auto key = [&](linesp x) {
    const lines& r = g.L(x);
    int t, h;
    LineTailHead(r, t, h);
    return std::make_tuple(t, h, r.edge(), static_cast<int>(r.nnum), r.val, g.LineLabel(x));
  };
  for (int v = 1; v <= g.dimen; ++v) {
    s.labels.push_back(g.vd[v].id);
    s.descriptions.push_back(g.VertexDescription(v));
    std::vector<double> c{g.vd[v].x, g.vd[v].y, g.vd[v].z};
    for (double e : g.ExtraCoordinates(v)) c.push_back(e);
    s.coordinates.push_back(c);
    s.rings.emplace_back();
    ForEachLineAtVertex(g, v, ModeAll, [&](linesp x) { s.rings.back().push_back(key(x)); });
  }
  ForEachLine(g, [&](linesp x) { s.all.push_back(key(x)); });
  if (!ringOrder) {
    for (auto& r : s.rings) std::sort(r.begin(), r.end());
    std::sort(s.all.begin(), s.all.end());
  }
  for (int k = 1; k <= 5; ++k) s.relationNames.push_back(RelationLabel(k, g.mulnet));
  return s;
}

TEST_F(NetWrite, ReadWriteReadGivesTheSameNetwork) {
  // Sections in the order the writer writes them, so that the rings keep
  // their order too.
  const std::string source = Crlf({
      "*Vertices 6 3",
      "1 \"a&#39;b & c\" 0.1000 0.2000 0.5000 box ic Red",
      "2 'say \"hi\"' 0.3000 0.4000 0.6000 0.7000 0.8000 ellipse",
      "3 \"Caf&#233;\" 0.5000 0.5000 0.5000 box ic Red",
      "4 \"d\" 0.1000 0.9000 0.5000 diamond x_fact 2 [1-3]",
      "5 \"e\"",
      "6 \"f\" 0.2000 0.2000 0.5000 ellipse",
      "*Arcs",
      "1 4 2.5",
      "3 5 -1 c Blue",
      "1 4 0.1234567",
      "*Arcs :2 \"Parent &#38; child\"",
      "2 6 3 l \"na&#239;ve\"",
      "*Edges",
      "2 5 1",
      "3 6 7",
      "*Edges :4 \"Spouse\"",
      "1 6 1",
  });
  {
    std::ofstream f(Path("src.net"), std::ios::binary);
    f << source;
  }
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(st, Path("src.net"), kind, m)) << testing::PrintToString(p.MessageTexts());
  net1& first = *st.CurrentNetwork;
  ASSERT_EQ(first.LineCount(), 7u);
  for (const bool unicode : {false, true}) {
    st.options.SaveUnicode = unicode;
    const std::string name = Path(unicode ? "u.net" : "a.net");
    ASSERT_TRUE(WriteNetworkFile(st, first, name, FileArcsEdges));
    ASSERT_TRUE(ReadNetworkFile(st, name, kind, m));
    const Snapshot a = Take(first, true), b = Take(*st.CurrentNetwork, true);
    EXPECT_EQ(a.labels, b.labels);
    EXPECT_EQ(a.descriptions, b.descriptions);
    EXPECT_EQ(a.coordinates, b.coordinates);
    EXPECT_EQ(a.all, b.all);
    EXPECT_EQ(a.rings, b.rings);
    EXPECT_EQ(a.relationNames, b.relationNames);
    EXPECT_EQ(a, b) << unicode;
  }
  // Lists carry the lines without values and descriptions.
  ASSERT_TRUE(WriteNetworkFile(st, first, Path("l.net"), FileLists));
  ASSERT_TRUE(ReadNetworkFile(st, Path("l.net"), kind, m));
  Snapshot a = Take(first, false), b = Take(*st.CurrentNetwork, false);
  for (auto& l : a.all) {
    std::get<4>(l) = 1;
    std::get<5>(l).clear();
  }
  std::sort(a.all.begin(), a.all.end());
  EXPECT_EQ(a.all, b.all);
  EXPECT_EQ(a.labels, b.labels);
  EXPECT_EQ(a.coordinates, b.coordinates);
  EXPECT_EQ(a.descriptions, b.descriptions);
}

// Labels, relation names and line descriptions that hold line breaks or the
// text of an entity ("&#38;#39;" is read as the text "&#39;"): written
// raw, a line break ended its line and the file could not be read again
// ("Error in vertices definition!"), and "&#39;" was written as it stood
// and read back as an apostrophe. In 8-bit text every label reads back as
// itself, in every type that holds labels; in UTF-8, read as it stands, a
// line break is written as a blank, and the report says so. Written again,
// what was read gives the same file.
TEST_F(NetWrite, LabelsWithLineBreaksOrEntityTextReadBackAsThemselves) {
  test::WriteFile(dir / "nl.net", Crlf({"*Vertices 5",
                                        "1 \"a&#10;b\" 0.1 0.2 0.5 box",
                                        "2 \"c&#13;d\"",
                                        "3 \"x&#38;#39;y\"",
                                        "4 \"p&#38;#233;q\"",
                                        "5 'say \"&#13;&#10;\" (&#38;#38;#10; it&#39;s)'",
                                        "*Arcs :2 \"two&#10;lines\"",
                                        "1 2 1 l \"x&#38;#39;&#13;&#10;\"",
                                        "*Edges",
                                        "3 4 2 c Blue"}));
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(st, Path("nl.net"), kind, m));
  net1& g = *st.CurrentNetwork;
  const std::vector<std::string> labels = {"a\nb", "c\rd", "x&#39;y", "p&#233;q",
                                           "say \"\r\n\" (&#38;#10; it's)"};
  ASSERT_EQ(Take(g, false).labels, labels);
  const auto blanked = [](std::string s) {
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
  };
  struct Case {
    int type, kind;
    int broken;  // the texts with line breaks written (labels, names, line descriptions)
  };
  const Case cases[] = {{FileArcsEdges, kNativeNetwork, 5}, {FileLists, kNativeNetwork, 4},
                        {FileListsMin, kNativeNetwork, 4}, {FileValuedMatrix, kNativeNetwork, 4},
                        {FileBinaryMatrix, kNativeNetwork, 4}, {FileUcinetDl, kUcinetDl, 7},
                        {FileBallAndStick, kMoleculeList, 0}};  // always 8-bit
  for (const Case& c : cases) {
    for (const bool unicode : {false, true}) {
      SCOPED_TRACE(std::to_string(c.type) + (unicode ? " utf8" : " 8-bit"));
      st.options.SaveUnicode = unicode;
      st.report.Clear();
      const std::string first = Write(g, c.type, "first");
      ASSERT_TRUE(ReadNetworkFile(st, WithNetworkExtension(Path("first"), c.type), kind, m))
          << testing::PrintToString(p.MessageTexts());
      EXPECT_EQ(kind, c.kind);
      net1& back = *st.CurrentNetwork;
      const bool blanks = unicode && c.broken > 0;
      for (int v = 1; v <= 5; ++v)
        EXPECT_EQ(back.vd[v].id, blanks ? blanked(labels[v - 1]) : labels[v - 1]) << v;
      if (c.type == FileArcsEdges) {
        const Snapshot a = Take(g, false), b = Take(back, false);
        EXPECT_EQ(b.relationNames[1], blanks ? "\"two lines\"" : "\"two\nlines\"");
        EXPECT_EQ(std::get<5>(b.all[0]), blanks ? " l \"x&#39;  \"" : std::get<5>(a.all[0]));
      }
      const std::string told =
          " " + std::to_string(c.broken) +
          " labels, relation names or line descriptions hold line breaks, which a UTF-8 file "
          "cannot hold: they were written as blanks. Save with \"Save Files as Unicode UTF8 with "
          "BOM?\" off to keep them.";
      const std::vector<std::string>& report = st.report.Lines();
      EXPECT_EQ(std::count(report.begin(), report.end(), told), blanks ? 1 : 0);
      if (c.kind == kNativeNetwork) {
        EXPECT_EQ(Write(back, c.type, "second"), first);
      }
    }
  }
}

// What was read from a written file, written again, gives the same file, in
// every native type and both encodings; a relation without a name (2, a line
// of it added here; an empty matrix) keeps its header.
TEST_F(NetWrite, WrittenAgainFromWhatWasReadIsTheSameFile) {
  net1& g = Fixture();
  AddLine(g, 3, 2, 1, 2, 4, false, {}, 0);
  for (const int type : {FileArcsEdges, FileLists, FileListsMin, FileValuedMatrix,
                         FileBinaryMatrix}) {
    for (const bool unicode : {false, true}) {
      SCOPED_TRACE(std::to_string(type) + (unicode ? " utf8" : " 8-bit"));
      st.options.SaveUnicode = unicode;
      const std::string first = Write(g, type, "first");
      EXPECT_NE(first.find(" :2 \"\""), std::string::npos);
      int kind = 0;
      std::int32_t m = 0;
      ASSERT_TRUE(ReadNetworkFile(st, WithNetworkExtension(Path("first"), type), kind, m));
      EXPECT_EQ(Write(*st.CurrentNetwork, type, "second"), first);
    }
  }
}

// A description whose first field is a number with a point (a line without
// coordinates) was written after the coordinates and read back as one of
// them: the description was lost and the file changed at each save.
TEST_F(NetWrite, VertexWordsThatReadAsCoordinatesSaveTheSame) {
  test::WriteFile(dir / "in.net",
                  "*Vertices 3\n1 \"a\" +.1\n2 \"b\" '.5' '.5' box\n3 \"c\" .5 box\n");
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(st, Path("in.net"), kind, m));
  const std::string first = Write(*st.CurrentNetwork, FileArcsEdges, "first.net");
  ASSERT_TRUE(ReadNetworkFile(st, Path("first.net"), kind, m));
  EXPECT_EQ(Write(*st.CurrentNetwork, FileArcsEdges, "second.net"), first);
  const net1& g = *st.CurrentNetwork;
  EXPECT_DOUBLE_EQ(g.vd[1].x, 0.1);
  EXPECT_DOUBLE_EQ(g.vd[2].y, 0.5);
  EXPECT_EQ(g.VertexDescription(2), " box");
  EXPECT_EQ(g.VertexDescription(3), " .5 box");
}

// A description whose first word holds a point was written after the
// coordinates and read back as one of them (a lone CR where a coordinate
// would be, "1.<CR>240 x", was read into the description, written as
// "0.5000 1. 240 x" and read again with 1. as z): the file changed at each
// save. Written with the mark "--" before it, every description reads back
// as written, without a warning, and the file written again is the same.
TEST_F(NetWrite, DescriptionsWhoseFirstWordLooksLikeANumberSurviveASave) {
  struct Case {
    std::string description;  // as held
    std::string written;      // what follows z on the vertex line
  };
  const Case cases[] = {
      {" 1. 240 x", " -- 1. 240 x"},
      {" 1.5 box ic Red", " -- 1.5 box ic Red"},
      {" -0.5 0.5 desc", " -- -0.5 0.5 desc"},  // as the time events reader leaves it
      {"\t.5", " -- \t.5"},                    // a tab quotes the word
      {" '2.5' x", " -- '2.5' x"},
      {" 1.x box", " -- 1.x box"},              // no number: read with a warning before
      {" -- 1.5", " -- -- 1.5"},                // the mark itself, before such a word
      {" -- -- .5", " -- -- .5"},               // ".5" quoted by its point is "5"
      {" -- box", " -- box"},                   // the mark before another word: as it is
      {" 7 1.5 box", " 7 1.5 box"},             // a whole number ends the coordinates
      {" box 1.5", " box 1.5"},
  };
  net1& g = *st.NewEmptyNetwork(static_cast<int>(std::size(cases)), 0);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    datav& d = g.vd[k + 1];
    d.id = "v";
    d.x = 0.25;
    d.opis = g.NewDescriptionCell(cases[k].description);
  }
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "utf8" : "8-bit");
    st.options.SaveUnicode = unicode;
    const std::string first = Write(g, FileArcsEdges, "d1.net");
    for (const Case& c : cases)
      EXPECT_NE(first.find("    0.5000" + c.written + "\r\n"), std::string::npos) << c.written;
    int kind = 0;
    std::int32_t m = 0;
    p.messages.clear();
    ASSERT_TRUE(ReadNetworkFile(st, Path("d1.net"), kind, m));
    EXPECT_TRUE(p.MessageTexts().empty()) << p.MessageTexts().front();
    const net1& back = *st.CurrentNetwork;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const std::string& held = cases[k].description;
      EXPECT_EQ(back.VertexDescription(static_cast<int>(k) + 1), held[0] == ' ' ? held : " " + held);
      EXPECT_EQ(back.vd[k + 1].x, 0.25);
      EXPECT_EQ(back.vd[k + 1].z, 0.5);
      EXPECT_EQ(back.ExtraCoordinates(static_cast<int>(k) + 1).size(), 0u);
    }
    EXPECT_EQ(Write(*st.CurrentNetwork, FileArcsEdges, "d2.net"), first);
  }

  // The line the network reader's round trip found: read with its rest as
  // the description, then saved twice to the same file.
  test::WriteFile(dir / "cr.net", "*Vertices 1\r\n1 \"a\" 0.1 0.2 1.\r240 x\r\n");
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(st, Path("cr.net"), kind, m));
  const std::string once = Write(*st.CurrentNetwork, FileArcsEdges, "cr1.net");
  EXPECT_NE(once.find("    0.5000 -- 1. 240 x\r\n"), std::string::npos) << once;
  ASSERT_TRUE(ReadNetworkFile(st, Path("cr1.net"), kind, m));
  EXPECT_EQ(st.CurrentNetwork->VertexDescription(1), " 1. 240 x");
  EXPECT_EQ(Write(*st.CurrentNetwork, FileArcsEdges, "cr2.net"), once);
}

// An empty label of a ball-and-stick list was written as nothing, so the
// first coordinate came back as the label ("0.1000") and the coordinates
// shifted. It is written as the word "" (and a label that is that word with
// its quotes as entities): both read back as they were, with their
// coordinates.
TEST_F(NetWrite, EmptyAtomLabelsKeepTheirCoordinates) {
  test::WriteFile(dir / "e.net", "*Vertices 3\r\n1 \"\" 0.1 0.2 0.5\r\n2 '\"\"' 0.3 0.4 0.6\r\n"
                                 "3 \"c\" 0.7 0.8 0.9\r\n*Edges\r\n1 2\r\n2 3\r\n");
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(st, Path("e.net"), kind, m));
  const net1& g = *st.CurrentNetwork;
  const std::string text = Write(*st.CurrentNetwork, FileBallAndStick, "e.bs");
  EXPECT_NE(text.find("\r\n\"\"    0.1000    0.2000    0.5000"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n&#34;&#34;    0.3000"), std::string::npos) << text;
  ASSERT_TRUE(ReadNetworkFile(st, Path("e.bs"), kind, m));
  EXPECT_EQ(kind, kMoleculeList);
  const net1& back = *st.CurrentNetwork;
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(back.vd[v].id, g.vd[v].id) << v;
    EXPECT_EQ(back.vd[v].x, g.vd[v].x) << v;
    EXPECT_EQ(back.vd[v].y, g.vd[v].y) << v;
    EXPECT_EQ(back.vd[v].z, g.vd[v].z) << v;
  }
  EXPECT_EQ(test::SortedLines(back), (std::vector<std::string>{"1-2 1.00 r1", "2-3 1.00 r1"}));
}

// A value closer to 0 than the seven decimals show was written as "0", and
// the line of value 0 is not read: saving and reading again lost the line.
TEST_F(NetWrite, SmallLineValuesKeepTheirLinesWhenReadBack) {
  struct Case {
    double value;
    std::string written;
  };
  const Case cases[] = {
      {1e-10, "1e-10"},         {-1e-10, "-1e-10"},   {5.5e-8, "5.5e-08"},
      {9.99e-8, "9.99e-08"},    {4e-300, "4e-300"},   {1e-7, "0.0000001"},
      {1.00000004, "1"},        {0.25, "0.2500000"},
  };
  net1& g = *st.NewEmptyNetwork(2, 0);
  for (const Case& c : cases) AddLine(g, 1, 2, 1, 1, c.value, false, {}, 0);
  const std::string text = Write(g, FileArcsEdges, "small.net");
  for (const Case& c : cases)
    EXPECT_NE(text.find("\r\n 1  2 " + c.written + " \r\n"), std::string::npos) << c.written;
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFile(st, Path("small.net"), kind, m));
  std::vector<double> values;
  ForEachLine(*st.CurrentNetwork, [&](linesp x) { values.push_back(st.CurrentNetwork->L(x).val); });
  ASSERT_EQ(values.size(), std::size(cases));
  // Read back exactly, but for the nearly whole value the writer rounds.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (cases[i].written != "1") { EXPECT_EQ(values[i], cases[i].value) << cases[i].written; }

  // The valued matrix and DL write three decimals: there too a small value
  // keeps its line.
  net1& small = *st.NewEmptyNetwork(3, 0);
  AddLine(small, 1, 2, 1, 1, 0.0004, false, {}, 0);
  AddLine(small, 2, 3, 1, 1, -2e-12, false, {}, 0);
  EXPECT_NE(Write(small, FileValuedMatrix, "small.mat").find("          4e-04"), std::string::npos);
  for (const int type : {FileValuedMatrix, FileUcinetDl}) {
    ASSERT_TRUE(WriteNetworkFile(st, small, Path("small"), type));
    ASSERT_TRUE(ReadNetworkFile(st, WithNetworkExtension(Path("small"), type), kind, m)) << type;
    std::vector<double> back;
    ForEachLine(*st.CurrentNetwork, [&](linesp x) { back.push_back(st.CurrentNetwork->L(x).val); });
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<double>{-2e-12, 0.0004})) << type;
  }
}

// A line value that is an infinity or NaN (MULLINVAL by 1e308, then by 10)
// was written "+Inf", "-Inf" or "Nan" and read back as 1 with a warning; a
// matrix holding one could not be read at all. In every form that holds
// values (arcs and edges, the valued matrix, DL) and both encodings such
// values now read back as themselves, and what was read is written the same.
TEST_F(NetWrite, InfiniteAndNanLineValuesReadBackAsThemselves) {
  const double inf = std::numeric_limits<double>::infinity();
  net1& g = *st.NewEmptyNetwork(3, 0);
  AddLine(g, 1, 2, 1, 1, inf, false, {}, 0);
  AddLine(g, 2, 3, 1, 1, -inf, true, " c Blue", 0);
  AddLine(g, 3, 1, 1, 1, std::numeric_limits<double>::quiet_NaN(), false, {}, 0);
  AddLine(g, 3, 3, 1, 1, 1e308, false, {}, 0);
  // Read under a threshold: a NaN line has no magnitude at or below it.
  st.options.LineReadThreshold = 2;
  const std::string arcs = Write(g, FileArcsEdges, "inf.net");
  for (const char* line : {" 1  2 +Inf \r\n", " 3  1 Nan \r\n", " 2  3 -Inf c Blue\r\n"})
    EXPECT_NE(arcs.find(line), std::string::npos) << line << arcs;
  EXPECT_NE(Write(g, FileValuedMatrix, "inf.mat").find("           +Inf          0.000"),
            std::string::npos);
  const std::vector<std::string> lines = test::SortedLines(g);
  for (const int type : {FileArcsEdges, FileValuedMatrix, FileUcinetDl}) {
    for (const bool unicode : {false, true}) {
      SCOPED_TRACE(std::to_string(type) + (unicode ? " utf8" : " 8-bit"));
      st.options.SaveUnicode = unicode;
      const std::string first = Write(g, type, "first");
      int kind = 0;
      std::int32_t m = 0;
      p.messages.clear();
      ASSERT_TRUE(ReadNetworkFile(st, WithNetworkExtension(Path("first"), type), kind, m));
      EXPECT_TRUE(p.MessageTexts().empty()) << p.MessageTexts().front();
      std::vector<std::string> back = test::SortedLines(*st.CurrentNetwork);
      if (type != FileArcsEdges) {
        // Matrices hold no line descriptions, and an edge of the matrix of a
        // 1-mode network comes back as the arcs of its cells.
        for (std::string& l : back) l = l.substr(0, l.find(" '"));
        EXPECT_EQ(back, (std::vector<std::string>{"1>2 +Inf r1", "2>3 -Inf r1", "3>1 Nan r1",
                                                  "3>2 -Inf r1", "3>3 " + RealToStr(0, 2, 1e308) + " r1"}));
      } else {
        EXPECT_EQ(back, lines);
      }
      EXPECT_EQ(Write(*st.CurrentNetwork, type, "second"), first);
    }
  }

  // The reader takes the other usual spellings as well.
  test::WriteFile(dir / "spelt.net", "*Vertices 2\n*Arcs\n1 2 inf\n2 1 -Infinity x\n1 1 NaN\n"
                                     "*Matrix\nnan INF\n0 -inf\n");
  int kind = 0;
  std::int32_t m = 0;
  p.messages.clear();
  ASSERT_TRUE(ReadNetworkFile(st, Path("spelt.net"), kind, m));
  EXPECT_TRUE(p.MessageTexts().empty()) << p.MessageTexts().front();
  EXPECT_EQ(test::LineList(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2 +Inf r1", "2>1 -Inf r1 ' x'", "1>1 Nan r1",
                                      "1>1 Nan r1 ' '", "1>2 +Inf r1 ' '", "2>2 -Inf r1 ' '"}));
}

}  // namespace
}  // namespace vexal
