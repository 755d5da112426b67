// The EPS / PS export: the export procedure (file name, write test, log
// line), the document frame of the six modes, every line form, vertices and
// labels, checked in the file text and in Ghostscript's rendering.
#include <cmath>

#include "core/objects.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "drawing/colors.h"
#include "export/eps.h"
#include "export/pstext.h"
#include "export_fixture.h"

namespace vexal::testing_export {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string BoundingBox(const std::string& eps) {
  const auto at = eps.find("%%BoundingBox: ");
  return eps.substr(at + 15, eps.find('\r', at) - at - 15);
}

TEST(EpsNames, ExtensionRule) {
  const struct {
    const char* given;
    int mode;
    const char* expected;
  } cases[] = {{"pic", 5, "pic.ps"},       {"pic", 1, "pic.eps"},   {"pic.eps", 4, "pic.eps"},
               {"pic.e", 2, "pic.e"},      {"dir.x/pic", 3, "dir.x/pic.eps"},
               {"a.long", 6, "a.long.ps"}};
  for (const auto& c : cases) EXPECT_EQ(EpsFileName(c.given, c.mode), c.expected) << c.given;
}

TEST(EpsText, LabelsAndColoursCannotBreakTheDocument) {
  // "(", ")", "\" escaped; non-ASCII in Windows-1252 as octal; controls too.
  EXPECT_EQ(PsStringBody("f(x)\\y"), "f\\(x\\)\\\\y");
  EXPECT_EQ(PsStringBody("\xC3\xA9\x01"), "\\351\\001");
  EXPECT_EQ(PsColour("Red", false), "Red");
  EXPECT_EQ(PsColour("RGB(1,0,0)", true), "1 0 0");
  // An unknown or hostile colour text never reaches the file as it stands.
  EXPECT_EQ(PsColour("Red } def quit {", false), "Black");
  EXPECT_EQ(PsColour("RGB(1,2) quit", true).find("quit"), std::string::npos);
  EXPECT_EQ(PsFontName("Times-Roman"), "Times-Roman");
  EXPECT_EQ(PsFontName("Times) quit"), "Helvetica");
}

TEST(EpsProlog, ColourTableInBothForms) {
  const std::string cmyk = PostScriptPrologText(false), rgb = PostScriptPrologText(true);
  EXPECT_EQ(PrologColours().size(), 97u);
  EXPECT_NE(cmyk.find(" /Mahogany {0 0.85 0.87 0.35 }def"), std::string::npos);
  EXPECT_NE(rgb.find(" /Mahogany {0.65 0.0975 0.0845 }def"), std::string::npos);
  EXPECT_NE(rgb.find(" /WildStrawberry {1 0.04 0.61 }def"), std::string::npos);
  EXPECT_NE(rgb.find(" /Gray05 {0.95 0.95 0.95 }def"), std::string::npos);
  EXPECT_NE(rgb.find("setrgbcolor"), std::string::npos);
  EXPECT_NE(cmyk.find("setcmykcolor"), std::string::npos);
}

TEST_F(ExportTest, LogLineAfterThePictureAndOnlyThen) {
  net1* net = Net({{0.5, 0.5}, {0.2, 0.3}});
  (void)net;
  const std::string before = Log();
  // Unwritable target: one warning, nothing logged, nothing written.
  ExportInputs bad = Inputs("no/such/folder/pic", 1);
  EXPECT_FALSE(ExportEpsOrSvg(st, bad));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].text,
            "It is not possible to write to file " + (dir / "no/such/folder/pic.eps").string());
  EXPECT_EQ(Log(), before);
  EXPECT_FALSE(fs::exists(dir / "shapes.cfg"));

  ExportInputs in = Inputs("pic", 1);
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  EXPECT_EQ(Log(), before + "E 1 EPS 0 0 0 0 0 \"" + (dir / "pic.eps").string() + "\"\r\n");

  // Partition shown, vector shown without a second vector, a second
  // partition of another dimension: 2, 1, 0, 0.
  clu1* part = NewPartition(st, 2, true);
  vec* v = NewVector(st, 2);
  v->p = {0, 1, 4};
  clu1* other = NewPartition(st, 3, true);
  st.CurrentPartition = part;
  st.SecondPartition = other;
  ExportInputs in2 = Inputs("pic2.ps", 4);
  in2.req.PartitionShown = true;
  in2.req.VectorShown = true;
  in2.draw.SecondPartitionforFont1 = true;
  ASSERT_TRUE(ExportEpsOrSvg(st, in2));
  EXPECT_NE(Log().find("E 1 EPS 1 1 0 0 0 \"" + (dir / "pic2.ps").string() + "\"\r\n"),
            std::string::npos);
}

TEST_F(ExportTest, SixModesFrameAndBoundingBox) {
  // One vertex; and a picture whose extents reach beyond its vertices on
  // every side: on the right by a circular line (or its value), on the left
  // by a curve that bows out, at the top by a line label and at the bottom
  // by a vertex label of four pieces; with line labels or with line values.
  net1* one = Net({{0.5, 0.5}});
  net1* reach = Net({{0.3, 0.5}, {0.7, 0.5}, {0.5, 0.35}, {0.5, 0.65}});
  reach->vd[4].id = "a\\nb\\nc\\nd";
  AddLine(*reach, 3, 4, 1, 1, 1.0, true, "K1 -3 K2 120", 0);
  AddLine(*reach, 3, 4, 1, 1, 2.0, true, "A1 80 K1 3 A2 80 K2 3", 0);
  AddLine(*reach, 1, 2, 1, 1, 3.0, false, "L far LR 150 LPHI 90", 0);
  const struct {
    net1* net;
    const char* name;
    int labels;        // vertex labels, and line labels (1) or values (2)
    const char* clip;  // the bounding box of the Clip modes
  } pictures[] = {{one, "m", 0, "  233  233  267  267"},
                  {reach, "r", 1, "   69  104  479  415"},
                  {reach, "v", 2, "   69  104  489  415"}};
  const struct {
    int mode;
    bool prolog;
    const char* page;  // the bounding box of the whole page; none: Clip
  } modes[] = {{1, true, "0 0 640 480"}, {2, true, nullptr}, {3, true, "0 0 500 500"},
               {4, false, "0 0 640 480"}, {5, false, nullptr}, {6, false, "0 0 500 500"}};
  // The body, from the font of the line labels to the logo, after the
  // background box.
  auto body = [&](const std::string& name) {
    const std::string eps = ReadAll(dir / name);
    const std::size_t from = eps.find("/fos  ", eps.find("ColorDict begin GraphPic begin\r\n"));
    return eps.substr(from, eps.find("/vexlogo 0.18", from) - from);
  };
  for (const auto& p : pictures) {
    for (const bool box : {false, true}) {
      for (const auto& c : modes) {
        st.CurrentNetwork = p.net;
        const std::string file = p.name + std::string(box ? "box" : "") + std::to_string(c.mode);
        const std::string name = file + (c.mode >= 4 ? ".ps" : ".eps");
        SCOPED_TRACE(name);
        ExportInputs in = EpsExportInputs(st, (dir / file).string(), c.mode, 640, 480);
        in.req.MarkVerticesUsing = p.labels != 0 ? 1 : 0;
        in.req.LineLabelMode = p.labels;
        if (box) in.defaults.Edit6 = "Yellow";
        ASSERT_TRUE(ExportEpsOrSvg(st, in));
        const std::string eps = ReadAll(dir / name);
        EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title: ", 0), 0u);
        EXPECT_EQ(BoundingBox(eps), c.page != nullptr ? c.page : p.clip);
        EXPECT_EQ(eps.find("/ColorDict 150 dict def") != std::string::npos, c.prolog);
        EXPECT_NE(eps.find("% Straight Arc: type size angle width color pattern x2 y2 x1 y1 sa\r\n"),
                  std::string::npos);
        EXPECT_NE(eps.find("ColorDict begin GraphPic begin\r\n"), std::string::npos);
        EXPECT_EQ(eps.find("/box     ") != std::string::npos, box);
        EXPECT_EQ(eps.substr(eps.size() - 18), "showpage end end\r\n");
        if (c.page == nullptr) {
          // The header's extents were measured before the body was written:
          // they are those that the written body reached.
          in.req.FileName = (dir / ("again" + name)).string();
          ExportContext cx(st, in);
          ASSERT_TRUE(cx.EnsureShapesFile());
          cx.CreateDefaultShape();
          cx.BuildVertexExportTable();
          ASSERT_TRUE(WriteEpsOrPsPicture(cx));
          char reached[64];
          std::snprintf(reached, sizeof reached, "%5lld%5lld%5lld%5lld",
                        std::llround(std::max(cx.MinX - cx.MarginLeft, 0.0)),
                        std::llround(std::max(cx.MinY - cx.MarginBottom, 0.0)),
                        std::llround(cx.MaxX + cx.MarginRight), std::llround(cx.MaxY + cx.MarginTop));
          EXPECT_EQ(BoundingBox(ReadAll(in.req.FileName)), reached);
        } else if (c.mode == 3 || c.mode == 6) {
          // The same body as on the same page with them (Clip).
          const std::string clip = file.substr(0, file.size() - 1) + std::to_string(c.mode - 1) +
                                   (c.mode >= 4 ? ".ps" : ".eps");
          EXPECT_EQ(body(name), body(clip));
          EXPECT_NE(body(name).find("% Vertex:"), std::string::npos);
        }
      }
    }
  }
  EXPECT_FALSE(fs::exists(dir / "tmpeps.tmp"));
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  // The PS files need a prolog in front of them; the EPS ones carry theirs.
  std::ofstream(dir / "prolog.ps", std::ios::binary) << PostScriptPrologText(false);
  for (const char* f : {"m1.eps", "m2.eps", "m3.eps", "m4.ps", "m5.ps", "m6.ps"}) {
    const bool ps = std::string(f).find(".ps") != std::string::npos;
    Png png;
    EXPECT_EQ(RenderWithGhostscript(dir / f, dir, png, !ps, ps ? dir / "prolog.ps" : fs::path()), "")
        << f;
  }
}

TEST_F(ExportTest, BackgroundBoxOnlyWithAColour) {
  Net({{0.5, 0.5}});
  ExportInputs in = Inputs("plain", 3);
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  EXPECT_EQ(ReadAll(dir / "plain.eps").find("/box     "), std::string::npos);
  in.req.FileName = (dir / "framed").string();
  in.defaults.Edit7 = "Red";  // border only: filled White
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  const std::string eps = ReadAll(dir / "framed.eps");
  EXPECT_NE(eps.find("/ic { White } def \r\n/bc { Red } def \r\n/bw { 1 } def \r\n/r { 0 } def \r\n"
                     "/box     250     250       0     250     250 fa\r\n"),
            std::string::npos);
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  Png png;
  ASSERT_EQ(RenderWithGhostscript(dir / "framed.eps", dir, png), "");
  EXPECT_GT(png.R(0, 250), 200);  // the red border at the left edge
  EXPECT_LT(png.G(0, 250), 100);
}

// Vertices and lines land where the layout puts them: page x = x * width,
// y = 0 at the top.
TEST_F(ExportTest, PixelsWhereVerticesAndLinesAre) {
  net1* net = Net({{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}});
  net->vd[1].opis = net->NewDescriptionCell("ellipse ic Red");
  net->vd[2].opis = net->NewDescriptionCell("ellipse ic Green");
  AddLine(*net, 1, 2, 1, 1, 1.0, true, "W 3 C Black", 0);  // a thick black edge
  AddLine(*net, 2, 3, 1, 1, 1.0, false, {}, 0);             // an arc: Black by default
  ExportInputs in = Inputs("pix", 3);
  in.req.VertexScale = 2;  // radius 40 points
  in.req.MarkVerticesUsing = 0;
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  Png png;
  ASSERT_EQ(RenderWithGhostscript(dir / "pix.eps", dir, png), "");
  ASSERT_EQ(png.width, 500);
  ASSERT_EQ(png.height, 500);
  // Vertex 1 at (100, 100) from the top left: red inside.
  EXPECT_GT(png.R(100, 100), 200);
  EXPECT_LT(png.G(100, 100), 80);
  EXPECT_LT(png.B(100, 100), 80);
  // Vertex 2 at (400, 100): green.
  EXPECT_LT(png.R(400, 100), 80);
  EXPECT_GT(png.G(400, 100), 120);
  // Vertex 3 at (250, 400): white inside a black border 40 points away.
  EXPECT_GT(png.R(250, 400), 200);
  EXPECT_TRUE(png.Dark(250, 360) || png.Dark(250, 361) || png.Dark(250, 359));
  // The edge between 1 and 2 at the middle of y = 100; nothing far below it.
  EXPECT_TRUE(png.Dark(250, 100));
  EXPECT_FALSE(png.Dark(250, 130));
  // The arc from 2 to 3 passes (325, 250).
  EXPECT_TRUE(png.Dark(325, 250) || png.Dark(324, 250) || png.Dark(326, 250));
  // Empty page elsewhere.
  EXPECT_FALSE(png.Dark(100, 450));
}

// Every line form, arrows, loops, labels and all default shapes: gs renders
// them without a single complaint.
TEST_F(ExportTest, EveryLineFormAndShapeRendersWithoutErrors) {
  net1* net = Net({{0.1, 0.1}, {0.4, 0.1}, {0.7, 0.1}, {0.1, 0.5}, {0.4, 0.5}, {0.7, 0.5},
                   {0.1, 0.9}, {0.4, 0.9}, {0.7, 0.9}, {0.9, 0.3}});
  const char* shapes[] = {"box",      "ellipse r 3", "diamond q 0.5", "triangle", "cross",
                          "empty",    "box r 4 phi 30", "diamond", "ellipse x_fact 2", "ic Yellow"};
  for (int v = 1; v <= 10; ++v) net->vd[v].opis = net->NewDescriptionCell(shapes[v - 1]);
  net->vd[3].id = "(tricky) \\ label\\nsecond";
  net->vd[4].id = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \x01";
  AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);                          // straight arc
  AddLine(*net, 2, 3, 1, 1, 1.0, false, "A1 30 K1 1 A2 30 K2 1 A B", 0); // Bezier arc
  AddLine(*net, 4, 5, 1, 1, 1.0, false, "K1 -1 K2 10", 0);               // elbow arc
  AddLine(*net, 5, 6, 1, 1, 1.0, true, "K1 -2 K2 40 AP 0.5", 0);         // circular edge + arrow
  AddLine(*net, 7, 8, 1, 1, 1.0, false, "K1 -4", 0);                     // double arc
  AddLine(*net, 8, 9, 1, 1, 1.0, false, "AP 0.5 P Dashed", 0);           // arrow in the middle
  AddLine(*net, 9, 9, 1, 1, 1.0, false, {}, 0);                          // loop
  AddLine(*net, 3, 10, 1, 1, 1.0, false, {}, 0);                         // parallel arcs
  AddLine(*net, 3, 10, 1, 1, 2.0, false, {}, 0);
  AddLine(*net, 10, 3, 1, 1, 3.0, false, "K1 -3 K2 -60 AP 20", 0);       // circular, clockwise
  AddLine(*net, 1, 4, 1, 1, -1.0, true, "L \"f(x) \\\\ n\\nnext\" LP 0.5 LC Red", 0);
  AddLine(*net, 6, 10, 1, 1, 1.0, false, "K1 -1 K2 -10 AP 30 L mid", 0); // elbow, middle arrow
  AddLine(*net, 2, 5, 1, 1, 1.0, false, "A1 20 K1 0.5 AP 0.3 L \"on curve\"", 0);
  AddLine(*net, 7, 9, 1, 1, 1.0, false, "K1 -4 AP 0.5 C RGB(0,128,255) A Zzz P Odd", 0);
  AddLine(*net, 1, 3, 1, 1, 1.0, true, "K1 -1 K2 0 AP 0.5", 0);          // elbow without radius
  for (bool rgb : {false, true}) {
    for (int labels : {1, 2}) {
      // The shapes file of the user: figures and keys read from it.
      ExportInputs in = Inputs(std::string("all") + (rgb ? "rgb" : "cmyk") + std::to_string(labels), 2);
      in.defaults.RGBColors = rgb;
      in.defaults.OverwriteShapes = false;
      in.req.VertexScale = 1;
      in.req.LineLabelMode = labels;
      in.req.MarkVerticesUsing = labels;
      in.draw.PartitionClasses1 = true;
      clu1* part = NewPartition(st, 10, true);
      for (int v = 1; v <= 10; ++v) part->p[v] = v;
      in.req.ClusterPartition = part;
      ASSERT_TRUE(ExportEpsOrSvg(st, in));
    }
  }
  const std::string eps = ReadAll(dir / "allcmyk1.eps");
  for (const char* kind : {"% Arc: ", "% Oval Edge: ", "% OvalArc: ", "% Circular Edge: ",
                           "% CircularArc: ", "% DoubleArc: ", "% DoubleEdge: ", "% Edge: "})
    EXPECT_NE(eps.find(kind), std::string::npos) << kind;
  for (const char* fig : {"/box", "/ellipse", "/diamond", "/tria", "/cross", "/empty"})
    EXPECT_NE(eps.find(std::string(fig) + " "), std::string::npos) << fig;
  EXPECT_NE(eps.find("(\\351t\\351 \\200 \\001) "), std::string::npos);  // label of vertex 4
  EXPECT_NE(eps.find("({tricky} \\\\ label) "), std::string::npos);
  EXPECT_NE(eps.find("(second) "), std::string::npos);
  EXPECT_NE(eps.find("/ArrowB "), std::string::npos);
  EXPECT_EQ(eps.find("/ArrowZzz"), std::string::npos);  // unknown arrow types draw an A
  if (!HaveGhostscript()) GTEST_SKIP() << "gs not installed: pictures not rendered";
  for (const char* f : {"allcmyk1.eps", "allcmyk2.eps", "allrgb1.eps", "allrgb2.eps"}) {
    Png png;
    EXPECT_EQ(RenderWithGhostscript(dir / f, dir, png), "") << f;
  }
}

TEST_F(ExportTest, LineAttributesFromDescriptions) {
  net1* net = Net({{0.2, 0.5}, {0.8, 0.5}, {0.5, 0.2}});
  AddLine(*net, 1, 2, 1, 1, 1.0, false, "1 0 2 Red", 0);  // hooks, width 2x, Red
  AddLine(*net, 2, 3, 1, 1, 1.0, false, {}, 0);            // keeps Red and the width
  AddLine(*net, 1, 3, 1, 1, 1.0, true, "0 0 1 Blue Solid 30 1", 0);  // edge: A1 30, K1 1
  AddLine(*net, 3, 1, 1, 1, -2.0, true, {}, 0);            // negative: dotted
  ExportInputs in = Inputs("attr", 3);
  in.req.MarkVerticesUsing = 0;
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  const std::string eps = ReadAll(dir / "attr.eps");
  // Arc width 1 * 2, colour Red, for both arcs.
  EXPECT_EQ(Count(eps, "    2.00 Red Solid "), 2u);
  // The positional edge is a Bezier edge ("e"); the negative line is dotted.
  EXPECT_NE(eps.find("    2.00 Blue Solid "), std::string::npos);
  EXPECT_NE(eps.find("     e\r\n"), std::string::npos);
  EXPECT_NE(eps.find(" Dots "), std::string::npos);
}

// An arc ends at the nearest hook of its target's outline, its arrow tip
// 1 + border/2 before it; an edge joins the centres.
TEST_F(ExportTest, ArcsEndAtTheNearestHook) {
  net1* net = Net({{0.2, 0.5}, {0.8, 0.5}, {0.8, 0.2}});
  for (int v = 1; v <= 3; ++v) net->vd[v].opis = net->NewDescriptionCell("box");
  AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
  AddLine(*net, 1, 3, 1, 1, 1.0, true, {}, 0);
  AddLine(*net, 2, 3, 1, 1, 1.0, false, {}, 0);
  ExportInputs in = Inputs("hooks", 3);
  in.req.VertexScale = 2;  // boxes of half side 40
  in.req.MarkVerticesUsing = 0;
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  const std::string eps = ReadAll(dir / "hooks.eps");
  // Setback 0.5/2 + 1 + 2 from the left side of box 2 at x = 360.
  EXPECT_NE(eps.find("  356.75  250.00  100.00  250.00    sa"), std::string::npos);
  EXPECT_NE(eps.find("  400.00  400.00  100.00  250.00    se"), std::string::npos);
  // Straight down from 2 to 3 (EPS y upwards): the bottom side of box 3 at 360.
  EXPECT_NE(eps.find("  400.00  356.75  400.00  250.00    sa"), std::string::npos);
}

TEST_F(ExportTest, ParallelArcsBowApart) {
  net1* net = Net({{0.2, 0.5}, {0.8, 0.5}});
  for (int k = 0; k < 3; ++k) AddLine(*net, 1, 2, 1, 1, 1.0, false, {}, 0);
  ExportInputs in = Inputs("par", 3);
  in.req.MarkVerticesUsing = 0;
  ExportContext cx(st, in);
  cx.EnsureShapesFile();
  cx.CreateDefaultShape();
  cx.BuildVertexExportTable();
  cx.InitLineDefaults();
  std::vector<double> a1, k1;
  // Ring order from the oldest line.
  linesp x = net->L(net->l).nextl;
  for (int i = 0; i < 3; ++i, x = net->L(x).nextl) {
    cx.InitLineAttributes(1, 2, x);
    a1.push_back(cx.line.A1);
    k1.push_back(cx.line.K1);
  }
  std::sort(a1.begin(), a1.end());
  EXPECT_EQ(a1, (std::vector<double>{-30, -15, 15}));
  std::sort(k1.begin(), k1.end());
  EXPECT_EQ(k1, (std::vector<double>{0.25, 0.25, 0.5}));
  in.defaults.StraightLinesOnly1 = true;
  ExportContext straight(st, in);
  straight.EnsureShapesFile();
  straight.CreateDefaultShape();
  straight.BuildVertexExportTable();
  straight.InitLineDefaults();
  straight.InitLineAttributes(1, 2, net->l);
  EXPECT_EQ(straight.line.A1, 0);
}

TEST_F(ExportTest, VertexLabelsAndClusterNumbers) {
  net1* net = Net({{0.5, 0.5}, {0.9, 0.5}, {0.2, 0.2}});
  net->vd[1].id = "f(x)";
  net->vd[2].id = "a\\nb";
  net->vd[2].opis = net->NewDescriptionCell("ellipse la 360 lr 0");  // radial label
  clu1* part = NewPartition(st, 3, true);
  part->p = {0, 13, 2, 0};
  ExportInputs in = Inputs("lab", 3);
  in.req.ClusterPartition = part;
  in.draw.PartitionClasses1 = true;
  ASSERT_TRUE(ExportEpsOrSvg(st, in));
  const std::string eps = ReadAll(dir / "lab.eps");
  EXPECT_NE(eps.find("(f{x}) Black     0.00"), std::string::npos);
  EXPECT_NE(eps.find("     l\r\n"), std::string::npos);  // LR 11 by default: "l"
  // Two pieces, the second one font size (15) below, centred ("cl").
  EXPECT_NE(eps.find("(a) Black     0.00  450.00  250.00    cl\r\n(b) Black     0.00  450.00  235.00    cl"),
            std::string::npos);
  // Class 13 is Black in the identity order: numbered in White.
  EXPECT_NE(eps.find("(13) White 0.0  250.00  250.00 cl"), std::string::npos);
  EXPECT_NE(eps.find("(2) Black 0.0"), std::string::npos);
  // Three equal vertices: one set of definitions before vertex 1 only.
  EXPECT_EQ(Count(eps.substr(eps.find("ColorDict begin GraphPic begin")), "/ic { White } def"), 1u);
  EXPECT_EQ(Count(eps, " fa\r\n"), 4u);  // three vertices and the logo
}

TEST_F(ExportTest, VertexAttributesFromDescriptionsPartitionsAndVectors) {
  net1* net = Net({{0.2, 0.2}, {0.4, 0.4}, {0.6, 0.6}, {0.8, 0.8}});
  net->vd[1].opis = net->NewDescriptionCell("ellipse x_fact 2");
  net->vd[2].opis = net->NewDescriptionCell("x_fact 2 ic Red");
  net->vd[3].opis = net->NewDescriptionCell("ic 3");
  ExportInputs in = Inputs("va", 3);
  in.req.VertexScale = 1;
  ExportContext cx(st, in);
  cx.EnsureShapesFile();
  cx.CreateDefaultShape();
  cx.BuildVertexExportTable();
  // OverwriteShapes: ellipse from the file keeps the export defaults: SSize 10, XFact = 1.
  EXPECT_DOUBLE_EQ(cx.table[1].XSize, 2 * cx.ShapeOf(1).SSize);
  EXPECT_DOUBLE_EQ(cx.table[1].YSize, cx.ShapeOf(1).YFact * cx.ShapeOf(1).SSize);
  // No shape word: the current default shape, which is now "ellipse".
  EXPECT_EQ(cx.ShapeOf(2).Name, "ellipse");
  EXPECT_EQ(cx.table[2].IC, "Red");
  EXPECT_EQ(cx.table[3].IC, "White");
  EXPECT_EQ(cx.ShapeOf(4).Name, "ellipse");

  // Partition colours replace ic; vector sizes scale.
  clu1* part = NewPartition(st, 4, true);
  part->p = {0, 1, 2, 3, 4};
  vec* v1 = NewVector(st, 3);  // shorter than the network: never read beyond
  v1->p = {0, 4, 4, 4};
  ExportInputs in2 = Inputs("vb", 3);
  in2.req.VertexScale = 1;
  in2.req.PartitionShown = true;
  in2.req.VectorShown = true;
  in2.req.ColourPartition = part;
  ExportContext c2(st, in2);
  c2.EnsureShapesFile();
  c2.CreateDefaultShape();
  c2.BuildVertexExportTable();
  EXPECT_EQ(c2.table[2].IC, ClusterColor(2, st.options.PartitionColors).s);
  EXPECT_DOUBLE_EQ(c2.table[4].XSize * 2, c2.table[3].XSize);  // sqrt(4) on vertex 3, none on 4
  vec* v2 = NewVector(st, 4);
  v2->p = {0, 9, 9, 9, 9};
  st.CurrentVector = v1;
  st.SecondVector = v2;
  ExportContext c3(st, in2);
  c3.EnsureShapesFile();
  c3.CreateDefaultShape();
  c3.BuildVertexExportTable();
  EXPECT_DOUBLE_EQ(c3.table[3].YSize, 9 * c3.ShapeOf(3).YFact * c3.ShapeOf(3).SSize);
}

}  // namespace
}  // namespace vexal::testing_export

namespace vexal::testing_export {
namespace {

TEST_F(ExportTest, CanStepToNextObjects) {
  net1* a = Net({{0.5, 0.5}, {0.2, 0.2}});
  clu1* p1 = NewPartition(st, 2, true);
  DrawWindowSettings draw;
  draw.Network1 = true;
  st.CurrentNetwork = a;
  EXPECT_FALSE(CanStepToNextObjects(st, p1, draw, false, false));  // the last network
  net1* b = Net({{0.5, 0.5}, {0.1, 0.1}, {0.9, 0.9}});
  st.CurrentNetwork = a;
  EXPECT_TRUE(CanStepToNextObjects(st, p1, draw, false, false));
  EXPECT_FALSE(CanStepToNextObjects(st, p1, draw, true, false));  // partition of 2 vs 3 vertices
  draw.Network1 = false;
  draw.Partition1 = true;
  EXPECT_FALSE(CanStepToNextObjects(st, p1, draw, true, false));  // no next partition
  NewPartition(st, 2, true);
  EXPECT_TRUE(CanStepToNextObjects(st, p1, draw, true, false));
  (void)b;
}

}  // namespace
}  // namespace vexal::testing_export
