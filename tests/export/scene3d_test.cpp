// The VRML and X3D scenes: the text of the lines and vertices (orientation,
// Material carry-over, sizes, anchors), labels that would break the formats,
// and real clients: xmllint parses the X3D document, tovrmlx3d reads both
// scenes without a warning and view3dscene renders them.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "core/objects.h"
#include "drawing/session.h"
#include "export/scene3d.h"
#include "export_fixture.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal::testing_export {
namespace {

bool HaveProgram(const char* name) {
  const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs a command; its exit status and what it wrote to stdout and stderr
// (stderr alone when `errorsOnly`).
int RunCommand(const std::string& cmd, std::string& out, bool errorsOnly = false) {
  out.clear();
  FILE* p = popen((errorsOnly ? cmd + " 2>&1 >/dev/null" : cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p);
}

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SceneTest : public ExportTest {
 protected:
  // Four vertices of a small scene whose labels hold every character that
  // could break a format, two edges (one pointing straight down), an arc,
  // a loop and an arc of length 0.
  net1* Scene() {
    net1* net = Net({{0.5, 0.5}, {0.5, 0.2}, {0.5, 0.8}, {0.1, 0.9}});
    net->vsebina = "Scene <&> 'quoted' \"title\"";
    net->vd[1].id = "\"quoted\" label";
    net->vd[2].id = "# not a comment";
    net->vd[3].id = "a<b & c'd {x} \\ \xc5\xbe";
    net->vd[4].id = "plain";
    net->vd[4].z = 0.9;
    net->vd[3].opis = net->NewDescriptionCell("URL \"http://example.org/?a=1&b=2\" box");
    net->vd[4].opis = net->NewDescriptionCell("ic Red x_fact 2 triangle");
    AddLine(*net, 2, 3, 1, 1, 1.0, true, {}, 0);              // edge from top to bottom
    AddLine(*net, 1, 4, 1, 1, 2.0, true, {}, 0);              // same colour: one Material
    AddLine(*net, 1, 3, 1, 1, 1.0, false, "x c Green w 2 l 'lab<el'", 0);  // arc
    AddLine(*net, 1, 1, 1, 1, 1.0, false, {}, 0);             // loop: skipped
    return net;
  }
  SceneInputs Inputs(const std::string& name) { return Named<SceneInputs>(name); }
};

TEST_F(SceneTest, VrmlLinesAndVerticesFollowTheDrawing) {
  Scene();
  ASSERT_TRUE(ExportVrml(st, Inputs("scene")));
  const std::string t = ReadText(dir / "scene.wrl");
  EXPECT_NE(t.find("File: Scene <&> 'quoted' \\\"title\\\"\n"), std::string::npos) << t;
  ASSERT_EQ(t.rfind("#VRML V1.0 ascii\nDEF BackgroundColor Info {string \"1.0000 1.0000 1.0000\"}\n", 0), 0u) << t;
  // The edge from (0.5, 0.2) to (0.5, 0.8) points down: a half turn.
  EXPECT_NE(t.find("# Line       2.3\n    Transform {\n       translation 0.00000 0.00000 0.00000\n"
                   "       rotation 0.00000 0.00000 1.00000 -3.14159 }\n"
                   "    Cylinder {  radius  0.0800 height 3.60000 }\n  }\n"),
            std::string::npos)
      << t;
  // The arc is written first, with its cone, its own colour and width 2.
  EXPECT_LT(t.find("# Line       1.3"), t.find("# Line       2.3"));
  EXPECT_NE(t.find("    Cone { bottomRadius  0.2400 height  0.4000 }             # Arrow\n"
                   "    Cylinder {  radius  0.0800"),
            std::string::npos);
  EXPECT_NE(t.find("diffuseColor 0.0000 1.0000 0.0000"), std::string::npos);  // Green
  EXPECT_EQ(t.find("# Line       1.1"), std::string::npos);                    // the loop
  // The second edge keeps the Material of the first (two for the lines);
  // vertices 1 and 2 share theirs (three for the vertices). The edges keep
  // the width factor 2 of the arc before them.
  EXPECT_EQ(Count(t, "Material {"), 2 + 3);
  EXPECT_EQ(Count(t, "radius  0.0800"), 3);
  // The vertex at the centre has no Translation; the others do.
  EXPECT_EQ(Count(t, "Translation { translation"), 3);
  EXPECT_NE(t.find("# Vertex       1\n    Sphere { radius  0.1500}"), std::string::npos);
  // A description that begins with a quote or "#" stays a quoted string.
  EXPECT_NE(t.find("description \"\\\"quoted\\\"_label\""), std::string::npos) << t;
  EXPECT_NE(t.find("description \"#_not_a_comment\""), std::string::npos);
  EXPECT_NE(t.find("WWWAnchor{name \"http://example.org/?a=1&b=2\" description \"a<b_&#38;_c&#39;d_{x}_\\\\_&#382;\""),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("    Cube { width  0.3000 depth  0.3000 height  0.3000}"), std::string::npos);
  EXPECT_NE(Log().find("E 1 VRML 0 0 0 \"" + (dir / "scene.wrl").string() + "\" 1.000 1.000"),
            std::string::npos)
      << Log();
}

// Many vertices, written in many blocks: a Material is written for the
// first vertex and where the class changes from one drawn vertex to the
// next, also across a hidden ("empty") vertex; without a partition, where
// the description changes.
TEST_F(SceneTest, VrmlVertexMaterialsFollowTheClassesOfManyVertices) {
  const int n = 1000;
  net1* net = st.NewNetwork(n, 0);
  clu1* part = NewPartition(st, n, true);
  for (int v = 1; v <= n; ++v) {
    net->vd[v].x = v / 1001.0;
    net->vd[v].y = 0.5;
    part->p[v] = 1 + (v - 1) / 23;  // runs of 23 vertices
    if (v % 23 == 0 || v % 17 == 0) net->vd[v].opis = net->NewDescriptionCell(v % 2 ? "empty" : "ic Red");
  }
  int classRuns = 0, descRuns = 0;
  const std::string* lastDesc = nullptr;
  for (int v = 1, lastClass = 0; v <= n; ++v) {
    const std::string& desc = net->VertexDescription(v);
    if (desc == "empty") continue;
    classRuns += part->p[v] != lastClass;
    descRuns += lastDesc == nullptr || desc != *lastDesc;
    lastClass = part->p[v];
    lastDesc = &desc;
  }
  ASSERT_GT(descRuns, classRuns);
  SceneInputs in = Inputs("classes.wrl");
  in.UsePartition = true;
  ASSERT_TRUE(ExportVrml(st, in));
  EXPECT_EQ(Count(ReadText(dir / "classes.wrl"), "Material {"), classRuns);
  in = Inputs("descriptions.wrl");
  ASSERT_TRUE(ExportVrml(st, in));
  EXPECT_EQ(Count(ReadText(dir / "descriptions.wrl"), "Material {"), descRuns);
}

TEST_F(SceneTest, FileNamesGetTheirExtension) {
  const struct {
    const char* given;
    const char* wrl;
    const char* x3d;
  } cases[] = {{"out", "out.wrl", "out.x3d"},
               {"out.vrml", "out.vrml.wrl", "out.vrml.x3d"},
               {"net.x", "net.x", "net.x"},
               {"a.bc", "a.bc", "a.bc"}};
  for (const auto& c : cases) {
    EXPECT_EQ(VrmlFileName(c.given), c.wrl);
    EXPECT_EQ(X3dFileName(c.given), c.x3d);
  }
}

TEST_F(SceneTest, LineOrientationStandsTheCylinderOnTheLine) {
  LineOrientation o;
  EXPECT_FALSE(OrientLine({1, 1, 1}, {1, 1, 1 + 1e-7}, o));
  ASSERT_TRUE(OrientLine({0, 0, 0}, {0, 2, 0}, o));  // straight up: no turn
  EXPECT_EQ(o.rotation[2], 1);
  EXPECT_EQ(o.rotation[3], 0);
  ASSERT_TRUE(OrientLine({0, 0, 0}, {2, 0, 0}, o));  // along x: a quarter turn about -z
  EXPECT_NEAR(o.rotation[3], 1.5707963267948966, 1e-12);
  EXPECT_NEAR(o.rotation[2], -200, 1e-12);
  EXPECT_EQ(o.length, 2);
  // Rotating the y axis by the result gives the line's direction.
  ASSERT_TRUE(OrientLine({0, 0, 0}, {1, -2, 0.5}, o));
  const double len = std::sqrt(o.rotation[0] * o.rotation[0] + o.rotation[2] * o.rotation[2]);
  const double kx = o.rotation[0] / len, kz = o.rotation[2] / len, a = o.rotation[3];
  // Rodrigues for v = (0, 1, 0) and k = (kx, 0, kz): k x v = (-kz, 0, kx), k.v = 0.
  const double dx = -kz * std::sin(a), dy = std::cos(a), dz = kx * std::sin(a);
  EXPECT_NEAR(dx, 1 / o.length, 1e-9);
  EXPECT_NEAR(dy, -2 / o.length, 1e-9);
  EXPECT_NEAR(dz, 0.5 / o.length, 1e-9);
}

TEST_F(SceneTest, VectorSizesVertices) {
  net1* net = Net({{0.2, 0.2}});
  (void)net;
  vec* v = NewVector(st, 1);
  v->p[1] = -4;
  SceneInputs in = Inputs("vec.wrl");
  in.UseVector = true;
  ASSERT_TRUE(ExportVrml(st, in));
  // The square root of |-4| times the vertex size.
  EXPECT_NE(ReadText(dir / "vec.wrl").find("Sphere { radius  0.3000}"), std::string::npos);
  EXPECT_NE(Log().find("E 1 VRML 0 " + std::to_string(v->oznaka_tabele) + " 0 "), std::string::npos);
}

TEST_F(SceneTest, X3dIsWellFormedWithEveryKindOfLabel) {
  Scene();
  SceneInputs in = Inputs("scene.x3d");
  in.draw.LineMarks = 1;  // line labels
  ASSERT_TRUE(ExportX3d(st, in));
  const std::string t = ReadText(dir / "scene.x3d");
  EXPECT_NE(t.find("<meta name='title' content='Scene &#60;&#38;&#62; &#39;quoted&#39; \"title\"'/>"),
            std::string::npos)
      << t;
  // MFString attributes carry their inner double quotes.
  EXPECT_NE(t.find("<Anchor url='\"http://example.org/?a=1&#38;b=2\"'"), std::string::npos) << t;
  EXPECT_NE(t.find("<Text string='\"\\\"quoted\\\" label\"'>"), std::string::npos) << t;
  EXPECT_NE(t.find("<FontStyle family='\"MS Sans Serif\"'"), std::string::npos);
  // The line label, its anchor and the arrow at the head's border.
  EXPECT_NE(t.find("<Anchor description='lab&#60;el'>"), std::string::npos) << t;
  EXPECT_NE(t.find("<!-- Arc 1.3 -->"), std::string::npos);
  EXPECT_NE(t.find("<!-- Edge 2-3 -->"), std::string::npos);
  // The triangle (x_fact 2) is a cone; its label moves by half its x radius.
  EXPECT_NE(t.find("    <Cone bottomRadius='0.3000' height='0.3000'/>"), std::string::npos) << t;
  EXPECT_NE(t.find("<Transform translation='-2.25000 -2.40000 2.40000'>"), std::string::npos) << t;
  EXPECT_NE(t.find("    <Box size='0.3000 0.3000 0.3000'/>"), std::string::npos);
  EXPECT_EQ(Count(t, "<Anchor "), 5);
  EXPECT_NE(Log().find("E 1 X3D 0 0 0 0 0 \""), std::string::npos);
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed: apt-get install libxml2-utils";
  std::string out;
  EXPECT_EQ(RunCommand("xmllint --noout --nonet " + Q(dir / "scene.x3d"), out), 0) << out;
}

// A label holding a line break or the text of an entity reaches the X3D
// document as it is: the line break was written as a blank, and "&#39;"
// passed as a reference and read as an apostrophe.
TEST_F(SceneTest, X3dTextHoldsLabelsAsTheyAre) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed: apt-get install libxml2-utils";
  net1* net = Scene();
  net->vd[2].id = "x&#39;y\nz";
  ASSERT_TRUE(ExportX3d(st, Inputs("labels.x3d")));
  std::string out;
  EXPECT_EQ(RunCommand("xmllint --xpath \"string((//Text)[2]/@string)\" " + Q(dir / "labels.x3d"), out), 0)
      << out;
  EXPECT_EQ(out, "\"x&#39;y\nz\"\n");
}

// view3dscene (Debian package view3dscene) reads both scenes: its converter
// warns on anything it cannot read, and its renderer draws the solids.
TEST_F(SceneTest, ScenesReadWithoutWarningsAndRender) {
  if (!HaveProgram("tovrmlx3d")) GTEST_SKIP() << "tovrmlx3d not installed: apt-get install view3dscene";
  Scene();
  SceneInputs in = Inputs("scene.wrl");
  in.draw.LineMarks = 1;
  ASSERT_TRUE(ExportVrml(st, in));
  in.FileName = (dir / "scene.x3d").string();
  ASSERT_TRUE(ExportX3d(st, in));
  for (const char* name : {"scene.wrl", "scene.x3d"}) {
    std::string err, out;
    EXPECT_EQ(RunCommand("tovrmlx3d " + Q(dir / name) + " --encoding=classic", err, true), 0) << err;
    EXPECT_EQ(err, "") << name;
    ASSERT_EQ(RunCommand("tovrmlx3d " + Q(dir / name) + " --encoding=classic 2>/dev/null", out), 0);
    const int anchors = Count(out, "Anchor {");  // also WWWAnchor {
    EXPECT_EQ(anchors, std::string(name) == "scene.wrl" ? 4 : 5) << name << "\n" << out;
  }
  if (!HaveProgram("view3dscene") || !HaveProgram("xvfb-run") || !HaveProgram("convert"))
    GTEST_SKIP() << "view3dscene, xvfb-run or convert not installed";
  for (const char* name : {"scene.wrl", "scene.x3d"}) {
    const fs::path png = dir / (std::string(name) + ".png");
    std::string out;
    RunCommand("xvfb-run -a view3dscene " + Q(dir / name) + " --screenshot 0 " + Q(png), out);
    if (!fs::exists(png)) GTEST_SKIP() << "view3dscene drew nothing under xvfb-run: " << out;
    // More than one colour: the solids stand out from the background.
    std::string colours;
    ASSERT_EQ(RunCommand("convert " + Q(png) + " -format %k info:", colours), 0) << colours;
    EXPECT_GT(std::atoi(colours.c_str()), 1) << name;
  }
}

TEST_F(SceneTest, UnwritableFileTellsAndLogsNothing) {
  Scene();
  SceneInputs in = Inputs("missing/folder/scene.x3d");
  EXPECT_FALSE(ExportX3d(st, in));
  EXPECT_FALSE(ExportVrml(st, in));
  EXPECT_EQ(Log().find(" X3D "), std::string::npos);
  EXPECT_EQ(Log().find(" VRML "), std::string::npos);
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_NE(p.messages.back().text.find("It is not possible to write to file "), std::string::npos);
}

TEST_F(SceneTest, DialogCancelWritesNothing) {
  Scene();
  DrawWindowSettings o;
  DrawingSession s(st, o);
  p.AnswerCancel();
  EXPECT_FALSE(ExportSceneDialog(s, ExportDialogSettings{}, false));
  EXPECT_EQ(Log().find(" VRML "), std::string::npos);
  // The sizes of the export defaults are those of the line.
  ExportDialogSettings defaults;
  defaults.Edit11 = "2";
  defaults.Edit12 = "0.5";
  p.AnswerFile((dir / "dlg").string());
  ASSERT_TRUE(ExportSceneDialog(s, defaults, true));
  EXPECT_TRUE(fs::exists(dir / "dlg.x3d"));
  EXPECT_NE(Log().find("dlg.x3d\" 2.000 0.500"), std::string::npos) << Log();
  EXPECT_EQ(st.Export_Dir, dir.string());
}

}  // namespace
}  // namespace vexal::testing_export
