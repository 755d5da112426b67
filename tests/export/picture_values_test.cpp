// The numbers of the 3D pictures (MDL MOL, kinemage, VRML, X3D) are numbers
// their readers get back: a point that a file cannot hold (an infinity, a
// NaN, a coordinate that runs out of MOL's fixed columns) is refused before
// anything is written, and fails the line as a failed write does; and the
// factors of a picture's log line read back as the factors it was made with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "core/objects.h"
#include "core/text.h"
#include "drawing/session.h"
#include "export/kinemage.h"
#include "export/molecule.h"
#include "export/scene3d.h"
#include "export_fixture.h"
#include "objects/vectors.h"

namespace vexal::testing_export {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The words of the last line of the log, from its file name's closing quote on.
std::vector<std::string> LoggedFactors(const std::string& log) {
  const std::size_t end = log.rfind("\r\n");
  const std::size_t start = log.rfind("\r\n", end - 1) + 2;
  const std::string line = log.substr(start, end - start);
  std::istringstream in(line.substr(line.rfind('"') + 1));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class PictureValues : public ExportTest {
 public:  // the cases of the tables call them
  // Three vertices, an edge and an arc.
  net1* Triangle() {
    net1* net = Net({{0.1, 0.2}, {0.9, 0.5}, {0.5, 0.95}});
    AddLine(*net, 1, 2, 1, 1, 1.0, true, {}, 0);
    AddLine(*net, 2, 3, 1, 1, 1.0, false, {}, 0);
    return net;
  }
  bool Mol(const std::string& name, float resize) {
    MoleculeInputs in = Named<MoleculeInputs>(name);
    in.Resize = resize;
    return ExportMdlMol(st, in);
  }
  // With `infiniteVector` the vertices are sized by a vector that holds an
  // infinity.
  bool Mage(const std::string& name, float resize, bool infiniteVector = false) {
    KinemageInputs in = Named<KinemageInputs>(name);
    in.Resize = resize;
    if (infiniteVector) {
      vec* v = NewVector(st, 3);
      v->p[1] = 1, v->p[2] = kInfinity, v->p[3] = 4;
      in.UseVector = true;
    }
    DrawWindowSettings o;
    DrawingSession s(st, o);
    return ExportKinemage(s, in);
  }
  bool Vrml(const std::string& name, double vertexFactor = 1) {
    SceneInputs in = Named<SceneInputs>(name);
    in.VertexSize = vertexFactor * 0.15;
    return ExportVrml(st, in);
  }
  bool X3d(const std::string& name) { return ExportX3d(st, Named<SceneInputs>(name)); }
};

TEST_F(PictureValues, PointsTheFileCannotHoldAreRefusedBeforeWriting) {
  const struct Case {
    const char* name;
    std::function<void(net1&)> change;  // of the triangle
    std::function<bool(PictureValues&)> write;
    const char* file;
    const char* holds;
  } cases[] = {
      {"MOL, coordinates that run into the next column", nullptr,
       [](PictureValues& t) { return t.Mol("wide.mol", 1e10f); }, "wide.mol", "-9999.9999 to 99999.9999"},
      {"MOL, a negative coordinate one column too wide", [](net1& n) { n.vd[2].x = -1000; },
       [](PictureValues& t) { return t.Mol("negative.mol", 1); }, "negative.mol", "-9999.9999 to 99999.9999"},
      {"MOL, a coordinate that is NaN", [](net1& n) { n.vd[3].z = std::nan(""); },
       [](PictureValues& t) { return t.Mol("nan.mol", 1); }, "nan.mol", "-9999.9999 to 99999.9999"},
      {"kinemage, a coordinate that is infinite", [](net1& n) { n.vd[1].y = -kInfinity; },
       [](PictureValues& t) { return t.Mage("inf.kin", 1); }, "inf.kin", "single precision"},
      {"kinemage, the radius of an infinite vector value", nullptr,
       [](PictureValues& t) { return t.Mage("radius.kin", 1, true); },
       "radius.kin", "finite radii"},
      {"VRML, a coordinate that is infinite", [](net1& n) { n.vd[2].x = kInfinity; },
       [](PictureValues& t) { return t.Vrml("inf.wrl"); }, "inf.wrl", "single precision"},
      {"X3D, a coordinate that is NaN", [](net1& n) { n.vd[2].z = std::nan(""); },
       [](PictureValues& t) { return t.X3d("nan.x3d"); }, "nan.x3d", "single precision"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;
    st.Vectors.clear();
    st.CurrentVector = nullptr;
    net1* net = Triangle();
    if (c.change) c.change(*net);
    p.messages.clear();
    const std::string log = Log();
    const int failures = st.WriteFailures;
    EXPECT_FALSE(c.write(*this));
    EXPECT_FALSE(fs::exists(dir / c.file));
    ASSERT_EQ(p.messages.size(), 1u);
    const std::string& warning = p.messages[0].text;
    EXPECT_EQ(warning.rfind("Vertex ", 0), 0u) << warning;
    EXPECT_NE(warning.find((dir / c.file).string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.holds), std::string::npos) << warning;
    EXPECT_EQ(st.WriteFailures, failures + 1);
    EXPECT_EQ(Log(), log);
  }
}

// The factors as the log gives them read back as the factors used, up to
// the largest size a scene takes.
TEST_F(PictureValues, LoggedFactorsReadBackAsTheFactorsUsed) {
  Triangle();
  ASSERT_TRUE(Mol("small.mol", 1e-4f));
  EXPECT_EQ(StrToSingleOrZero(LoggedFactors(Log()).at(0)), 1e-4f) << Log();
  ASSERT_TRUE(Mage("small.kin", 1.0f / 3));
  EXPECT_EQ(StrToSingleOrZero(LoggedFactors(Log()).at(1)), 1.0f / 3) << Log();
  ASSERT_TRUE(Vrml("big.wrl", 3e38));
  const std::vector<std::string> factors = LoggedFactors(Log());
  EXPECT_DOUBLE_EQ(std::stod(factors.at(0)), 3e38) << Log();
  EXPECT_EQ(factors.at(1), "1.000");
}

// A size or resize factor is never negative, nor beyond single precision
// (ten times it for a resize factor): such a picture is refused with the
// value's own message, before anything is written or logged.
TEST_F(PictureValues, SizesOutsideTheirRangeAreRefused) {
  Triangle();
  const struct {
    const char* file;
    std::function<bool(PictureValues&)> write;
    const char* message;
  } cases[] = {
      {"neg.mol", [](PictureValues& t) { return t.Mol("neg.mol", -1); }, "Resize factor must be a number from 0 to 3.4e37!"},
      {"huge.mol", [](PictureValues& t) { return t.Mol("huge.mol", 1e300f); }, "Resize factor must be a number from 0 to 3.4e37!"},
      {"neg.kin", [](PictureValues& t) { return t.Mage("neg.kin", -0.5f); }, "Resize factor must be a number from 0 to 3.4e37!"},
      {"huge.kin", [](PictureValues& t) { return t.Mage("huge.kin", 1e38f); }, "Resize factor must be a number from 0 to 3.4e37!"},
      {"neg.wrl", [](PictureValues& t) { return t.Vrml("neg.wrl", -1); }, "Size of Vertices must be a number from 0 to 3.4e38!"},
      {"huge.wrl", [](PictureValues& t) { return t.Vrml("huge.wrl", 1e308); }, "Size of Vertices must be a number from 0 to 3.4e38!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    p.messages.clear();
    const std::string log = Log();
    EXPECT_FALSE(c.write(*this));
    EXPECT_FALSE(fs::exists(dir / c.file));
    EXPECT_EQ(p.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(Log(), log);
  }
}

// Open Babel reads the coordinates of a MOL file as they were written, up to
// the edges of the columns.
TEST_F(PictureValues, OpenBabelReadsCoordinatesUpToTheColumnEdges) {
  net1* net = Triangle();
  // 10 x 1000 x the layout: 99999.9999 and -9999.9999 are the widest.
  net->vd[1].x = 9.99999999;
  net->vd[2].x = -0.99999999;
  net->vd[3].z = 5.0;
  ASSERT_TRUE(Mol("edges.mol", 1000));
  const std::string t = ReadText(dir / "edges.mol");
  EXPECT_NE(t.find("\n99999.9999 8000.0000 5000.0000 H "), std::string::npos) << t;
  EXPECT_NE(t.find("\n-9999.9999 5000.0000 5000.0000 H "), std::string::npos) << t;
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel not installed: apt-get install openbabel";
  // The XYZ file: the atom count, the title, then "<symbol> x y z".
  std::istringstream xyz(CommandOutput("obabel '" + (dir / "edges.mol").string() + "' -oxyz"));
  std::string line;
  std::getline(xyz, line);
  EXPECT_EQ(line, "3");
  std::getline(xyz, line);
  const double expected[3][3] = {{99999.9999, 8000, 5000}, {-9999.9999, 5000, 5000}, {5000, 500, 50000}};
  for (const auto& e : expected) {
    std::string symbol;
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(static_cast<bool>(xyz >> symbol >> x >> y >> z));
    EXPECT_NEAR(x, e[0], 1e-4);
    EXPECT_NEAR(y, e[1], 1e-4);
    EXPECT_NEAR(z, e[2], 1e-4);
  }
}

}  // namespace
}  // namespace vexal::testing_export
