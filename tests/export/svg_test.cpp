// The SVG document and its HTML page: escaping, page names, the groups of
// the kinds, the line-value classes and the files' failure paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "export/html.h"
#include "export/svg.h"
#include "svg_fixture.h"

namespace vexal {
namespace {

using testing::CountOf;
using testing::ReadWholeFile;
using testing::SvgFixture;

// Each row gives one input and the results of both escaping functions. They differ only where the
// input holds a complete decimal reference to a character XML allows: "&#233;" is kept by the
// second function, while a hexadecimal, empty or unterminated one has its ampersand escaped by
// both.
TEST(SvgText, EscapingKeepsXmlValidAndLabelsAsTheyAre) {
  const struct {
    const char* in;
    const char* out;
    const char* keeping;  // with references kept (words of descriptions)
  } cases[] = {
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
      {"\"q\" 'x'", "&#34;q&#34; &#39;x&#39;", "&#34;q&#34; &#39;x&#39;"},
      {"\xC3\xA9\xE2\x82\xAC", "&#233;&#8364;", "&#233;&#8364;"},  // non-ASCII as references
      {"x\x01y\x1Fz", "x&#65533;y&#65533;z", "x&#65533;y&#65533;z"},  // control characters XML forbids
      {"t\tn\nr\r", "t&#32;n&#32;r&#32;", "t&#32;n&#32;r&#32;"},      // no raw line breaks in a line
      // A label that holds the text of a reference shows that text.
      {"&#233; ok", "&amp;#233; ok", "&#233; ok"},
      {"&#1; bad", "&amp;#1; bad", "&amp;#1; bad"},  // a forbidden one is never kept
      {"&#x41; &#; &#12", "&amp;#x41; &amp;#; &amp;#12", "&amp;#x41; &amp;#; &amp;#12"},
      {"\xFF\xC3", "&#65533;&#65533;", "&#65533;&#65533;"},  // invalid UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;
    EXPECT_EQ(XmlEscapeKeepingReferences(c.in), c.keeping) << c.in;
  }
  // XML forbids "--" inside a comment and "-" right before its end, so a blank follows each
  // hyphen, the last one included.
  EXPECT_EQ(XmlCommentText("a--b-"), "a- -b- ");
  EXPECT_EQ(XmlCommentText("---"), "- - - ");
}

// An accepted word comes back without its quotes but otherwise unchanged, so "&" is still raw here
// and the letter case of the scheme is kept. A refused word gives an empty string.
TEST(SvgText, OnlyWebAndRelativeLinks) {
  const struct {
    const char* word;
    const char* out;
  } cases[] = {
      {"\"http://example.org/a?b=1&c=2\"", "http://example.org/a?b=1&c=2"},
      {"HTTPS://example.org", "HTTPS://example.org"},
      {"pages/v1.htm", "pages/v1.htm"},
      {"#top", "#top"},
      {"\"javascript:alert(1)\"", ""},
      {"JavaScript:alert(1)", ""},
      {" java script:alert(1)", ""},
      {"data:text/html,<script>", ""},
      {"vbscript:x", ""},
      {"http://a\x01.org", ""},
      {"\"\"", ""},
      {"a/b:c", "a/b:c"},  // a colon after the first "/" is no scheme
  };
  for (const auto& c : cases) EXPECT_EQ(SafeLinkAddress(c.word), c.out) << c.word;
}

TEST(HtmlNames, PageFileEmbeddedNameAndSeriesNames) {
  // Both kinds of slash separate folders, and only a dot in the last part of the name starts an
  // extension: "/tmp/a.b/graph" has none, so ".htm" is appended.
  EXPECT_EQ(HtmlPageFileName("C:\\pics\\net005.svg"), "C:\\pics\\net005.htm");
  EXPECT_EQ(HtmlPageFileName("/tmp/a.b/graph"), "/tmp/a.b/graph.htm");
  EXPECT_EQ(EmbeddedSvgName("C:\\pics\\net005.svg"), "net005.svg");
  EXPECT_EQ(EmbeddedSvgName("/tmp/x/graph.svg"), "graph.svg");
  // The number is read from the digits before the extension; 0 stands for a name without one.
  EXPECT_EQ(SvgPageNumber("x012.svg"), 12);
  EXPECT_EQ(SvgPageNumber("graph.svg"), 0);
  EXPECT_EQ(SvgPageNumber("ab.svg"), 0);
  // The folder is dropped and the three digits are replaced, not appended to: x099 with 100
  // becomes x100. The result is a relative name that works as a link between pages in one folder.
  EXPECT_EQ(NumberedPageName("/tmp/x012.svg", 11), "x011.htm");
  EXPECT_EQ(NumberedPageName("C:\\p\\x099.svg", 100), "x100.htm");
  EXPECT_EQ(NumberedPageName("x001.svg", 2), "x002.htm");
}

TEST(SvgDocument, GeneralKindHasLinesThenVerticesAndAPlainPage) {
  SvgFixture f("general");
  f.MakeNetwork();
  ASSERT_TRUE(f.Export(1, "graph.svg"));
  const std::string svg = ReadWholeFile(f.Path("graph.svg"));
  const std::string page = ReadWholeFile(f.Path("graph.htm"));
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // file begins with the declaration.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 400 400\""), std::string::npos);
  // Vertex 1 at (100, 100), y downwards as on the screen.
  EXPECT_NE(svg.find("<ellipse cx=\"100.00\" cy=\"100.00\""), std::string::npos);
  // Vertex 3 is stored at (0.5, 0.75), which on the 400 x 400 page gives 0.5 * 400 = 200 and 0.75
  // * 400 = 300.
  EXPECT_NE(svg.find("<ellipse cx=\"200.00\" cy=\"300.00\""), std::string::npos);
  EXPECT_EQ(CountOf(svg, "<!-- Vertex: "), 3u);
  // The loop at vertex 3 counts as an arc, next to the arc 1->2.
  EXPECT_EQ(CountOf(svg, "<!-- Arc: "), 2u);
  EXPECT_EQ(CountOf(svg, "<!-- Edge: "), 1u);
  // SVG paints in document order, so the lines must come first for the vertices to cover their
  // ends.
  EXPECT_LT(svg.find("<!-- Arc: "), svg.find("<!-- Vertex: "));
  // Vertex numbers are padded with blanks to a fixed width; the searches for single vertices and
  // edges in these tests depend on that spacing.
  EXPECT_NE(svg.find("<!-- Vertex:     1 -->"), std::string::npos);
  EXPECT_NE(svg.find("</g>         <!-- Layer Network -->\r\n</svg>\r\n"), std::string::npos);
  // The label is escaped, never raw.
  EXPECT_NE(svg.find("a&lt;b&gt;&amp;c &#34;q&#34; &#39;x&#39; &#233;&#65533;&#65533; end"),
            std::string::npos);
  EXPECT_EQ(svg.find("a<b>"), std::string::npos);
  EXPECT_NE(svg.find("<!-- Title: 1. test &lt;net&gt;"), std::string::npos);
  // The hyphens of a label stay together, because only comment text needs them split.
  EXPECT_NE(svg.find(">--dash--<"), std::string::npos) << "labels keep their text";
  // Kind 1: no script, no form; the picture is embedded by its bare name.
  EXPECT_EQ(page.find("hilite_elem"), std::string::npos);
  EXPECT_EQ(page.find("<FORM"), std::string::npos);
  EXPECT_NE(page.find("<EMBED SRC=\"graph.svg\" NAME=\"network\""), std::string::npos);
  EXPECT_NE(page.find("HEIGHT=\"400.00\" WIDTH=\"400.00\""), std::string::npos);
  EXPECT_NE(page.find("<TITLE>1. test &lt;net&gt; &amp; &#34;friends&#34; (3)</TITLE>"),
            std::string::npos);
  EXPECT_EQ(page.find("Previous"), std::string::npos);
  EXPECT_EQ(page.find("Next"), std::string::npos);
}

// Kinds 2 and 8 are each written with both forms of group id. The position of a title in the list
// is its group number, which ties a check box on the page to a group in the picture.
TEST(SvgDocument, GroupsOfTheKindsAndTheirCheckBoxes) {
  const struct {
    int kind;
    int form;
    // For kind 8 these are relations: relation 3 comes first and gets group 0, relation 1 gets
    // group 1, so a group number is not a relation number.
    std::vector<std::string> titles;  // group titles in order
  } cases[] = {
      {2, 1, {"Arcs", "Edges", "VerticesLabels"}},
      {2, 2, {"Arcs", "Edges", "VerticesLabels"}},
      {8, 1, {"3 work &amp; play", "1 friend&lt;ship&gt;"}},
      {8, 2, {"3 work &amp; play", "1 friend&lt;ship&gt;"}},
  };
  for (const auto& c : cases) {
    SvgFixture f("groups");
    f.MakeNetwork();
    f.in.draw.SVG1Tag = c.form;
    ASSERT_TRUE(f.Export(c.kind, "g.svg", c.kind == 8 ? 1 : 0));
    const std::string svg = ReadWholeFile(f.Path("g.svg"));
    const std::string page = ReadWholeFile(f.Path("g.htm"));
    std::size_t at = 0;
    for (std::size_t g = 0; g < c.titles.size(); ++g) {
      // Form 1 passes a bare number to the script. The ids of form 2 begin with a letter, so they
      // have to be quoted as JavaScript strings.
      const std::string id = c.form == 1 ? std::to_string(g) : "'c" + std::to_string(g) + "'";
      const std::string row = "ONCLICK=\"hilite_elem(this," + id + ")\">" + c.titles[g] + "</TD></tr>";
      // Each search starts where the previous row was found, so the rows must also stand in the
      // listed order.
      const std::size_t p = page.find(row, at);
      EXPECT_NE(p, std::string::npos) << c.kind << " form " << c.form << " " << row;
      // After a miss the old position is kept, so the remaining rows are still searched for from a
      // valid place.
      at = p == std::string::npos ? at : p;
      const std::string group = c.form == 1 ? "<g id=\"" + std::to_string(g) + "\">"
                                            : "<g id=\"c" + std::to_string(g) + "\">";
      EXPECT_EQ(CountOf(svg, group), 1u) << c.kind << " " << group;
    }
    EXPECT_EQ(page.find("ArcsLabels"), std::string::npos) << "no line labels, no label groups";
    // There is one row for each group and no other; rows close with a lower-case tag, which this
    // count does not see.
    EXPECT_EQ(CountOf(page, "<TR>"), c.titles.size());
    EXPECT_EQ(CountOf(svg, "<g id=\"c0on\""), c.form == 2 ? 1u : 0u);
    EXPECT_NE(page.find("function hilite_elem"), std::string::npos);
  }
}

TEST(SvgDocument, PartitionKindsGroupLinesByClass) {
  // Index 0 of the partition is not a vertex: vertices 1 and 2 are in class 1, vertex 3 in class
  // 2.
  SvgFixture f("classes");
  f.MakeNetwork();
  clu1 part;
  part.dimen = 3;
  part.p = {0, 1, 1, 2};
  f.in.req.ClusterPartition = &part;
  // Kind 3: the arc 1->2 lies in class 1, the edge 2-3 among clusters.
  ASSERT_TRUE(f.Export(3, "k3.svg"));
  std::string page = ReadWholeFile(f.Path("k3.htm"));
  // Group 0 is reserved for lines between classes, so the groups of the classes carry the class
  // numbers themselves.
  EXPECT_NE(page.find("hilite_elem(this,0)\">Lines among clusters<"), std::string::npos);
  EXPECT_NE(page.find("hilite_elem(this,1)\">1<"), std::string::npos);
  EXPECT_NE(page.find("hilite_elem(this,2)\">2<"), std::string::npos);
  std::string svg = ReadWholeFile(f.Path("k3.svg"));
  EXPECT_LT(svg.find("<!-- Edge:     2    3 -->"), svg.find("<g id=\"1\">"));
  // Kind 5: the edge between classes 1 and 2 is a half line in each group.
  ASSERT_TRUE(f.Export(5, "k5.svg"));
  svg = ReadWholeFile(f.Path("k5.svg"));
  EXPECT_EQ(CountOf(svg, "<!-- Edge:     2    3 -->"), 2u);
  // The edge runs from (300, 100) to (200, 300), so the half line ends at ((300 + 200) / 2, (100 +
  // 300) / 2) = (250, 200).
  EXPECT_NE(svg.find("x2=\"250.00\" y2=\"200.00\""), std::string::npos);  // midpoint
  // Kind 4 writes only the nested-kind script and the page form.
  f.in.draw.SVG1Tag = 2;
  // Form 2 is asked for here, yet the page still passes the plain number 0 to the script.
  ASSERT_TRUE(f.Export(4, "k4.svg"));
  page = ReadWholeFile(f.Path("k4.htm"));
  EXPECT_NE(page.find("for (var i = element_name+1;"), std::string::npos);
  EXPECT_NE(page.find("hilite_elem(this,0)"), std::string::npos) << "kind 4 has the page form only";
}

TEST(SvgDocument, LineValueClassesLeaveEveryMarkAsItWas) {
  SvgFixture f("values");
  f.MakeNetwork();
  // Marks that other commands may rely on.
  std::vector<std::int16_t> before;
  ForEachLine(*f.net, [&](linesp x) {
    // The three lines get the marks 7, 8 and 9. Since they differ, a mark that is reset or moved
    // to another line shows up in the comparison.
    f.net->L(x).k = static_cast<std::int16_t>(7 + before.size());
    before.push_back(f.net->L(x).k);
  });
  auto marks = [&]() {
    std::vector<std::int16_t> now;
    // The lines are visited in the same order as when the marks were set, so the two vectors can
    // be compared entry by entry.
    ForEachLine(*f.net, [&](linesp x) { now.push_back(f.net->L(x).k); });
    return now;
  };
  // Values 1, 5, 2 with the dividing values 1.5 and 3: classes 0, 2, 1.
  f.extras.askDividingValues = [](std::vector<double>& t) {
    t = {1.5, 3};
    return true;
  };
  ASSERT_TRUE(f.Export(7, "k7.svg", 2));
  EXPECT_EQ(marks(), before);
  const std::string page = ReadWholeFile(f.Path("k7.htm"));
  // The intervals are open on the left and closed on the right: a value equal to a dividing value
  // belongs to the lower class.
  EXPECT_NE(page.find(">(...1.50]<"), std::string::npos);
  EXPECT_NE(page.find(">(1.50...3.00]<"), std::string::npos);
  EXPECT_NE(page.find(">(3.00...)<"), std::string::npos);
  // Kind 7: vertex 2 (lines of classes 0 and 2) is written in groups 0 and 2, not 1.
  const std::string svg = ReadWholeFile(f.Path("k7.svg"));
  const std::size_t g0 = svg.find("<g id=\"0\">"), g1 = svg.find("<g id=\"1\">"),
                    g2 = svg.find("<g id=\"2\">");
  // The order is asserted before the text is cut up, since g1 - g0 and g2 - g1 are unsigned and
  // would wrap around if the groups were out of order.
  ASSERT_TRUE(g0 < g1 && g1 < g2 && g2 != std::string::npos);
  EXPECT_EQ(CountOf(svg.substr(g0, g1 - g0), "<!-- Vertex:     2 -->"), 1u);
  EXPECT_EQ(CountOf(svg.substr(g1, g2 - g1), "<!-- Vertex:     2 -->"), 0u);
  EXPECT_EQ(CountOf(svg.substr(g2), "<!-- Vertex:     2 -->"), 1u);
  // The arc 1->2 brings two vertices, the loop at 3 one and the edge 2-3 two. A vertex is repeated
  // in each class that has a line at it.
  EXPECT_EQ(CountOf(svg, "<!-- Vertex: "), 5u);  // 1,2 | 3 | 2,3

  // Without an asker the user is asked, with the extremes of the line values.
  f.extras.askDividingValues = nullptr;
  // The answer must be queued before the export asks for it. Export builds a new writer from
  // extras on each call, so the cleared asker takes effect here.
  f.pf.AnswerText("1.5 3");
  ASSERT_TRUE(f.Export(6, "k6.svg", 1));
  // No answer left over shows that the question was really asked.
  EXPECT_EQ(f.pf.PendingAnswers(), 0u);
  EXPECT_EQ(marks(), before);
  // Kind 6 writes each vertex once, where kind 7 wrote five vertices for the same classes.
  EXPECT_EQ(CountOf(ReadWholeFile(f.Path("k6.svg")), "<!-- Vertex: "), 3u);

  // Cancelling the dividing values makes no picture: no page, and a file
  // of the picture's name stays as it was (a header alone would replace it).
  f.extras.askDividingValues = [](std::vector<double>&) { return false; };
  EXPECT_FALSE(f.Export(7, "cancel.svg", 1));
  EXPECT_EQ(marks(), before);
  EXPECT_FALSE(std::filesystem::exists(f.Path("cancel.svg")));
  EXPECT_FALSE(std::filesystem::exists(f.Path("cancel.htm")));
  {
    // The inner block closes the stream, so the text is on disk before the export runs.
    std::ofstream old(f.Path("k7.svg"), std::ios::binary);
    old << "older picture";
  }
  EXPECT_FALSE(f.Export(7, "k7.svg", 1));
  EXPECT_EQ(ReadWholeFile(f.Path("k7.svg")), "older picture");
}

TEST(SvgDocument, HostileVertexLinksGiveNoScript) {
  SvgFixture f("links");
  f.MakeNetwork();
  // The key word is accepted in either letter case, and may follow other settings in the same
  // description.
  f.net->vd[1].opis = f.net->NewDescriptionCell("ic Red URL \"javascript:alert(document.cookie)\"");
  f.net->vd[2].opis = f.net->NewDescriptionCell("url \"http://example.org/?a=1&b=\\\"><script>\"");
  f.net->vd[3].opis = f.net->NewDescriptionCell("URL pages/v3.htm");
  ASSERT_TRUE(f.Export(1, "links.svg"));
  const std::string svg = ReadWholeFile(f.Path("links.svg"));
  EXPECT_EQ(svg.find("javascript"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_NE(svg.find("<a xlink:href=\"pages/v3.htm\">"), std::string::npos);
  // A vertex whose address is refused must get neither the opening nor the closing tag, or the
  // picture would no longer be well-formed XML.
  EXPECT_EQ(CountOf(svg, "<a xlink:href="), CountOf(svg, "</a>"));
}

TEST(SvgDocument, ShapesBackgroundsAndGradients) {
  SvgFixture f("shapes");
  f.MakeNetwork();
  f.net->vd[1].opis = f.net->NewDescriptionCell("ic Red phi 30");
  f.net->vd[2].opis = f.net->NewDescriptionCell("ic red");
  f.in.defaults.effect3d = true;
  f.in.defaults.Gradients = 1;
  f.in.defaults.Edit6 = "Yellow";
  f.in.defaults.bck_col1 = "Blue";
  ASSERT_TRUE(f.Export(1, "s.svg"));
  const std::string svg = ReadWholeFile(f.Path("s.svg"));
  EXPECT_NE(svg.find("<linearGradient id=\"MyGradient\""), std::string::npos);
  EXPECT_NE(svg.find("fill:url(#MyGradient)"), std::string::npos);
  // "Red" and "red" are two gradients; the rotated ellipse sits at 0, 0.
  EXPECT_EQ(CountOf(svg, "<radialGradient id=\"gRed\""), 1u);
  // XML ids are case-sensitive, so each spelling of a colour needs a gradient of its own.
  EXPECT_EQ(CountOf(svg, "<radialGradient id=\"gred\""), 1u);
  // Positive angles turn clockwise in SVG, where y points down, so phi 30 is written as -30. The
  // rotation is about the origin, which is why the ellipse is centred there.
  EXPECT_NE(svg.find("<g transform=\"rotate(-30.00)\">\r\n<ellipse cx=\"0.00\" cy=\"0.00\""),
            std::string::npos);
  EXPECT_NE(svg.find("fill:url(#gRed)"), std::string::npos);
}

TEST(SvgDocument, UnwritableTargetWarnsAndWritesNothing) {
  SvgFixture f("unwritable");
  f.MakeNetwork();
  // The folders in this path do not exist, so the file cannot be opened for writing.
  EXPECT_FALSE(f.Export(1, "no/such/folder/x.svg"));
  const auto texts = f.pf.MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "It is not possible to write to file " + f.Path("no/such/folder/x.svg").string());
}

TEST(HtmlPage, NextObjectsExistOnlyWhenEveryDimensionFits) {
  SvgFixture f("step");
  f.MakeNetwork();
  DrawWindowSettings draw;
  draw.Network1 = true;
  EXPECT_FALSE(CanStepToNextObjects(f.st, draw, false, false, nullptr)) << "last network";
  // The pointer is kept so that the 3-vertex network can be made current again once a second one
  // has been added.
  net1* first = f.st.CurrentNetwork;
  f.st.NewEmptyNetwork(3, 0);
  f.st.CurrentNetwork = first;
  EXPECT_TRUE(CanStepToNextObjects(f.st, draw, false, false, nullptr));
  clu1 small;
  small.dimen = 2;
  EXPECT_FALSE(CanStepToNextObjects(f.st, draw, true, false, &small)) << "partition of another size";
  f.st.NewEmptyNetwork(5, 0);
  // The current network is now the second one, with 3 vertices, and the next has 5. A partition of
  // dimension 3 fits the current network but not the one to step to.
  f.st.CurrentNetwork = f.st.Networks[1].get();
  clu1 three;
  three.dimen = 3;
  EXPECT_FALSE(CanStepToNextObjects(f.st, draw, true, false, &three)) << "next network has 5 vertices";
}

TEST(HtmlPage, PreviousAndNextLinksOfANumberedSeries) {
  SvgFixture f("series");
  f.MakeNetwork();
  // The Next link depends on this setting; the Previous link follows from the number in the file
  // name. Neither needs the neighbouring page to exist: x011.htm is never written here.
  f.extras.canStepToNext = true;
  ASSERT_TRUE(f.Export(1, "x012.svg"));
  std::string page = ReadWholeFile(f.Path("x012.htm"));
  EXPECT_NE(page.find(" <a href=\"x011.htm\">Previous</a>&nbsp;\r\n"), std::string::npos);
  EXPECT_NE(page.find(" &nbsp;<a href=\"x013.htm\">Next</a>&nbsp;&nbsp;\r\n"), std::string::npos);
  f.extras.canStepToNext = false;
  ASSERT_TRUE(f.Export(1, "x001.svg"));
  page = ReadWholeFile(f.Path("x001.htm"));
  std::string nbsp14, nbsp10;
  for (int i = 0; i < 14; ++i) nbsp14 += "&nbsp;";
  for (int i = 0; i < 10; ++i) nbsp10 += "&nbsp;";
  // Missing links are replaced by runs of 14 and 10 fixed blanks, so both places in the line stay
  // filled. Page 001 has no predecessor, and stepping on is switched off.
  EXPECT_NE(page.find("\r\n " + nbsp14 + "\r\n " + nbsp10 + "\r\n"), std::string::npos);
  EXPECT_EQ(page.find("Previous"), std::string::npos);
  EXPECT_EQ(page.find("Next"), std::string::npos);
}

}  // namespace
}  // namespace vexal
