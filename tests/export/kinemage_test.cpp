// The kinemage files: a reader of the format written here checks every file
// (known keywords, balanced point identifiers, three coordinates a point),
// the golden text of a small scene, the windows of neighbouring clusters in
// both directions, the vertex lists, the relation groups and the series of
// scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/objects.h"
#include "drawing/session.h"
#include "export/kinemage.h"
#include "export_fixture.h"
#include "objects/partitions.h"

namespace vexal::testing_export {
namespace {

std::vector<std::string> Lines(const std::string& t) {
  std::vector<std::string> out;
  std::istringstream in(t);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Commas become blanks first, so "1.0 8.0 5.0" and "9.0, 2.0, 5.0" both pass. The extra read into
// rest must fail, which refuses a fourth value or trailing text.
bool ThreeNumbers(std::string s) {
  std::replace(s.begin(), s.end(), ',', ' ');
  std::istringstream in(s);
  double a, b, c;
  std::string rest;
  return static_cast<bool>(in >> a >> b >> c) && !(in >> rest);
}

// Reads a kinemage as a viewer would; returns the first problem ("" when none).
std::string CheckFormat(const std::string& text) {
  static const std::set<std::string> keywords = {
      "@text", "@kinemage", "@caption", "@whitebackground", "@fontsizeword", "@zoom", "@thinline",
      "@zclipoff", "@group", "@spherelist", "@labellist", "@balllist", "@vectorlist", "@arrowlist"};
  // The reader's state between lines: inText lets free text through after @text or @caption,
  // inList allows points, and pendingHead is set by a "P " line until a line of bare coordinates
  // completes it.
  bool inText = false, inList = false, pendingHead = false;
  int n = 0;
  for (const std::string& line : Lines(text)) {
    ++n;
    const std::string where = "line " + std::to_string(n) + ": " + line;
    if (!line.empty() && line[0] == '@') {
      const std::string word = line.substr(0, line.find(' '));
      if (!keywords.count(word)) return "unknown keyword, " + where;
      inText = word == "@text" || word == "@caption";
      // Keywords ending in "list" open a list of points. Other keywords close it, so points after
      // a @group need a new list first.
      inList = word.size() > 4 && word.compare(word.size() - 4, 4, "list") == 0;
      if (std::count(line.begin(), line.end(), '{') != std::count(line.begin(), line.end(), '}'))
        return "unbalanced braces, " + where;
      // Checked after the keyword itself, because a list or group must not begin between the two
      // ends of a line.
      if (pendingHead) return "a line without its head, " + where;
      continue;
    }
    if (inText || line.empty()) continue;
    if (!inList) return "a point outside a list, " + where;
    if (line[0] == '{') {
      const std::size_t close = line.find('}');
      // A second "{" before the first "}" means a brace from a label got through. When there is no
      // second one, find gives npos, which is larger than close, and the test passes.
      if (close == std::string::npos || line.find('{', 1) < close) return "unbalanced identifier, " + where;
      if (!ThreeNumbers(line.substr(close + 1))) return "not three coordinates, " + where;
    } else if (line.rfind("P ", 0) == 0) {
      if (!ThreeNumbers(line.substr(2))) return "not three coordinates, " + where;
      pendingHead = true;
    } else {
      if (!ThreeNumbers(line)) return "not three coordinates, " + where;
      if (!pendingHead) return "a head without its tail, " + where;
      pendingHead = false;
    }
  }
  // A file that ends right after a "P " line meets no later keyword to report it, so the flag is
  // looked at once more.
  return pendingHead ? "a line without its head at the end" : "";
}

class KinemageTest : public ExportTest {
 protected:
  // Three vertices in classes 1, 2 and 3; an edge 1-2 and an arc 3 -> 2.
  net1* Small() {
    net1* net = Net({{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.8}});
    net->vsebina = "small";
    // The braces would end the point identifier too early, so the tests expect this label as "a
    // (b)".
    net->vd[1].id = "a {b}";
    net->vd[2].z = 0.3;
    AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
    // The arc has relation 2 and the edge relation 1, which lets RelationGroups tell them apart.
    AddLine(*net, 3, 2, 1, 2, 1.0, false, {}, 0);
    part = NewPartition(st, 3, true);
    // Each vertex gets a class equal to its own number, so a class found in a window also names
    // its vertex.
    for (int v = 1; v <= 3; ++v) part->p[v] = v;
    return net;
  }
  KinemageInputs Inputs(const std::string& name) {
    KinemageInputs in = Named<KinemageInputs>(name);
    in.ColourPartition = in.NeighbourPartition = st.CurrentPartition;
    return in;
  }
  // Exports with a fresh session and runs CheckFormat on the result, so each test that writes
  // through here checks the format too. It expects success; tests of refusals call ExportKinemage
  // themselves.
  std::string Write(const KinemageInputs& in) {
    DrawingSession s(st, o);
    EXPECT_TRUE(ExportKinemage(s, in));
    const std::string t = ReadText(KinemageFileName(in.FileName));
    EXPECT_EQ(CheckFormat(t), "") << t;
    return t;
  }
  // Collects the group names in file order. The prefix "@group {" is 8 characters long, so in
  // "@group {Complete}" the name starts at 8, the brace is at 16 and the length is 16 - 8 = 8.
  std::vector<std::string> Groups(const std::string& t) {
    std::vector<std::string> g;
    for (const std::string& line : Lines(t))
      if (line.rfind("@group", 0) == 0) g.push_back(line.substr(8, line.find('}') - 8));
    return g;
  }

  DrawWindowSettings o;
  // Null until Small() has run, so a test that changes classes must call Small() first.
  clu1* part = nullptr;
};

TEST_F(KinemageTest, SceneOfTheCurrentNetwork) {
  Small();
  const std::string t = Write(Inputs("small"));
  // Coordinates are scaled by 10 and y is turned over: vertex 1 at (0.1, 0.2) becomes 1.0 and 10 -
  // 2 = 8.0. Its z was not set and comes out as 5.0, while the 0.3 of vertex 2 gives 3.0.
  const std::string scene =
      "@kinemage 1\n@caption\nCurrent network: small\n@whitebackground\n@fontsizeword 18\n@zoom 1.00\n"
      "@thinline\n@zclipoff\n@group {Complete} dominant animate movieview = 1\n"
      "@spherelist {0} color=cyan radius= 0.20\n"
      "{a (b)}    1.0000    8.0000    5.0000\n"
      "{v2}    5.0000    5.0000    3.0000\n"
      "{v3}    9.0000    2.0000    5.0000\n"
      "@arrowlist {} color=  yellow radius= 0.200\n"
      "P 9.0000, 2.0000, 5.0000\n5.0000, 5.0000, 3.0000\n"
      "@vectorlist {}  color=  blue\n"
      "P 1.0000, 8.0000, 5.0000\n5.0000, 5.0000, 3.0000\n\n";
  EXPECT_NE(t.find("@text\n" + (dir / "small.kin").string() + "\nFirst network: small\n"), std::string::npos);
  // Compares everything from @kinemage to the end of the file, so extra output after the last line
  // fails as well. The text before it holds the test folder's path and is searched separately.
  EXPECT_EQ(t.substr(t.find("@kinemage")), scene);
  EXPECT_NE(Log().find("E 1 MAGE 0 0 0 \"" + (dir / "small.kin").string() + "\" 1 1.000 1 0"), std::string::npos)
      << Log();
}

// Labels are entity-encoded, line breaks among them: a raw one split the
// point's line, and the text of an entity keeps its "&" encoded.
TEST_F(KinemageTest, LabelsStayOnTheLinesOfTheirPoints) {
  Small()->vd[3].id = "c\r\nd x&#39;y";
  const std::string t = Write(Inputs("small"));
  // The carriage return and the line feed each become an entity, and only the "&" of "&#39;" is
  // encoded, giving "&#38;#39;".
  EXPECT_NE(t.find("\n{c&#13;&#10;d x&#38;#39;y}    9.0000    2.0000    5.0000\n"), std::string::npos) << t;
}

TEST_F(KinemageTest, WindowsOfNeighbouringClusters) {
  Small();
  const struct {
    int b;
    // Three classes with a count of 2 give four windows, since the last class also gets a window
    // without a successor. The sign of the count only turns their order round.
    std::vector<std::string> groups;
  } cases[] = {
      {2, {"Complete", "class=1", "class=2", "class=3", "class=4"}},
      {-2, {"Complete", "class=4", "class=3", "class=2", "class=1"}},
      {0, {"Complete", "class=2", "class=1"}},
  };
  for (const auto& c : cases) {
    // Adding 5 gives the file names w7, w3 and w5, distinct and without a minus sign.
    KinemageInputs in = Inputs("w" + std::to_string(c.b + 5));
    in.UsePartition = true;
    in.Neighbours = c.b;
    const std::string t = Write(in);
    EXPECT_EQ(Groups(t), c.groups) << c.b;
    if (c.b != 2) continue;
    // Window 2 holds classes 1 and 2 and the edge between them; window 4
    // class 3 alone; the arc 3 -> 2 is in window 3 only.
    const std::size_t w2 = t.find("{class=2}"), w3 = t.find("{class=3}"), w4 = t.find("{class=4}");
    // Cuts the text at the group headings, so that a match in one window cannot come from its
    // neighbour. The last piece runs to the end of the file.
    const std::string two = t.substr(w2, w3 - w2), three = t.substr(w3, w4 - w3), four = t.substr(w4);
    EXPECT_NE(two.find("@spherelist {1} color=yellow radius= 0.20\n{a (b)}"), std::string::npos) << two;
    EXPECT_NE(two.find("@spherelist {2}"), std::string::npos);
    EXPECT_NE(two.find("@vectorlist {}  color=  blue\nP 1.0000"), std::string::npos) << two;
    EXPECT_NE(three.find("@arrowlist {}  color=  yellow radius= 0.200\nP 9.0000"), std::string::npos) << three;
    // Each line starts with a "P " point, so its absence means that the window draws no lines.
    EXPECT_EQ(four.find("P "), std::string::npos);
    EXPECT_NE(four.find("{v3}"), std::string::npos);
  }
}

TEST_F(KinemageTest, VertexListsFollowColoursRadiiAndListTypes) {
  net1* net = Net({{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}});
  // Both vertices share one description cell and so one colour, which should put them in a single
  // list.
  net->vd[1].opis = net->vd[2].opis = net->NewDescriptionCell("x ic Red");
  net->vd[3].opis = net->NewDescriptionCell("x ic Green empty");
  net->vd[4].opis = net->NewDescriptionCell("x ic Green");
  AddLine(*net, 3, 4, 1, 1, 1.0, true, "x c Magenta", 0);
  KinemageInputs in = Inputs("lists");
  // These two settings select @labellist and vertex numbers as identifiers, hence "{1}" below
  // instead of a label.
  in.ListType = 2;
  in.LabelMode = 2;
  const std::string t = Write(in);
  // Vertices 1 and 2 share a list; the empty vertex 3 is left out but its
  // line is written in the colour of its label.
  EXPECT_NE(t.find("@labellist {0} color=red\n{1}"), std::string::npos) << t;
  EXPECT_NE(t.find("{2}"), std::string::npos);
  EXPECT_EQ(t.find("{3}"), std::string::npos);
  EXPECT_NE(t.find("@labellist {0} color=green\n{4}"), std::string::npos) << t;
  // The tail is at vertex 3, (0.3, 0.3), written as 3.0 and 10 - 3 = 7.0, although that vertex has
  // no point of its own.
  EXPECT_NE(t.find("@vectorlist {Magenta}  color= magenta\nP 3.0000, 7.0000, 5.0000"), std::string::npos) << t;
}

TEST_F(KinemageTest, RelationGroups) {
  net1* net = Small();
  // Relation names stand in quotes after their numbers. The braces in the second one must turn
  // into parentheses, as in vertex labels.
  net->mulnet = "*1* \"friends\" *2* \"foes {x}\" ";
  KinemageInputs in = Inputs("rel");
  in.Mode = 2;
  const std::string t = Write(in);
  EXPECT_EQ(Groups(t), (std::vector<std::string>{"Complete", "1 friends", "2 foes (x)"}));
  // The first and the last match are the same, so the group of the whole network is written once
  // and not again for each relation.
  EXPECT_EQ(t.find("@group {Complete}"), t.rfind("@group {Complete}"));
  // Each group draws the vertices, then its own lines.
  const std::size_t g1 = t.find("{1 friends}"), g2 = t.find("{2 foes");
  EXPECT_NE(t.substr(g1, g2 - g1).find("@vectorlist {} color=  blue\nP 1.0000"), std::string::npos) << t;
  EXPECT_NE(t.substr(g2).find("@arrowlist {} color=  yellow radius= 0.200\nP 9.0000"), std::string::npos) << t;
}

TEST_F(KinemageTest, SeriesWritesOneSceneForEachNetworkAndLogsTheFirst) {
  Small();
  net1* second = Net({{0.5, 0.5}});
  second->vsebina = "second";
  // Starts the export from the first network in the store, after the second has been added.
  st.CurrentNetwork = st.Networks.front().get();
  // This name already has its extension, and the log line below shows that it is not added twice.
  KinemageInputs in = Inputs("series.kin");
  in.Mode = 1;
  const std::string t = Write(in);
  EXPECT_NE(t.find("@kinemage 1\n@caption\nCurrent network: small\n"), std::string::npos);
  EXPECT_NE(t.find("@kinemage 2\n@caption\nCurrent network: second\n"), std::string::npos);
  EXPECT_EQ(t.find("@kinemage 3"), std::string::npos);
  EXPECT_NE(Log().find("E 1 MAGE 0 0 0 \"" + (dir / "series.kin").string() + "\" 1 1.000 1 1"), std::string::npos)
      << Log();
}

TEST_F(KinemageTest, FarApartClassesAreRefusedAndNothingIsLeft) {
  Small();
  // The value still fits a 32-bit int, but a window for each class number up to it would mean two
  // billion groups.
  part->p[3] = 2000000000;
  KinemageInputs in = Inputs("far.kin");
  in.UsePartition = true;
  DrawingSession s(st, o);
  EXPECT_FALSE(ExportKinemage(s, in));
  EXPECT_FALSE(fs::exists(dir / "far.kin"));
  ASSERT_EQ(p.messages.size(), 1u);
  // A refused export must leave no trace in the log either, just as it leaves no file.
  EXPECT_EQ(Log().find(" MAGE "), std::string::npos);
}

TEST_F(KinemageTest, DialogQuestionsAndCancel) {
  Small();
  DrawingSession s(st, o);
  s.ds.DrawPartition = true;
  // Cancel at the neighbour count writes nothing.
  p.AnswerFile((dir / "c").string(), 3).AnswerCancel();
  EXPECT_FALSE(ExportKinemageDialog(s, ExportDialogSettings{}, 0));
  EXPECT_FALSE(fs::exists(dir / "c.kin"));
  p.AnswerFile((dir / "d").string(), 3).AnswerText("-1").AnswerText("2");
  ASSERT_TRUE(ExportKinemageDialog(s, ExportDialogSettings{}, 0));
  const std::string t = ReadText(dir / "d.kin");
  // The answer 2 doubles the coordinates: 1, 8 and 5 become 2, 16 and 10, while the radius stays
  // 0.20. File type 3 gives @balllist instead of @spherelist.
  EXPECT_NE(t.find("@balllist {1} color=yellow radius= 0.20\n{a (b)}    2.0000   16.0000   10.0000"), std::string::npos)
      << t;
  // The numbers repeat the answers: type 3, size 2.000 and neighbour count -1.
  EXPECT_NE(Log().find("d.kin\" 3 2.000 -1 0"), std::string::npos) << Log();
  ASSERT_GE(p.queries.size(), 2u);
  // Counted from the end because the cancelled run left its queries too; the size was asked last,
  // the neighbour count just before it.
  EXPECT_EQ(p.queries[p.queries.size() - 2].caption, "How many neighbour clusters to show");
}

}  // namespace
}  // namespace vexal::testing_export
