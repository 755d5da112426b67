/*
 * Exports a small clustering tree as an EPS dendrogram and checks both the exact bytes of the file
 * and the pixels Ghostscript makes of it. Tree() must run first in a test, since it puts the
 * network, the hierarchy and an option into st for the export to read. Other tests alter heights,
 * labels or links of that tree, to see values held within the scale and undrawable trees refused
 * without leaving a file.
 */
#include "objects/dendrogram.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>

#include "objects/hierarchy.h"
#include "object_fixture.h"

namespace vexal::objtest {
namespace {

// Supplies one known tree. The export takes the heights from the brackets in the node names, not
// from the level fields, so a test moves a bracket by passing another name.
class DendrogramTest : public ObjectTest {
 protected:
  // Root "R [2]" joins A "[1]" (leaves 1 and 2) and leaf 3; a network of 3.
  hier* Tree(const std::string& rootName = "R [2]", const std::string& aName = "A [1]") {
    st.NewEmptyNetwork(3, 0);
    hier* h = NewHierarchy(st);
    h->dimen = 3;
    h->vsebina = "1. dendro (3)";
    h->k->ime = rootName;
    a = AddHierarchyChild(h->k, aName, "", 0, Plain, 1, 2);
    AddToRing(AddHierarchyChild(a, "v1", "", 0, Plain, 0, 3)->cluster, 1);
    AddToRing(AddHierarchyChild(a, "v2", "", 0, Plain, 0, 4)->cluster, 2);
    AddToRing(AddHierarchyChild(h->k, "v3", "", 0, Plain, 0, 5)->cluster, 3);
    st.options.Edit3 = "20";
    return h;
  }
  vozel* a = nullptr;
};

// The leaves' lines lie at 60, 40 and 20, each label 5 lower. Heights 0 to 2 map to x from 95 to
// 445, so A at height 1 is drawn at 95 + 350 / 2 = 270. A bracket is joined halfway between its
// arms: A's arms at 40 and 60 put the root's upper arm at 50, and the root's own line is at (20 +
// 50) / 2 = 35.
const char* const kExpected =
    "%!PS-Adobe-3.0 EPSF-3.0\r\n"
    "%%Title: 1. dendro (3)\r\n"
    "%%Creator: Vexal: https://vexal.example.org/\r\n"
    "%%CreationDate: 12-12-2026, 12:00:00\r\n"
    "%%BoundingBox: 0 0 465 140\r\n"
    "% height = 90\r\n"
    " \r\n"
    "% step = 20\r\n"
    "% h = 15\r\n"
    "% y0 = 95\r\n"
    "% width = 445\r\n"
    "% line width = 1\r\n"
    "% dmin = 0.00\r\n"
    "% dmax = 2.00\r\n"
    " \r\n"
    "/Helvetica 20 selectfont\r\n"
    "    0 120 moveto\r\n"
    "(Vexal  [0.00,2.00]) show\r\n"
    "325 120 moveto\r\n"
    "    0 95 moveto\r\n"
    "/Helvetica 15 selectfont\r\n"
    "    1 setlinewidth\r\n"
    "    0 55 moveto  ( v1        ) show \r\n"
    "    0 35 moveto  ( v2        ) show \r\n"
    "95 40 moveto 270 40 lineto 270 60 lineto 95 60 lineto stroke\r\n"
    "    0 15 moveto  ( v3        ) show \r\n"
    "95 20 moveto 445 20 lineto 445 50 lineto 270 50 lineto stroke\r\n"
    "445  35 moveto 445  35 lineto stroke \r\n"
    " showpage\r\n"
    "% end end\r\n";

TEST_F(DendrogramTest, WritesThePictureOfABinaryTree) {
  hier* h = Tree();
  ASSERT_TRUE(ExportHierarchyDendrogramEps(st, File("d"), 1));
  EXPECT_EQ(ReadBytes(File("d.eps")), kExpected);
  EXPECT_EQ(Logged().back(), "H 1 HIERDENDRO 1 \"" + File("d.eps") + "\" 1 (3)");
  EXPECT_EQ(h->k->id, 10000001);  // inner nodes renumbered for good
  EXPECT_EQ(a->id, 10000002);
  EXPECT_EQ(a->naprej->id, 3);
}

TEST_F(DendrogramTest, ExtremeHeightsAndLabels) {
  Tree("R [2]", "A [-1]");
  // Parentheses and the backslash have a meaning inside a PostScript string and could end or alter
  // it, so the label must come out with other characters instead.
  st.CurrentNetwork->vd[1].id = "a(b)\\c";
  st.options.Edit9 = "1.5";  // the root lies above dmax, A below dmin
  ASSERT_TRUE(ExportHierarchyDendrogramEps(st, File("x.eps"), 1));
  const std::string eps = ReadBytes(File("x.eps"));
  // A at -1 is held at the left edge, so its arms have no length and its bracket stands at x = 95.
  EXPECT_NE(eps.find("95 40 moveto 95 40 lineto 95 60 lineto 95 60 lineto stroke"), std::string::npos);
  EXPECT_NE(eps.find("95 20 moveto 445 20 lineto 445 50 lineto 95 50 lineto stroke"), std::string::npos);
  EXPECT_NE(eps.find("( a{b}/c    ) show"), std::string::npos);

  // The largest level equal to the smallest: no scale, but a picture.
  st.options.Edit5 = "2";
  // With both limits at 2 the range is 0, and scaling by it would divide by zero. A goes to the
  // left edge and the root to the right.
  st.options.Edit9 = "2";
  ASSERT_TRUE(ExportHierarchyDendrogramEps(st, File("flat.eps"), 2));
  const std::string flat = ReadBytes(File("flat.eps"));
  EXPECT_NE(flat.find("95 40 moveto 95 40 lineto"), std::string::npos);
  EXPECT_NE(flat.find("445  35 moveto 445  35 lineto stroke "), std::string::npos);
  EXPECT_NE(flat.find("    0 55 moveto  (          1) show "), std::string::npos);
}

TEST_F(DendrogramTest, TreesThatCannotBeDrawnWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(hier&)> spoil;
    std::string message;
  } cases[] = {
      {"three children",
       [](hier& h) { AddToRing(AddHierarchyChild(h.k, "v4", "", 0, Plain, 0, 6)->cluster, 3); },
       "Exporting dendrograms to EPS works only for binary hierarchies!"},
      {"no height", [&](hier&) { a->ime = "A"; },
       "Dissimilarities must be stored in nodes of Hierarchy between [ and ]."},
      {"a leaf beyond the network", [&](hier&) { a->naprej->cluster->id = 4; },
       "The dendrogram cannot be drawn: node \"v1\" stands for vertex 4, which is not a "
       "vertex of the network."},
      {"an inner node with one child",
       [&](hier&) {
         // The node is unlinked from its sibling before it is freed, so that the tree handed to
         // the export holds no pointer to it.
         vozel* second = a->naprej->desno;
         a->naprej->desno = nullptr;
         FreeRing(second->cluster);
         delete second;
       },
       "The dendrogram cannot be drawn: node \"A [1]\" has no members and 1 child (two are "
       "needed)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectTest::platform.messages.clear();
    st.Hierarchies.clear();
    st.Networks.clear();
    hier* h = Tree();
    c.spoil(*h);
    EXPECT_FALSE(ExportHierarchyDendrogramEps(st, File("no.eps"), 1));
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
    EXPECT_FALSE(fs::exists(File("no.eps")));
    EXPECT_TRUE(Logged().empty());
  }
}

// Ghostscript renders the picture: the brackets are where they belong.
TEST_F(DendrogramTest, RendersInGhostscript) {
  if (std::system("gs --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "gs not installed: cannot render the dendrogram";
  Tree();
  ASSERT_TRUE(ExportHierarchyDendrogramEps(st, File("g.eps"), 1));
  // -dEPSCrop makes the page as large as the bounding box and -r72 gives one pixel per point, so
  // coordinates of the picture serve as pixel positions.
  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 ";
  ASSERT_EQ(std::system((gs + "-sDEVICE=png16m -sOutputFile=" + File("g.png") + " " +
                         File("g.eps") + " > " + File("gs.out") + " 2>&1")
                            .c_str()),
            0)
      << ReadBytes(File("gs.out"));
  EXPECT_EQ(ReadBytes(File("g.png")).substr(1, 3), "PNG");

  ASSERT_EQ(std::system((gs + "-sDEVICE=ppmraw -sOutputFile=" + File("g.ppm") + " " +
                         File("g.eps") + " > " + File("gs.out") + " 2>&1")
                            .c_str()),
            0);
  const std::string ppm = ReadBytes(File("g.ppm"));
  // The header: four words, "#" comments between them.
  std::size_t pos = 0;
  auto word = [&] {
    for (;;) {
      while (pos < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[pos]))) ++pos;
      if (pos < ppm.size() && ppm[pos] == '#') {
        while (pos < ppm.size() && ppm[pos] != '\n') ++pos;
        continue;
      }
      break;
    }
    const std::size_t start = pos;
    while (pos < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[pos]))) ++pos;
    return ppm.substr(start, pos - start);
  };
  const std::string magic = word();
  // The two variables are initialised from left to right, so the width is read before the height,
  // as the header has them.
  const int w = std::atoi(word().c_str()), h = std::atoi(word().c_str());
  word();  // the largest value
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(w, 465);
  ASSERT_EQ(h, 140);
  // A single whitespace byte ends the header. Pixel bytes may look like whitespace too, so no more
  // than one may be skipped.
  const std::size_t data = pos + 1;
  ASSERT_EQ(ppm.size(), data + static_cast<std::size_t>(w) * h * 3);
  // Dark anywhere within a pixel of the point (x, y) of the picture.
  auto dark = [&](int x, int y) {
    for (int r = 140 - y - 2; r <= 140 - y + 1; ++r)
      for (int c = x - 1; c <= x + 1; ++c) {
        const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + data +
                                                               (static_cast<std::size_t>(r) * w + c) * 3);
        if (p[0] < 128 && p[1] < 128 && p[2] < 128) return true;
      }
    return false;
  };
  EXPECT_TRUE(dark(300, 20));   // the root's lower arm
  EXPECT_TRUE(dark(445, 35));   // the root's bracket
  EXPECT_TRUE(dark(270, 50));   // A's bracket
  EXPECT_TRUE(dark(180, 40));   // A's lower arm
  EXPECT_FALSE(dark(300, 40));  // right of A's arm: background
  EXPECT_FALSE(dark(400, 100));

  // The marks' bounding box: from the labels at the left to the root's line.
  ASSERT_EQ(std::system((gs + "-sDEVICE=bbox " + File("g.eps") + " > " + File("bbox.out") +
                         " 2>&1")
                            .c_str()),
            0);
  const std::string out = ReadBytes(File("bbox.out"));
  const std::size_t at = out.find("%%BoundingBox:");
  ASSERT_NE(at, std::string::npos) << out;
  int x1, y1, x2, y2;
  // In the format two percent signs stand for one, so four match the two in the text.
  ASSERT_EQ(std::sscanf(out.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x1, &y1, &x2, &y2), 4);
  EXPECT_LE(x1, 40);
  EXPECT_GE(x2, 445);
  // The root's line is 1 wide and centred on 445, so its edge reaches 445.5 and the box ends
  // slightly beyond 445.
  EXPECT_LE(x2, 447);
  EXPECT_LE(y1, 19);
  EXPECT_GE(y2, 125);  // the title line at 120
}

}  // namespace
}  // namespace vexal::objtest
