// The shapes file (default content, blocks, hooks, damaged files) and the
// Bezier geometry of curved lines.
#include <chrono>
#include <cmath>

#include "export/bezier.h"
#include "export/eps.h"
#include "export_fixture.h"

namespace vexal::testing_export {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t e = text.find("\r\n", start);
    out.push_back(text.substr(start, e - start));
    start = e + 2;
  }
  return out;
}

TEST(ShapesFile, DefaultContent) {
  const auto lines = Lines(DefaultShapesFileText());
  ASSERT_EQ(lines.size(), 1177u);
  EXPECT_EQ(lines[0], "SHAPE BOX");
  EXPECT_EQ(lines[17], "10 0.2");
  const auto at = [&](const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  };
  for (const char* l : {"9.8 10", "10 0", "9.890 1", "7.071 45", "10 90", "10.0 -10.0", "0.0 10.0",
                        "-9.8 -10", "10    90", "10   180", "10   270", "10    0", "font Helvetica"})
    EXPECT_TRUE(at(l)) << l;
  // The complete CROSS block.
  const std::vector<std::string> cross = {
      "SHAPE CROSS", "cross",    "s_size    10", "x_fact     1", "y_fact     1", "phi  0",
      "ic White",    "bc Plum",  "bw 1",         "lc Black",     "la 0",         "lr 15",
      "lphi 45",     "fos 15",   "font Helvetica", "HOOKS POLAR", "10    90",     "10   180",
      "10   270",    "10    0",  "ENDSHAPE"};
  const auto it = std::search(lines.begin(), lines.end(), cross.begin(), cross.end());
  EXPECT_NE(it, lines.end());
}

class Shapes : public ExportTest {
 protected:
  std::unique_ptr<ExportContext> Context(bool overwrite) {
    in = Inputs("s", 3);
    in.defaults.OverwriteShapes = overwrite;
    in.req.VertexScale = 1;
    auto cx = std::make_unique<ExportContext>(st, in);
    EXPECT_TRUE(cx->EnsureShapesFile());
    cx->CreateDefaultShape();
    return cx;
  }
  void WriteShapes(const std::string& text) {
    std::ofstream(dir / "shapes.cfg", std::ios::binary) << text;
  }
  ExportInputs in;
};

TEST_F(Shapes, CreatedWhenMissingAndKeptWhenTheUsersOwn) {
  Net({{0.5, 0.5}});
  auto cx = Context(true);
  EXPECT_EQ(ReadAll(dir / "shapes.cfg"), DefaultShapesFileText());
  // A short file with a shape block of the user's own is not replaced; a
  // short file without one is.
  WriteShapes("SHAPE MINE\r\nbox\r\nENDSHAPE\r\n");
  Context(true);
  EXPECT_EQ(ReadAll(dir / "shapes.cfg"), "SHAPE MINE\r\nbox\r\nENDSHAPE\r\n");
  WriteShapes("nothing here\n");
  Context(true);
  EXPECT_EQ(ReadAll(dir / "shapes.cfg"), DefaultShapesFileText());
}

TEST_F(Shapes, BlocksKeysAndHooks) {
  Net({{0.5, 0.5}});
  WriteShapes(
      "SHAPE Fancy\n"
      "box\n"
      "s_size 5\nx_fact 2\nphi 90\nic 7\nbc Red\nfont  Times-Roman\nunknown 3\n"
      "HOOKS CIRC\n10 7\n"
      "ENDSHAPE\n"
      "SHAPE Bare\nellipse\nENDSHAPE\n"
      "SHAPE Last");
  auto cx = Context(false);
  std::string name = "Fancy";
  cx->LoadShapeFromFile(name);
  const int i = cx->FindShape("Fancy");
  ASSERT_GE(i, 0);
  const ShapeRecord& s = cx->shapes[static_cast<std::size_t>(i)];
  EXPECT_EQ(s.Figure, "box");
  EXPECT_DOUBLE_EQ(s.SSize, 5);
  EXPECT_DOUBLE_EQ(s.XFact, 2);
  EXPECT_NEAR(s.Phi, kPi / 2, 1e-12);
  EXPECT_EQ(s.IC, "White");  // a number as interior colour
  EXPECT_EQ(s.BC, "Red");
  EXPECT_EQ(s.Font, "Times-Roman");
  EXPECT_DOUBLE_EQ(s.Q, 0.5);
  // Hooks at 7, 14, ..., 357 and 364 degrees after the centre.
  ASSERT_EQ(s.Hooks.size(), 1u + 52u);
  EXPECT_NEAR(s.Hooks.back().Angle * 180 / kPi, 364, 1e-9);
  EXPECT_DOUBLE_EQ(s.Hooks[1].Radius, 10);
  EXPECT_EQ(cx->CurrentDefaultShape, "Fancy");
  // A block without HOOKS keeps the generated hooks; the type test is exact
  // and case-sensitive, so "Bare" is an ellipse type with 360 hooks.
  std::string bare = "Bare";
  cx->LoadShapeFromFile(bare);
  EXPECT_EQ(cx->shapes.back().Hooks.size(), 361u);
  // A SHAPE line that is the last line of the file is not found.
  std::string last = "Last";
  cx->LoadShapeFromFile(last);
  EXPECT_EQ(last, "Bare");
  EXPECT_TRUE(cx->shapeProblems.empty());
}

// The last line is the last line, with a final line end or without one.
TEST_F(Shapes, HeaderOnTheLastLineIsNotFoundWhateverTheLineEnd) {
  Net({{0.5, 0.5}});
  for (const char* end : {"", "\n", "\r\n"}) {
    WriteShapes(std::string("SHAPE Bare\nellipse\nENDSHAPE\nSHAPE Last") + end);
    auto cx = Context(false);
    std::string bare = "Bare", last = "Last";
    cx->LoadShapeFromFile(bare);
    cx->LoadShapeFromFile(last);
    EXPECT_EQ(last, "Bare") << "line end \"" << end << "\"";
    EXPECT_LT(cx->FindShape("Last"), 0);
  }
}

// Damaged or hostile files: one clear message, defaults, a valid picture.
TEST_F(Shapes, DamagedFilesFallBackToDefaults) {
  net1* net = Net({{0.3, 0.3}, {0.7, 0.7}, {0.5, 0.2}});
  net->vd[1].opis = net->NewDescriptionCell("Evil");
  net->vd[2].opis = net->NewDescriptionCell("Huge");
  net->vd[3].opis = net->NewDescriptionCell("Nowhere");
  AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
  AddLine(*net, 2, 3, 1, 1, 1.0, false, {}, 0);
  WriteShapes(
      "SHAPE Evil\n"
      "box } def quit {\n"
      "ic Red } def quit {\n"
      "bc (x) show\n"
      "font Helvetica) quit (\n"
      "HOOKS SPIRAL\n1 2\n"
      "HOOKS CIRC\n10 0\n"
      "ENDSHAPE\n"
      "SHAPE Huge\nellipse\ns_size 1e300\nx_fact 1e308\nr abc\n"
      "HOOKS CIRC\n10 0.000001\nENDSHAPE\n");
  ExportInputs in = Inputs("evil", 3);
  in.defaults.OverwriteShapes = false;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text.rfind("Shapes file " + (dir / "shapes.cfg").string() + ": ", 0), 0u);
  EXPECT_NE(p.messages[0].text.find("Default values are used instead."), std::string::npos);
  const std::string eps = ReadAll(dir / "evil.eps");
  EXPECT_EQ(eps.find("quit"), std::string::npos);
  EXPECT_EQ(eps.find("(x) show"), std::string::npos);

  // Binary data: not read at all.
  std::string binary = "SHAPE X\n";
  binary += std::string("\0\x01\xff\xfe", 4);
  WriteShapes(binary + std::string(2000, '\x7f'));
  p.messages.clear();
  ExportInputs in2 = Inputs("bin", 3);
  in2.defaults.OverwriteShapes = false;
  ASSERT_TRUE(ExportEpsOrSvg(st, in2));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_NE(p.messages[0].text.find("binary"), std::string::npos);
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  for (const char* f : {"evil.eps", "bin.eps"}) {
    Png png;
    EXPECT_EQ(RenderWithGhostscript(dir / f, dir, png), "") << f;
  }
}

TEST(Bezier, AnglesAndLengths) {
  EXPECT_EQ(Sign(0), 0);
  EXPECT_EQ(Sign(-3), -1);
  EXPECT_DOUBLE_EQ(DegToRad(360), 0);
  EXPECT_DOUBLE_EQ(DegToRad(-90), -kPi / 2);
  EXPECT_DOUBLE_EQ(DegToRad(-450), -kPi / 2);
  const struct {
    double in, out;
  } norm[] = {{-30, 330}, {370, 10}, {760, 400}};
  for (const auto& c : norm) {
    double a = c.in;
    NormalizeAngle(a);
    EXPECT_DOUBLE_EQ(a, c.out) << c.in;
  }
  // A straight curve from (0,0) to (3,0).
  const BezierCoeffs line = BezierCoefficients(0, 0, 3, 0, 1, 0, 2, 0);
  EXPECT_NEAR(BezierArcLength(0, 1, 0.0001, line), 3, 1e-9);
  EXPECT_NEAR(BezierParamAtLength(1.5, line), 0.5, 1e-4);
  EXPECT_NEAR(BezierParamAtLength(0.75, line), 0.75, 1e-4);
  // A curved one: the parameter found gives the asked length to the end.
  const BezierCoeffs curve = BezierCoefficients(0, 0, 100, 0, 0, 80, 100, 80);
  const double total = BezierArcLength(0, 1, 0.0001, curve);
  const double t = BezierParamAtLength(total / 3, curve);
  EXPECT_NEAR(BezierArcLength(t, 1, 0.0001, curve), total / 3, 0.01);
}

TEST(Bezier, DegenerateCurvesEnd) {
  // All four points equal: speed 0 everywhere. Lengths beyond the curve, 0
  // and negative lengths, a cusp with zero speed at t = 0.5, and non-finite
  // coefficients all give a parameter in 0..1 at once.
  const BezierCoeffs point = BezierCoefficients(5, 5, 5, 5, 5, 5, 5, 5);
  const BezierCoeffs cusp = BezierCoefficients(0, 0, 0, 0, 10, 0, 10, 0);
  const BezierCoeffs line = BezierCoefficients(0, 0, 3, 0, 1, 0, 2, 0);
  const BezierCoeffs bad = BezierCoefficients(0, 0, NAN, 1e308, 1e308, 0, 0, 0);
  const struct {
    const BezierCoeffs* c;
    double L;
  } cases[] = {{&point, 1}, {&point, 0}, {&cusp, 5}, {&line, 10}, {&line, -1}, {&bad, 1}, {&line, NAN}};
  for (const auto& c : cases) {
    const double t = BezierParamAtLength(c.L, *c.c);
    EXPECT_TRUE(t >= 0 && t <= 1) << c.L << " " << t;
  }
  EXPECT_DOUBLE_EQ(BezierParamAtLength(10, line), 0);
  EXPECT_DOUBLE_EQ(BezierParamAtLength(-1, line), 1);
}

}  // namespace
}  // namespace vexal::testing_export
