// The 3D writers byte for byte: a random scene with every kind of vertex
// and line the writers tell apart (shapes, colours, widths, labels, arcs,
// relations, vectors, partitions, coordinates of every sign and size) is
// written as VRML, X3D and kinemages and compared with the files kept in
// data/golden. Any change of a digit, blank or line end shows here; the
// writers' number formatting and buffering may change, their text not.
// Run with VEXAL_UPDATE_GOLDEN=1 to write the files anew after a deliberate
// change of the formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/objects.h"
#include "drawing/session.h"
#include "export/kinemage.h"
#include "export/scene3d.h"
#include "export_fixture.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal::testing_export {
namespace {

const fs::path kGolden = fs::path(VEXAL_TEST_DATA) / "golden";

class SceneGoldenTest : public ExportTest {
 protected:
  // 40 vertices at random places (some on the cube's border, some with a
  // coordinate that rounds to zero), 120 lines of both kinds in three
  // relations, descriptions and labels of every kind the writers read.
  void SetUp() override {
    ExportTest::SetUp();
    const int n = 40;
    net1* net = st.NewNetwork(n, 0);
    net->vsebina = "Golden \"scene\" <&>";
    std::mt19937_64 rng(2026);
    std::uniform_real_distribution<double> u(0, 1);
    static const char* const kVertexDesc[] = {"",          "ic Red",          "box ic Blue", "triangle x_fact 2",
                                              "diamond",   "ellipse y_fact 3", "fos 12",      "URL \"http://example.org/a?b=1&c\"",
                                              "ic Green",  "empty"};
    for (int v = 1; v <= n; ++v) {
      datav& d = net->vd[v];
      d.x = v % 7 == 0 ? 0.5 : u(rng);
      d.y = v % 11 == 0 ? 0.5 + 1e-7 : u(rng);
      d.z = v % 5 == 0 ? 0.0 : (v % 13 == 0 ? 1.0 : u(rng));
      d.id = v % 6 == 0 ? "lab {" + std::to_string(v) + "} <\"'&#" : "v" + std::to_string(v) + " \xc5\xbe";
      const char* desc = kVertexDesc[(v * 3) % 10];
      if (*desc) d.opis = net->NewDescriptionCell(desc);
    }
    static const char* const kLineDesc[] = {"", "c Red", "w 2", "size 0.1 cube", "c Green w 3 l 'la<b'",
                                            "cyl", "l plain fos 9 lc Blue", ""};
    std::uniform_int_distribution<int> vertex(1, n);
    for (int k = 0; k < 120; ++k) {
      const int a = vertex(rng), b = k % 17 == 0 ? a : vertex(rng);
      const double value = k % 9 == 0 ? 0.5 : 1 + static_cast<double>(k % 4);
      const char* desc = kLineDesc[k % 8];
      AddLine(*net, a, b, 1, 1 + k % 3, value, k % 3 != 0, desc, 0);
    }
    part = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) part->p[v] = 1 + (v * 7) % 6;
    vec* v1 = NewVector(st, n);
    vec* v2 = NewVector(st, n);
    for (int v = 1; v <= n; ++v) {
      v1->p[v] = (u(rng) - 0.3) * 3;
      v2->p[v] = u(rng) * 2;
    }
    st.CurrentVector = v1;
    st.SecondVector = v2;
  }

  // The file with the test's folder and the day of writing masked.
  std::string Masked(const fs::path& file) {
    std::string t = ReadAll(file);
    const std::string folder = dir.string();
    for (std::size_t at; (at = t.find(folder)) != std::string::npos;) t.replace(at, folder.size(), "<dir>");
    const std::string created = "<meta name='created' content='";
    const std::size_t at = t.find(created);
    if (at != std::string::npos) t.replace(at + created.size(), 10, "MM-DD-YYYY");
    return t;
  }

  void ExpectGolden(const fs::path& file, const std::string& name) {
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string text = Masked(file);
    const fs::path golden = kGolden / name;
    if (std::getenv("VEXAL_UPDATE_GOLDEN")) {
      fs::create_directories(kGolden);
      std::ofstream(golden, std::ios::binary) << text;
      return;
    }
    const std::string want = ReadAll(golden);
    ASSERT_FALSE(want.empty()) << "missing " << golden;
    if (text == want) return;
    std::size_t at = 0;
    while (at < text.size() && at < want.size() && text[at] == want[at]) ++at;
    const std::size_t from = at >= 80 ? at - 80 : 0;
    ADD_FAILURE() << name << " differs at byte " << at << "\nwritten: ..." << text.substr(from, 160)
                  << "\ngolden:  ..." << want.substr(from, 160);
  }

  clu1* part = nullptr;
};

TEST_F(SceneGoldenTest, VrmlAndX3dScenes) {
  const struct {
    const char* name;
    bool x3d, usePartition, useVector, arrowsInMiddle, greyscale;
    int markMode, lineMarks, relationColours;
  } cases[] = {
      {"plain.wrl", false, false, false, false, false, 1, 0, 0},
      {"coloured.wrl", false, true, true, false, true, 2, 0, 0},
      {"relations.wrl", false, false, false, false, false, 0, 0, 3},
      {"labels.x3d", true, false, false, false, false, 1, 1, 0},
      {"values.x3d", true, true, true, true, false, 2, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneInputs in = Named<SceneInputs>(c.name);
    in.UsePartition = c.usePartition;
    in.UseVector = c.useVector;
    in.MarkMode = c.markMode;
    in.draw.LineMarks = c.lineMarks;
    in.draw.Arrowsinthemiddle1 = c.arrowsInMiddle;
    in.draw.Greyscale1 = c.greyscale;
    in.draw.Lines1Tag = in.draw.Edges1Tag = c.relationColours;
    in.draw.VectorValues1 = in.draw.PartitionClasses1 = c.useVector;
    in.MaxLineValue = 4;
    ASSERT_TRUE(c.x3d ? ExportX3d(st, in) : ExportVrml(st, in));
    ExpectGolden(dir / c.name, c.name);
  }
}

// The vertex options the cases above leave at their defaults: the default
// shape, sizes from one vector only, label colours and sizes from the second
// and third partitions, only the current cluster's vertices labelled.
TEST_F(SceneGoldenTest, VertexOptions) {
  st.CurrentPartition = part;
  ASSERT_NE(ClusterFromPartition(st, *part, "[2,5]"), nullptr);
  st.SecondVector = nullptr;
  st.SecondPartition = part;
  st.ThirdPartition = part;
  const struct {
    const char* name;
    bool x3d, useVector, byPartitions, selected;
    int shape, markMode;
  } cases[] = {
      {"boxes.wrl", false, true, false, false, 1, 1},
      {"spheres.wrl", false, true, false, false, 0, 2},
      {"diamonds.x3d", true, true, true, true, 2, 1},
      {"cones.x3d", true, false, false, true, 3, 2},
      {"boxes.x3d", true, true, true, false, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneInputs in = Named<SceneInputs>(c.name);
    in.UsePartition = !c.byPartitions;
    in.UseVector = c.useVector;
    in.MarkMode = c.markMode;
    in.defaults.Shape = c.shape;
    in.draw.SecondPartitionforFont1 = in.draw.UseThirdPartitionforFontSize1 = c.byPartitions;
    in.draw.SelectedGroup1 = c.selected;
    in.draw.VectorValues1 = c.useVector;
    in.draw.PartitionClasses1 = c.byPartitions;
    ASSERT_TRUE(c.x3d ? ExportX3d(st, in) : ExportVrml(st, in));
    ExpectGolden(dir / c.name, c.name);
  }
}

TEST_F(SceneGoldenTest, Kinemages) {
  const struct {
    const char* name;
    int mode, listType, neighbours, labelMode;
    bool usePartition, useVector;
    float resize;
  } cases[] = {
      {"windows.kin", 0, 1, 2, 1, true, false, 1},
      {"downwards.kin", 0, 3, -3, 2, true, true, 1.5f},
      {"plain.kin", 0, 2, 1, 1, false, true, 0.7f},
      {"relations.kin", 2, 1, 1, 1, true, false, 1},
  };
  DrawWindowSettings o;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingSession s(st, o);
    KinemageInputs in = Named<KinemageInputs>(c.name);
    in.Mode = c.mode;
    in.ListType = c.listType;
    in.Neighbours = c.neighbours;
    in.LabelMode = c.labelMode;
    in.UsePartition = c.usePartition;
    in.UseVector = c.useVector;
    in.Resize = c.resize;
    in.ColourPartition = in.NeighbourPartition = part;
    in.draw.VectorValues1 = in.draw.PartitionClasses1 = c.useVector;
    in.draw.Lines1Tag = c.mode == 2 ? 3 : 0;
    ASSERT_TRUE(ExportKinemage(s, in));
    ExpectGolden(dir / c.name, c.name);
  }
}

}  // namespace
}  // namespace vexal::testing_export
