// The adjacency matrix picture: geometry by size, the cells as Ghostscript
// renders them (black for the largest value, grey at half, red for negative,
// green for 0, an edge in both rows, an arc in its tail's row), labels made
// safe, the permuted picture with partition colours and separators, the
// cells of many rows in their order, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/objects.h"
#include "core/store.h"
#include "export/export_fixture.h"
#include "export/matrixeps.h"
#include "objects/partitions.h"

namespace vexal::testing_export {
namespace {

class MatrixEpsTest : public ExportTest {
 protected:
  net1* Numbered(int n) {
    net1* net = st.NewEmptyNetwork(n, 0);
    for (int v = 1; v <= n; ++v) net->vd[v].id = "v" + std::to_string(v);
    return net;
  }
  std::string Write(const std::string& name, const MatrixEpsOptions& o = {}) {
    EXPECT_TRUE(ExportMatrixEps(st, (dir / name).string(), o));
    return ReadText(dir / (name + ".eps"));
  }
  static bool Has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
  }
};

TEST_F(MatrixEpsTest, CellSizeFollowsTheSmallerSide) {
  struct Case {
    int n, twoMode;
    const char* box;
    const char* fontLine;
  } const cases[] = {
      {15, 0, "%%BoundingBox: 0 0 665 695", "/Helvetica 18 selectfont"},  // cells of 30, margin 165
      {16, 0, "%%BoundingBox: 0 0 470 500", "/Helvetica 15 selectfont"},  // cells of 20, margin 110
      {26, 0, "%%BoundingBox: 0 0 345 375", "/Helvetica 8 selectfont"},   // cells of 10, margin 55
      // 2-mode: 10 rows, 30 columns: the smaller side gives cells of 30.
      {40, 10, "%%BoundingBox: 0 0 1115 545", "/Helvetica 18 selectfont"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    net1* net = Numbered(c.n);
    net->dimen2 = c.twoMode;
    AddLine(*net, 1, c.n, 1, 1, 2.5, false, {}, 0);
    const std::string text = Write("size" + std::to_string(c.n));
    EXPECT_TRUE(Has(text, c.box));
    EXPECT_TRUE(Has(text, c.fontLine));
    EXPECT_TRUE(Has(text, "(Vexal - shadow [0.00,2.50]) show")) << "a positive smallest value counts as 0";
  }
}

TEST_F(MatrixEpsTest, GhostscriptShowsTheCells) {
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  net1* net = Numbered(4);
  AddLine(*net, 1, 2, 1, 1, 2.0, false, {}, 0);   // arc 1->2, the largest value: black
  AddLine(*net, 1, 3, 1, 1, 1.0, false, {}, 0);   // half of it: grey 0.50
  AddLine(*net, 2, 3, 1, 1, -1.0, false, {}, 0);  // negative: red
  AddLine(*net, 3, 4, 1, 1, 0.0, false, {}, 0);   // zero: green
  AddLine(*net, 1, 4, 1, 1, 2.0, true, {}, 0);    // an edge: in both rows
  Write("cells");
  Png png;
  ASSERT_EQ(RenderWithGhostscript(dir / "cells.eps", dir, png), "");
  // 4 vertices: cells of 30, margin 165, H = 315; the picture is H + 50 high.
  const int e = 30, m = 165, H = 315;
  ASSERT_EQ(png.height, H + 50);
  auto centre = [&](int r, int p, int& x, int& y) {
    x = m + p * e + e / 2;
    y = png.height - (H - r * e + e / 2);
  };
  // Colours by kind: CMYK green renders as a dark green through the
  // renderer's colour profile, so kinds are told by which channel leads.
  auto kind = [&](int x, int y) -> std::string {
    const int r = png.R(x, y), g = png.G(x, y), b = png.B(x, y);
    if (r < 40 && g < 40 && b < 40) return "black";
    if (r > 230 && g > 230 && b > 230) return "white";
    if (std::abs(r - g) < 15 && std::abs(g - b) < 15 && r > 110 && r < 150) return "grey";
    if (r > 200 && g < 90 && b < 90) return "red";
    if (g > r + 80 && g > b + 50) return "green";
    return "other " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
  };
  struct Cell {
    int r, p;
    const char* kind;
  } const cells[] = {
      {1, 2, "black"}, {1, 3, "grey"}, {2, 3, "red"}, {3, 4, "green"},
      {1, 4, "black"}, {4, 1, "black"},  // the edge
      {2, 1, "white"},                   // the arc 1->2 is not in row 2
  };
  for (const Cell& c : cells) {
    int x, y;
    centre(c.r, c.p, x, y);
    EXPECT_EQ(kind(x, y), c.kind) << "row " << c.r << " column " << c.p;
  }
}

TEST_F(MatrixEpsTest, CellsOfManyRowsComeRowByRowInRingOrder) {
  // Enough rows for the cells to be made in many runs of rows, on several
  // threads: they still come row after row, each row's in the order of its
  // vertex's ring.
  const int n = 5000;
  net1* net = Numbered(n);
  for (int v = 1; v <= n; ++v) {
    AddLine(*net, v, v % n + 1, 1, 1, 1, false, {}, 0);
    AddLine(*net, v, (v + 6) % n + 1, 1, 1, 1, false, {}, 0);
  }
  const std::string text = Write("rows");
  std::vector<std::pair<long, long>> cells;  // (x, y) of each cell line, in file order
  for (std::size_t at = 0; (at = text.find(" sqw\n", at)) != std::string::npos; ++at) {
    const std::size_t begin = text.rfind('\n', at) + 1;
    long x = 0, y = 0;
    double grey = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + begin, "%lf %ld %ld", &grey, &x, &y), 3);
    cells.emplace_back(x, y);
  }
  ASSERT_EQ(cells.size(), 2u * n);
  const long e = cells[0].second - cells[2].second;  // the height of a row
  ASSERT_GT(e, 0);
  for (int v = 1; v <= n; ++v) {
    SCOPED_TRACE(v);
    std::vector<int> columns;
    ForEachLineAtVertex(*net, v, ModeOutput, [&](linesp x) { columns.push_back(OtherEnd(net->L(x), v)); });
    ASSERT_EQ(columns.size(), 2u);
    const auto& first = cells[2 * (v - 1)];
    const auto& second = cells[2 * (v - 1) + 1];
    EXPECT_EQ(first.second, cells[0].second - (v - 1) * e);
    EXPECT_EQ(second.second, first.second);
    EXPECT_EQ(second.first - first.first, (columns[1] - columns[0]) * e);
  }
}

TEST_F(MatrixEpsTest, LabelsAreSafeAndCut) {
  net1* net = Numbered(3);
  net->vd[1].id = "a(b)";
  net->vd[2].id = "back\\slash) show (x";
  net->vd[3].id = "a label much longer than twenty characters";
  AddLine(*net, 1, 2, 1, 1, 1, true, {}, 0);
  const std::string text = Write("labels");
  EXPECT_TRUE(Has(text, "5 261 moveto (a{b}) show"));
  EXPECT_TRUE(Has(text, "5 231 moveto (back\\\\slash} show {x) show"));
  EXPECT_TRUE(Has(text, "5 201 moveto (a label much longer ) show"));
  EXPECT_TRUE(Has(text, "219  5 moveto gsave 90 rotate (a{b}) show grestore"));

  MatrixEpsOptions numbers;
  numbers.labelMode = 2;
  const std::string numbered = Write("numbers", numbers);
  EXPECT_TRUE(Has(numbered, "5 261 moveto (         1) show"));
  EXPECT_TRUE(Has(numbered, "219  5 moveto gsave 90 rotate (          1) show grestore"));
}

TEST_F(MatrixEpsTest, PermutedWithPartitionSeparatorsAndColours) {
  net1* net = Numbered(4);
  AddLine(*net, 1, 2, 1, 1, 1, true, {}, 0);
  clu1* perm = NewPartition(st, 4, false);
  perm->p = {0, 4, 2, 3, 1};
  clu1* part = NewPartition(st, 4, true);
  part->p = {0, 1, 1, 2, 2};  // rows 4, 2, 3, 1: classes 2, 1, 2, 1
  MatrixEpsOptions o;
  o.permuted = true;
  p.Answer(Button::Yes);
  const std::string text = Write("permuted", o);
  // Row 1 shows vertex 4; its edge 1-2 is in rows 2 (vertex 2) and 4 (vertex 1):
  // column positions 4 and 2.
  EXPECT_TRUE(Has(text, "5 291 moveto (v4) show"));
  EXPECT_TRUE(Has(text, "0.00 285 255 sqw"));  // row 2 (vertex 2), column 4 (vertex 1)
  EXPECT_TRUE(Has(text, "0.00 225 195 sqw"));  // row 4 (vertex 1), column 2 (vertex 2)
  // Every change of class alternates the label colour; a separator per change.
  EXPECT_NE(text.find("Black setcmykcolor\n5 291 moveto (v4) show\nGray setcmykcolor\n5 261 moveto (v2) show\n"
                      "Black setcmykcolor\n5 231 moveto (v3) show\nGray setcmykcolor\n"),
            std::string::npos);
  EXPECT_TRUE(Has(text, "Solid 165 285 330 285 se"));
  EXPECT_TRUE(Has(text, "Solid 225 165 225 330 se"));
  ASSERT_EQ(p.queries.size() + p.messages.size(), 1u);

  // With partition colours the labels take their class colours.
  o.partitionColours = true;
  p.Answer(Button::No);
  const std::string coloured = Write("coloured", o);
  EXPECT_EQ(coloured.find("Gray setcmykcolor\n5 261"), std::string::npos);
  EXPECT_EQ(coloured.find(" se\n", coloured.find("newpath")), std::string::npos) << "no separators on No";
}

TEST_F(MatrixEpsTest, Refusals) {
  net1* net = Numbered(3);
  AddLine(*net, 1, 2, 1, 1, 1, true, {}, 0);
  MatrixEpsOptions o;
  o.permuted = true;
  NewPartition(st, 2, false);
  EXPECT_FALSE(ExportMatrixEps(st, (dir / "small").string(), o));
  clu1* twice = NewPartition(st, 3, false);
  twice->p = {0, 1, 1, 3};  // not a permutation: vertex 2 would have no row
  EXPECT_FALSE(ExportMatrixEps(st, (dir / "twice").string(), o));
  EXPECT_FALSE(ExportMatrixEps(st, (dir / "no/such/folder/m").string(), {}));
  const auto shown = p.MessageTexts();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Network and Permutation of equal size needed!");
  EXPECT_NE(shown[1].find("is not a permutation of 1..3"), std::string::npos);
  EXPECT_EQ(shown[2], "It is not possible to write to file " + (dir / "no/such/folder/m.eps").string());
  EXPECT_FALSE(fs::exists(dir / "small.eps"));
  EXPECT_FALSE(fs::exists(dir / "twice.eps"));
}

}  // namespace
}  // namespace vexal::testing_export

namespace vexal::testing_export {
namespace {

// Clusters 1 = {1, 2, 3, 4} with all 12 arcs among them, 2 = {5, 9},
// 3 = {6, 7, 8, 10} with one edge 6-7; arcs 5->1, 5->2, 9->1.
class PartitionMatrixTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    net1* net = st.NewEmptyNetwork(10, 0);
    for (int v = 1; v <= 10; ++v) net->vd[v].id = "v" + std::to_string(v);
    for (int a = 1; a <= 4; ++a)
      for (int b = 1; b <= 4; ++b)
        if (a != b) AddLine(*net, a, b, 1, 1, 1, false, {}, 0);
    AddLine(*net, 6, 7, 1, 1, 1, true, {}, 0);
    AddLine(*net, 5, 1, 1, 1, 1, false, {}, 0);
    AddLine(*net, 5, 2, 1, 1, 1, false, {}, 0);
    AddLine(*net, 9, 1, 1, 1, 1, false, {}, 0);
    NewPartition(st, 10, true)->p = {0, 1, 1, 1, 1, 2, 3, 3, 3, 2, 3};
  }
  std::string Write(const std::string& name, const PartitionMatrixOptions& o) {
    EXPECT_TRUE(ExportPartitionMatrixEps(st, (dir / name).string(), o));
    return ReadText(dir / (name + ".eps"));
  }
  bool Reported(const std::string& line) const {
    const auto& lines = st.report.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static bool Has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
  }
};

TEST_F(PartitionMatrixTest, ClusterByClusterSumsAndStructuralDensities) {
  Write("clusters", {});
  // A complete cluster has density 1; the edge inside cluster 3 counts from both ends.
  EXPECT_TRUE(Reported("         4-#v1               12         0         0"));
  EXPECT_TRUE(Reported("         2-#v5                3         0         0"));
  EXPECT_TRUE(Reported("         4-#v6                0         0         2"));
  EXPECT_TRUE(Reported("           #v1            1.000     0.000     0.000"));
  EXPECT_TRUE(Reported("           #v5            0.375     0.000     0.000"));
  EXPECT_TRUE(Reported("           #v6            0.000     0.000     0.167"));
}

TEST_F(PartitionMatrixTest, OpenedClusterStandsVertexByVertex) {
  PartitionMatrixOptions o;
  o.rowCluster = o.columnCluster = 2;
  const std::string text = Write("opened", o);
  // Rows #1, 5, 9, #3; a vertex against a cluster it is not in: lines / |h|.
  EXPECT_TRUE(Reported("           #v1            1.000     0.000     0.000     0.000"));
  EXPECT_TRUE(Reported("            v5            0.500     0.000     0.000     0.000"));
  EXPECT_TRUE(Reported("            v9            0.250     0.000     0.000     0.000"));
  EXPECT_TRUE(Has(text, "Gray setcmykcolor\n5 261 moveto ( v5       ) show\nBlack setcmykcolor"));
  // Separators above the first opened vertex and above the cluster after them.
  EXPECT_TRUE(Has(text, "Solid 165 285 330 285 se"));
  EXPECT_TRUE(Has(text, "Solid 165 225 330 225 se"));
  EXPECT_TRUE(Has(text, "Solid 225 165 225 330 se"));
  EXPECT_TRUE(Has(text, "Solid 285 165 285 330 se"));

  // Delta: a single vertex against a cluster divides by the most lines any
  // row vertex sends into it (3, from each vertex of cluster 1).
  o.delta = true;
  o.labelMode = 2;
  Write("delta", o);
  // Numbers: row labels filled on the left.
  EXPECT_TRUE(Reported(std::string(20, ' ') + "5     0.667     0.000     0.000     0.000"));
  EXPECT_TRUE(Reported("Density (delta) of lines among clusters and vertices in selected clusters"));
}

TEST_F(PartitionMatrixTest, GhostscriptShowsTheDensities) {
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  PartitionMatrixOptions o;
  o.rowCluster = o.columnCluster = 2;
  Write("opened", o);
  Png png;
  ASSERT_EQ(RenderWithGhostscript(dir / "opened.eps", dir, png), "");
  const int e = 30, m = 165, H = 315;
  auto grey = [&](int r, int q) { return png.R(m + q * e + e / 2, png.height - (H - r * e + e / 2)); };
  EXPECT_LT(grey(1, 1), 30);   // density 1
  EXPECT_NEAR(grey(2, 1), 128, 20);  // 0.5
  EXPECT_GT(grey(4, 4), 200);  // empty
}

TEST_F(PartitionMatrixTest, Refusals) {
  // Too many cells: every vertex a cluster of its own in a large network.
  net1* big = st.NewEmptyNetwork(2100, 0);
  clu1* fine = NewPartition(st, 2100, true);
  for (int v = 1; v <= 2100; ++v) fine->p[v] = v;
  EXPECT_FALSE(ExportPartitionMatrixEps(st, (dir / "big").string(), {}));
  // A 2-mode network whose partition puts a first-mode vertex after the second mode's clusters.
  big->dimen2 = 1000;
  fine->p[1] = 3000;
  EXPECT_FALSE(ExportPartitionMatrixEps(st, (dir / "mixed").string(), {}));
  const auto shown = p.MessageTexts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "The matrix would have 2100 x 2100 cells; at most 4000000 can be drawn. Open up fewer "
                      "vertices or merge clusters.");
  EXPECT_EQ(shown[1], "In a 2-mode network the partition must number the clusters of the first mode below those "
                      "of the second mode!");
  EXPECT_FALSE(fs::exists(dir / "big.eps"));
  EXPECT_FALSE(fs::exists(dir / "mixed.eps"));
}

}  // namespace
}  // namespace vexal::testing_export
