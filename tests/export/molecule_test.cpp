// The MDL MOL file of the drawn network: the V2000 lines, the elements of
// the partition's classes, the limits of the format, and two readers: Open
// Babel converts it to one molecule and our own network reader reads it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/objects.h"
#include "drawing/session.h"
#include "export/molecule.h"
#include "export_fixture.h"
#include "files/netread.h"
#include "objects/partitions.h"

namespace vexal::testing_export {
namespace {

class MoleculeTest : public ExportTest {
 protected:
  // Five vertices in a chain of edges, and an arc from 5 to 1.
  net1* Chain() {
    net1* net = Net({{0.5, 0.25}, {0.6, 0.3}, {0.7, 0.4}, {0.8, 0.5}, {0.9, 0.6}});
    net->vd[1].z = 0.1;
    for (int v = 1; v < 5; ++v) AddLine(*net, v, v + 1, 1, 1, 1.0, true, {}, 0);
    AddLine(*net, 5, 1, 1, 1, 1.0, false, {}, 0);
    return net;
  }
  MoleculeInputs Inputs(const std::string& name) { return Named<MoleculeInputs>(name); }
};

TEST_F(MoleculeTest, WritesFullV2000Lines) {
  Chain();
  MoleculeInputs in = Inputs("chain");
  in.Arcs = false;  // the arc is neither written nor counted
  ASSERT_TRUE(ExportMdlMol(st, in));
  const std::string t = ReadText(dir / "chain.mol");
  const std::string head = (dir / "chain.mol").string() +
                           "\n  -ISIS-            3D\n\n  5  4  0  0  0  0  0  0  0  0999 V2000\n"
                           "    5.0000    7.5000    1.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n";
  EXPECT_EQ(t.substr(0, head.size()), head) << t;
  EXPECT_NE(t.find("\n  1  2  1  0  0  0  0\n  2  3  1  0  0  0  0\n"), std::string::npos);
  EXPECT_EQ(t.find("  5  1  1"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 7), "M  END\n");
  EXPECT_NE(Log().find("E 1 MDLMOL 0 0 0 \"" + (dir / "chain.mol").string() + "\" 1.000"), std::string::npos);
}

TEST_F(MoleculeTest, FileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"mol1", "mol1.mol"}, {"a.b", "a.b"}, {"x.mol", "x.mol"}, {"dir.d/name", "dir.d/name.mol"}};
  for (const auto& [given, expected] : cases) EXPECT_EQ(MoleculeFileName(given), expected);
}

// Classes 0 to 4 are carbon, sulphur, chlorine, oxygen and sodium; Open
// Babel reads one molecule of those atoms and bonds.
TEST_F(MoleculeTest, OpenBabelReadsTheElementsOfTheClasses) {
  net1* net = Chain();
  clu1* p = NewPartition(st, net->dimen, true);
  for (int v = 1; v <= 5; ++v) p->p[v] = v - 1;
  MoleculeInputs in = Inputs("classes.mol");
  in.UsePartition = true;
  ASSERT_TRUE(ExportMdlMol(st, in));
  const std::string t = ReadText(dir / "classes.mol");
  for (const char* atom : {" C   0", " S   0", " Cl  0", " O   0", " Na  0"})
    EXPECT_NE(t.find(atom), std::string::npos) << atom << "\n" << t;
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel not installed: apt-get install openbabel";
  const std::string f = "'" + (dir / "classes.mol").string() + "'";
  // The title (the file name) comes first; the descriptors follow it.
  auto last = [](const std::string& out, int words) {
    std::string line = out.substr(0, out.find_first_of("\r\n"));
    std::size_t at = line.size();
    for (int k = 0; k < words && at != std::string::npos; ++k) at = line.rfind(' ', at - 1);
    return at == std::string::npos ? line : line.substr(at + 1);
  };
  // Carbon gets its implicit hydrogens: CH3ClNaOS.
  EXPECT_EQ(last(CommandOutput("obabel " + f + " -otxt --append formula"), 1), "CH3ClNaOS");
  EXPECT_EQ(last(CommandOutput("obabel " + f + " -otxt --append \"atoms bonds\""), 2), "5 5");
  const std::string smiles = CommandOutput("obabel " + f + " -osmi");
  EXPECT_EQ(std::count(smiles.begin(), smiles.end(), '\n'), 1) << smiles;
  const std::string molecule = smiles.substr(0, smiles.find('\t'));
  EXPECT_EQ(molecule, "C1S[ClH]O[Na]1") << "one ring of the five atoms: " << smiles;
}

TEST_F(MoleculeTest, OurReaderReadsItBack) {
  Chain();
  ASSERT_TRUE(ExportMdlMol(st, Inputs("back.mol")));
  int kind = 0;
  std::int32_t firstMode = 0;
  ASSERT_TRUE(ReadNetworkFile(st, (dir / "back.mol").string(), kind, firstMode));
  const net1& back = *st.CurrentNetwork;
  EXPECT_EQ(back.dimen, 5);
  EXPECT_EQ(back.LineCount(), 5u);
  EXPECT_NEAR(back.vd[1].x, 5.0, 1e-9);
  EXPECT_NEAR(back.vd[1].y, 7.5, 1e-9);
  EXPECT_EQ(back.vd[1].id, "H");
}

TEST_F(MoleculeTest, TooLargeForTheFormatWritesNothing) {
  net1* net = st.NewNetwork(1000, 0);
  for (int v = 1; v <= 1000; ++v) net->vd[v].id = "v";
  EXPECT_FALSE(ExportMdlMol(st, Inputs("big.mol")));
  EXPECT_FALSE(fs::exists(dir / "big.mol"));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_NE(p.messages[0].text.find("at most 999 atoms"), std::string::npos);
  EXPECT_EQ(Log().find("MDLMOL"), std::string::npos);
}

TEST_F(MoleculeTest, DialogAsksTheResizeFactorAndCancelWritesNothing) {
  Chain();
  DrawWindowSettings o;
  DrawingSession s(st, o);
  p.AnswerFile((dir / "a").string()).AnswerCancel();
  EXPECT_FALSE(ExportMoleculeDialog(s));
  EXPECT_FALSE(fs::exists(dir / "a.mol"));
  p.AnswerFile((dir / "b").string()).AnswerText("2");
  ASSERT_TRUE(ExportMoleculeDialog(s));
  EXPECT_NE(ReadText(dir / "b.mol").find("   10.0000   15.0000    2.0000 H"), std::string::npos);
  EXPECT_NE(Log().find("b.mol\" 2.000"), std::string::npos);
}

}  // namespace
}  // namespace vexal::testing_export
