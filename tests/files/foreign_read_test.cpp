// The foreign network formats: UCINET DL, Zint graphs, molecule lists,
// ball-and-stick, MDL MOL and GEDCOM, read alone and after the writer, with
// Open Babel as the outside reader and writer of molecule files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "files/files_fixture.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;
using test::LineList;
using test::SortedLines;

// Tests the readers from three sides: sample files with known contents, short texts that must be
// refused, and networks written and read back. The reads go through ReadPath and ReadText of the
// fixture, which also receive the detected kind and the size of the first mode. Results are
// compared as the short texts of LineList, or of SortedLines where the order may differ. The
// options that choose a GEDCOM graph must be set before the read. ExpectNothingMade wants empty
// lists and counters still at 1, so it fits only while no read of the test has succeeded.
const fs::path kData = fs::path(VEXAL_TEST_DATA);

std::string Data(const std::string& name) { return (kData / name).string(); }

using test::Shell;

// The shell's own "command -v" succeeds when it finds the program, so nothing of the program
// itself is run.
bool Have(const char* program) { return test::Have(std::string("command -v ") + program); }

// Vertices are numbered from 1, so the copy leaves out element 0 and the expected lists start with
// vertex 1. Both helpers need an array that has at least that element.
std::vector<double> Values(const vec& v) { return {v.p.begin() + 1, v.p.end()}; }
std::vector<std::int32_t> Classes(const clu1& c) { return {c.p.begin() + 1, c.p.end()}; }
// A whole number far below 2^53, so a double holds it exactly and the lists of values can be
// compared with ==.
constexpr double kMiss = 999999998;

// TEST_F names the suite after the class, so the empty class gives these tests a name of their
// own.
class ForeignRead : public test::FilesTest {};

// ---- UCINET DL ----

TEST_F(ForeignRead, DlDialectsOfTheSubsetRead) {
  ASSERT_TRUE(ReadPath(Data("dl/one_mode.dat"))) << Messages();
  EXPECT_EQ(kind, kUcinetDl);
  const net1* one = st.CurrentNetwork;
  // The title is built from the network's running number, the path as given and the count of
  // vertices. The number goes on with the next read, which is why the second file's title starts
  // with "2.".
  EXPECT_EQ(one->vsebina, "1. " + Data("dl/one_mode.dat") + " (3)");
  EXPECT_EQ(one->vd[2].id, "b b");
  EXPECT_EQ(LineList(*one), (std::vector<std::string>{"1>2 1.00 r1", "2>3 2.50 r1", "3>1 1.00 r1",
                                                        "2>1 1.00 r2", "2>3 1.00 r2"}));
  // The relation names come back latest first, so relation 2 stands before relation 1.
  EXPECT_EQ(one->mulnet, "*2* \"friends\" *1* \"advice\" ");

  ASSERT_TRUE(ReadPath(Data("dl/two_mode.dat"))) << Messages();  // lower case, NM=
  const net1* two = st.CurrentNetwork;
  // The first mode has two vertices, so column c of the matrix is vertex 2 + c: a 1 in row 1,
  // column 3 becomes the edge 1-5.
  EXPECT_EQ(firstMode, 2);
  EXPECT_EQ(two->vsebina, "2. " + Data("dl/two_mode.dat") + " [2-Mode] (5)");
  EXPECT_EQ(two->vd[1].id, "r1");
  EXPECT_EQ(two->vd[5].id, "z");
  EXPECT_EQ(LineList(*two), (std::vector<std::string>{"1-3 1.00 r1", "1-5 1.00 r1", "2-4 1.00 r1",
                                                        "2-3 1.00 r2", "2-4 1.00 r2", "2-5 1.00 r2"}));

  ASSERT_TRUE(ReadPath(Data("dl/dim.dat"))) << Messages();  // "DIM n n", "LABELS 1"
  EXPECT_EQ(st.CurrentNetwork->vd[3].id, "r");
  EXPECT_EQ(LineList(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2 1.00 r1", "1>3 1.00 r1", "2>1 1.00 r1"}));
  EXPECT_TRUE(p.messages.empty()) << Messages();
}

TEST_F(ForeignRead, DlRefusalsLeaveNothing) {
  struct Case {
    std::string text;
    std::vector<std::string> messages;
  };
  // The first six texts fail in the header and give one message. The last three fail in the
  // matrix, where a second message names the bad line, or the row or matrix at which the text ran
  // out.
  const std::vector<Case> cases = {
      {"DL\nN = 5\n", {"I do not understand that format!"}},
      {"DL n = 3, nm = 1, format = edgelist1\n1 2\n", {"I do not understand that format!"}},
      {"DL\nDIM 3 4\n", {"I do not understand that format!"}},
      {"DL\nN=3 NM=0\n", {"I do not understand that format!"}},
      {"DL\nNR=3 NC=x\n", {"I do not understand that format!"}},
      {"DL\n", {"I do not understand that format!"}},
      {"DL\nN=2\nDATA:\n0 x\n0 0\n", {"Error in matrix definition!", "Error in line: 0 x"}},
      {"DL\nN=2\nDATA:\n0 1\n", {"Error in matrix definition!",
                                 "The file ends inside the matrix, in row 2 of 2."}},
      {"DL\nN=2 NM=2\nDATA:\n0 1\n0 0\n",
       {"Error in matrix definition!", "The file ends before matrix 2 of 2."}},
  };
  for (const Case& c : cases) {
    p.messages.clear();
    EXPECT_FALSE(ReadText("x.dat", c.text)) << c.text;
    EXPECT_EQ(p.MessageTexts(), c.messages) << c.text;
    // Checked after each text, all on the same State, so a case that left something behind is
    // caught before the next one starts. The good text is read after the loop because it does make
    // a network.
    ExpectNothingMade();
  }
  // A value 0 makes no line; "N=5" alone is five vertices.
  ASSERT_TRUE(ReadText("y.dat", "DL\nN=5\nDATA:\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n"
                                "0 0 0 0 0\n"));
  EXPECT_EQ(st.CurrentNetwork->dimen, 5);
  EXPECT_EQ(st.CurrentNetwork->LineCount(), 0u);
}

// Written as DL and read again: labels, the first word of the relation names
// and every relation, of a 1-mode and of a 2-mode network with two relations.
TEST_F(ForeignRead, DlRoundTripKeepsEveryRelation) {
  // 0 makes a 1-mode network. 2 makes vertices 1 and 2 the first mode and 3 to 5 the second, so
  // the edges added in the else branch run from 1 or 2 to 3, 4 or 5.
  for (const int first : {0, 2}) {
    net1& g = *st.NewEmptyNetwork(5, first);
    g.mulnet = "*1* \"advice network\" *2* \"trust\" ";
    // Blanks and quotes inside a label test the quoting: written without care, such a label would
    // end at its first inner quote.
    for (int v = 1; v <= 5; ++v) g.vd[v].id = "v \"" + std::to_string(v) + "\" x";
    if (first == 0) {
      AddLine(g, 1, 2, 1, 1, 2.5, false, {}, 0);
      AddLine(g, 4, 3, 1, 1, 1, false, {}, 0);
      AddLine(g, 5, 1, 1, 2, -3, false, {}, 0);
    } else {
      AddLine(g, 1, 3, 1, 1, 1, true, {}, 0);
      AddLine(g, 2, 5, 1, 2, 4, true, {}, 0);
      AddLine(g, 1, 4, 1, 2, 1, true, {}, 0);
    }
    const std::string name = Path("rt" + std::to_string(first) + ".dat");
    ASSERT_TRUE(WriteNetworkFile(st, g, name, FileUcinetDl));
    ASSERT_TRUE(ReadPath(name)) << Messages();
    const net1& back = *st.CurrentNetwork;
    EXPECT_EQ(back.dimen2, first);
    // A matrix is read row by row, so 1-4 comes back before 2-5 although it was added after it.
    // Only the sorted lists can be equal.
    EXPECT_EQ(SortedLines(back), SortedLines(g));
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(back.vd[v].id, g.vd[v].id);
    // "advice network" returns as "advice", its first word.
    EXPECT_EQ(back.mulnet, "*2* \"trust\" *1* \"advice\" ");
  }
}

// ---- Zint graphs and molecule lists ----

TEST_F(ForeignRead, ZintGraphTakesEachEdgeFromItsSmallerEnd) {
  ASSERT_TRUE(ReadPath(Data("molecule/graph.zgr"))) << Messages();
  EXPECT_EQ(kind, kAdjacencyLines);
  const net1& g = *st.CurrentNetwork;
  EXPECT_EQ(g.dimen, 4);
  // "3 ... 1 -4": only 3-4 with -1; 3-1 comes from vertex 1's line.
  EXPECT_EQ(LineList(g), (std::vector<std::string>{"1-2 1.00 r1", "1-3 1.00 r1", "2-3 1.00 r1",
                                                     "3-4 -1.00 r1"}));
  EXPECT_DOUBLE_EQ(g.vd[4].x, -0.25);
  EXPECT_EQ(g.vd[4].id, "4");
  EXPECT_EQ(g.VertexDescription(2), " ");
}

TEST_F(ForeignRead, AdjacencyFormatsRoundTripEveryLine) {
  net1& g = *st.NewEmptyNetwork(4, 0);
  for (int v = 1; v <= 4; ++v) {
    g.vd[v].id = "A" + std::to_string(v);
    g.vd[v].x = -0.1 * v;
    g.vd[v].y = 0.2;
  }
  AddLine(g, 2, 1, 1, 1, 1, false, {}, 0);   // an arc from the larger end
  AddLine(g, 1, 3, 1, 1, -2, true, {}, 0);   // a negative edge
  AddLine(g, 4, 3, 1, 1, 1, false, {}, 0);
  for (const int type : {FileZint, FileBallAndStick}) {
    const std::string name = Path(type == FileZint ? "g.zgr" : "g.bs");
    ASSERT_TRUE(WriteNetworkFile(st, g, name, type));
    ASSERT_TRUE(ReadPath(name)) << Messages();
    // What is written as FileBallAndStick is recognised on reading as a molecule list, not as
    // kBallAndStick.
    EXPECT_EQ(kind, type == FileZint ? kAdjacencyLines : kMoleculeList);
    const net1& back = *st.CurrentNetwork;
    // Neither format keeps the value -2. The Zint graph keeps its sign and gives -1, the
    // ball-and-stick list drops that too and gives 1. Both lose the direction, so the arc 2>1
    // comes back as the edge 1-2.
    const std::string negative = type == FileZint ? "-1.00" : "1.00";
    EXPECT_EQ(SortedLines(back),
              (std::vector<std::string>{"1-2 1.00 r1", "1-3 " + negative + " r1", "3-4 1.00 r1"}))
        << type;
    EXPECT_DOUBLE_EQ(back.vd[4].x, -0.4);
    // The Zint graph gives back the vertex number in place of the label "A3".
    EXPECT_EQ(back.vd[3].id, type == FileZint ? "3" : "A3");
  }
}

// Numbers wider than their columns keep a blank before them, so that a
// coordinate or a matrix value never runs into the field before it.
TEST_F(ForeignRead, WideNumbersStayApartInEveryWrittenFormat) {
  net1& g = *st.NewEmptyNetwork(2, 0);
  g.vd[1].id = "C";
  // The fractions .25 and .5 are exact in binary, so a difference after reading comes from the
  // written text and not from rounding.
  g.vd[1].x = 123456789.25;
  g.vd[1].y = -98765432.5;
  g.vd[2].id = "O";
  AddLine(g, 1, 2, 1, 1, 12345678901.5, false, {}, 0);
  for (const int type : {FileArcsEdges, FileValuedMatrix, FileZint, FileBallAndStick}) {
    const std::string name = Path("wide" + std::to_string(type) +
                                  std::string(NetworkFileExtension(type)));
    ASSERT_TRUE(WriteNetworkFile(st, g, name, type));
    ASSERT_TRUE(ReadPath(name)) << type << Messages();
    const net1& back = *st.CurrentNetwork;
    EXPECT_DOUBLE_EQ(back.vd[1].x, 123456789.25) << type;
    EXPECT_DOUBLE_EQ(back.vd[1].y, -98765432.5) << type;
    // Must hold before the line's value is looked at below. If two numbers had run together, the
    // neighbour could be lost or misread.
    ASSERT_EQ(back.LineCount(), 1u) << type;
    // The other two formats do not carry the size of a value, so there only the count of lines and
    // the coordinates are compared.
    if (type == FileArcsEdges || type == FileValuedMatrix) {
      EXPECT_DOUBLE_EQ(back.L(back.l).val, 12345678901.5) << type;
    }
  }
}

TEST_F(ForeignRead, MoleculeListGivesANetworkPerMolecule) {
  const std::string path = Data("molecule/list.bs");
  ASSERT_TRUE(ReadPath(path)) << Messages();
  EXPECT_EQ(kind, kMoleculeList);
  ASSERT_EQ(st.Networks.size(), 2u);
  EXPECT_EQ(st.Networks[0]->vsebina, "1. " + path + " (3) [1]");
  EXPECT_EQ(st.Networks[1]->vsebina, "2. " + path + " (2) [2]");
  // The molecules are added in the order of the file and the last one stays current.
  EXPECT_EQ(st.CurrentNetwork, st.Networks[1].get());
  EXPECT_EQ(LineList(*st.Networks[0]), (std::vector<std::string>{"1-2 1.00 r1", "1-3 1.00 r1"}));
  EXPECT_EQ(st.Networks[0]->vd[2].id, "H");
  EXPECT_DOUBLE_EQ(st.Networks[1]->vd[1].x, -0.25);
  EXPECT_NE(test::ReadFile(st.log.FileName()).find("N 2 RDN \"" + path + "\" (2)"),
            std::string::npos);
}

// A molecule list reads under any name of its kind: its titles end with
// the name it was written under, whose extension it keeps.
TEST_F(ForeignRead, MoleculeListReadsUnderAnyNameWithItsExtension) {
  net1& g = *st.NewEmptyNetwork(3, 0);
  for (int v = 1; v <= 3; ++v) g.vd[v].id = "C";
  AddLine(g, 1, 2, 1, 1, 1, true, {}, 0);
  AddLine(g, 2, 3, 1, 1, 1, true, {}, 0);
  ASSERT_TRUE(WriteNetworkFile(st, g, Path("a6.bs"), FileBallAndStick));
  // The dot in the folder's name must not be taken for the start of the extension, and
  // molecules.BS tries the extension in capitals.
  fs::create_directories(dir / "dir.v2");
  for (const char* name : {"a6.bs", "x.bs", "dir.v2/molecules.BS", "dir.v2/a6.bs"}) {
    SCOPED_TRACE(name);
    // The file a6.bs is already in place, and copy_file throws when its target exists.
    if (std::string(name) != "a6.bs") fs::copy_file(dir / "a6.bs", dir / name);
    p.messages.clear();
    ASSERT_TRUE(ReadPath(Path(name))) << Messages();
    EXPECT_EQ(kind, kMoleculeList);
    EXPECT_EQ(SortedLines(*st.CurrentNetwork), (std::vector<std::string>{"1-2 1.00 r1", "2-3 1.00 r1"}));
  }
}

TEST_F(ForeignRead, AdjacencyRefusalsLeaveNothing) {
  struct Case {
    std::string name, text;
    std::vector<std::string> messages;
  };
  // In d.bs and e.bs the first molecule is complete and the second is broken. The check after the
  // read wants no network at all, so the finished first one must go as well.
  const std::vector<Case> cases = {
      {"a.zgr", "1 0.1 0.1 2\nx 0.1 0.1\n2 0 0\n",
       {"Error in vertex label!", "Error in line: x 0.1 0.1"}},
      {"b.zgr", "1 0.1 0.1 5\n2 0 0\n",
       {"Error: Dimension does not match!", "Error in line: 1 0.1 0.1 5"}},
      {"c.zgr", "1 0.1 0.1 a\n", {"Error in arcs/edges definition!", "Error in line: 1 0.1 0.1 a"}},
      {"d.bs", "t d.bs\n1\nC 0 0\nu d.bs\n3\nC 0 0\n",
       {"The molecule list ends after 1 of the 3 atoms of molecule 2!"}},
      {"e.bs", "t e.bs\n1\nC 0 0\nu e.bs\nxx\n",
       {"Molecule 2 of the list has no atom count after its title u e.bs!"}},
      {"f.bs", "t f.bs\n2\nC 0 0 3\nO 0 0\n",
       {"Error: Dimension does not match!", "Error in line: C 0 0 3"}},
  };
  for (const Case& c : cases) {
    p.messages.clear();
    EXPECT_FALSE(ReadText(c.name, c.text)) << c.text;
    EXPECT_EQ(p.MessageTexts(), c.messages) << c.text;
    ExpectNothingMade();
  }
}

// ---- Ball and stick, MDL MOL ----

TEST_F(ForeignRead, BallAndStickAtomsTypesAndBonds) {
  ASSERT_TRUE(ReadPath(Data("molecule/stick.bs"))) << Messages();
  EXPECT_EQ(kind, kBallAndStick);
  const net1& g = *st.CurrentNetwork;
  ASSERT_EQ(g.dimen, 3);
  EXPECT_EQ(g.vd[1].id, "C");  // C12 without its number
  EXPECT_EQ(g.vd[3].id, "O");
  EXPECT_DOUBLE_EQ(g.vd[3].x, -0.1);
  EXPECT_DOUBLE_EQ(g.vd[1].z, 0.3);
  EXPECT_EQ(g.VertexDescription(1), " x_fact 0.7 y_fact 0.7 ic 20 20 20");
  // The stored description itself is compared here, not its text: atoms of the same type share
  // one.
  EXPECT_EQ(g.vd[1].opis, g.vd[2].opis);
  EXPECT_EQ(g.VertexDescription(3), " x_fact 0.6 y_fact 0.6 ic 100 0 0");
  // The first bond carries the colour of the header; X9 names no atom.
  EXPECT_EQ(LineList(g), (std::vector<std::string>{"1-2 1.00 r1 ' c 10 20 30'", "2-3 1.00 r1"}));
  // The bond that names X9 is dropped, but the read still succeeds; the report line is the trace
  // it leaves.
  EXPECT_TRUE(ReportHas(" 1 bonds named an atom that does not exist and were left out."));
}

TEST_F(ForeignRead, MdlMolKeepsEveryBondAndRefusesAShortAtomBlock) {
  const std::string mol = test::ReadFile(Data("molecule/ethanol.mol"));
  ASSERT_TRUE(ReadText("ethanol.mol", mol)) << Messages();
  EXPECT_EQ(kind, kMdlMol);
  const std::vector<std::string> bonds = {"1-2 1.00 r1", "2-3 1.00 r1"};
  EXPECT_EQ(LineList(*st.CurrentNetwork), bonds);
  EXPECT_EQ(st.CurrentNetwork->vd[3].id, "O");
  EXPECT_DOUBLE_EQ(st.CurrentNetwork->vd[2].y, 0.866);

  // Without "M  END" the last bond stays; a bond to a missing atom is left
  // out and counted; property lines are no bonds.
  std::string cut = mol.substr(0, mol.find("M  END"));
  // The first line is replaced by the name the copy is read under; the rest, from the first line
  // end on, stays as it was.
  ASSERT_TRUE(ReadText("cut.mol", "cut.mol" + cut.substr(cut.find('\n'))));
  EXPECT_EQ(LineList(*st.CurrentNetwork), bonds);
  std::string odd = mol;
  // Both lines go in where the bonds end. The first names atom 9 of a molecule with three atoms
  // and is counted; the second is a property line and must not add to that count of 1.
  odd.insert(odd.find("M  END"), "  1  9  1  0\nM  CHG  1   3  -1\n");
  ASSERT_TRUE(ReadText("odd.mol", "odd.mol" + odd.substr(odd.find('\n'))));
  EXPECT_EQ(LineList(*st.CurrentNetwork), bonds);
  EXPECT_TRUE(ReportHas(" 1 bonds named an atom that does not exist and were left out."));

  // Earlier reads of this test have left their networks, so the refusal is checked by the count
  // staying the same and not by ExpectNothingMade.
  const std::size_t before = st.Networks.size();
  std::string shortBlock = mol;
  // Replaces the atom count of the counts line, "  3" by "  9", in the same three columns, so the
  // fields after it do not shift. The three atom lines, the two bond lines and "M  END" are then
  // taken as atoms, which gives the 6 in the message.
  shortBlock.replace(shortBlock.find("  3  2  0"), 3, "  9");
  EXPECT_FALSE(ReadText("short.mol", "short.mol" + shortBlock.substr(shortBlock.find('\n'))));
  EXPECT_EQ(p.MessageTexts().back(), "The MDL MOL file ends after 6 of its 9 atoms!");
  EXPECT_EQ(st.Networks.size(), before);
}

TEST_F(ForeignRead, OpenBabelAgreesOnMoleculeFiles) {
  // Stands before the first call of Shell, so that a machine without the program reports a skipped
  // test and not a failed one.
  if (!Have("obabel")) GTEST_SKIP() << "Open Babel (obabel) is not installed";
  const std::string quiet = " 2>/dev/null";
  // MDL MOL made by Open Babel, with and without hydrogens and "M  END".
  for (const std::string h : {"", " -h"}) {
    const std::string mol = Path("acid.mol");
    // The word after the SMILES string is the molecule's title. It has no blank, so the counts
    // read further down can take it as one word.
    Shell("cd " + dir.string() + " && obabel -:\"OCC(=O)N acid.mol\" -omol --gen2D" + h +
        " -O acid.mol" + quiet);
    // Shell returns the output and not the exit status, so a failed conversion shows only by the
    // missing file.
    ASSERT_TRUE(fs::exists(mol));
    // The order matters: the second round cuts the very file the first round has read, and that
    // file is made anew only for the next setting of h.
    for (const bool end : {true, false}) {
      if (!end) {
        std::string text = test::ReadFile(mol);
        test::WriteFile(mol, text.substr(0, text.find("M  END")));
      }
      ASSERT_TRUE(ReadPath(mol)) << Messages();
      const net1& g = *st.CurrentNetwork;
      // "acid.mol <atoms> <bonds>" from Open Babel's own reading.
      std::istringstream counts(Shell("obabel " + mol + " -otxt --append \"atoms bonds\"" + quiet));
      std::string title;
      std::size_t atoms = 0, bondCount = 0;
      counts >> title >> atoms >> bondCount;
      EXPECT_EQ(static_cast<std::size_t>(g.dimen), atoms) << h << end;
      EXPECT_EQ(g.LineCount(), bondCount) << h << end;
      // Symbols and coordinates as Open Babel gives them.
      std::istringstream xyz(Shell("obabel " + mol + " -oxyz" + quiet));
      std::string line;
      // An XYZ text starts with a line for the atom count and one for the title. Both are skipped,
      // and the atoms follow one to a line.
      std::getline(xyz, line);
      std::getline(xyz, line);
      for (int v = 1; v <= g.dimen; ++v) {
        std::string symbol;
        double x = 0, y = 0;
        xyz >> symbol >> x >> y;
        // Drops the rest of the line, the third coordinate, so that the next round starts at the
        // next symbol.
        std::getline(xyz, line);
        EXPECT_EQ(g.vd[v].id, symbol) << v;
        // MDL MOL files carry four decimals, so the two readings may differ in the last of them.
        EXPECT_NEAR(g.vd[v].x, x, 1e-4) << v;
        EXPECT_NEAR(g.vd[v].y, y, 1e-4) << v;
      }
    }
  }
  // Open Babel's molecule list is read, and ours is read by Open Babel.
  Shell("cd " + dir.string() + " && obabel -:\"CCO ethanol.bs\" -obs -O ethanol.bs" + quiet);
  ASSERT_TRUE(ReadPath(Path("ethanol.bs"))) << Messages();
  EXPECT_EQ(kind, kMoleculeList);
  EXPECT_EQ(st.CurrentNetwork->dimen, 3);
  EXPECT_EQ(SortedLines(*st.CurrentNetwork),
            (std::vector<std::string>{"1-2 1.00 r1", "2-3 1.00 r1"}));
  EXPECT_EQ(st.CurrentNetwork->vd[3].id, "O");
  net1& g = *st.NewEmptyNetwork(4, 0);
  g.vd[1].id = "C";
  g.vd[2].id = "C";
  g.vd[3].id = "O";
  g.vd[4].id = "N";
  // Two arcs and an edge between three different pairs. Bonds have no direction, so the outside
  // reader should count three.
  AddLine(g, 2, 1, 1, 1, 1, false, {}, 0);
  AddLine(g, 2, 3, 1, 1, 1, true, {}, 0);
  AddLine(g, 4, 1, 1, 1, 1, false, {}, 0);
  ASSERT_TRUE(WriteNetworkFile(st, g, Path("ours.bs"), FileBallAndStick));
  // Open Babel titles it by the file's path: its atoms and bonds count.
  std::istringstream ours(Shell("obabel " + Path("ours.bs") + " -otxt --append \"atoms bonds\"" + quiet));
  std::string title;
  // Both start at 0, so a command that failed or printed nothing makes the checks fail.
  int atoms = 0, bonds = 0;
  ours >> title >> atoms >> bonds;
  EXPECT_EQ(atoms, 4);
  EXPECT_EQ(bonds, 3);
}

// ---- GEDCOM ----

TEST_F(ForeignRead, GedcomOreGraph) {
  st.options.GedcomPgraph = false;
  ASSERT_TRUE(ReadPath(Data("gedcom/family.ged"))) << Messages();
  EXPECT_EQ(kind, kGedcom);
  const net1& g = *st.CurrentNetwork;
  ASSERT_EQ(g.dimen, 3);
  EXPECT_EQ(g.vd[1].id, "John /Smith/");
  EXPECT_EQ(g.vd[2].id, "Mary -Polly- /Brown/");
  EXPECT_EQ(g.VertexDescription(1), " triangle");
  EXPECT_EQ(g.VertexDescription(3), " ellipse");
  // The couple is joined by one edge of relation 3, and each parent has an arc of relation 1 to
  // the child. Number 2 stays free here: it belongs to Mother when the sexes have relations of
  // their own.
  EXPECT_EQ(LineList(g), (std::vector<std::string>{"1-2 3.00 r3 ' k1 -4'", "1>3 1.00 r1",
                                                     "2>3 1.00 r1"}));
  EXPECT_EQ(g.mulnet, "*1* Parent *3* Spouse");
  ASSERT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(st.Partitions[0]->vsebina, "1. Brothers/sisters partition of N1 (3)");
  EXPECT_EQ(Classes(*st.Partitions[0]), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(st.Partitions[1]->vsebina, "2. Gender partition of N1 (3)");
  EXPECT_EQ(Classes(*st.Partitions[1]), (std::vector<std::int32_t>{1, 2, 2}));
  EXPECT_EQ(st.CurrentPartition, st.Partitions[1].get());
  ASSERT_EQ(st.Vectors.size(), 4u);
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. INDI Numbers in N1 (3)");
  EXPECT_EQ(Values(*st.Vectors[0]), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Values(*st.Vectors[1]), (std::vector<double>{1890, kMiss, kMiss}));  // birth
  EXPECT_EQ(Values(*st.Vectors[2]), (std::vector<double>{1915, 1915, kMiss}));   // marriage
  // The year 18 comes out as 1800, so two digits are taken as hundreds.
  EXPECT_EQ(Values(*st.Vectors[3]), (std::vector<double>{1800, kMiss, kMiss}));  // "ABT 18"
  EXPECT_EQ(st.Vectors[3]->vsebina, "4. Year of Death in N1 (3)");

  // Written as GEDCOM and read again: the same Ore graph.
  ASSERT_TRUE(WriteNetworkFile(st, g, Path("back.ged"), FileGedcom));
  ASSERT_TRUE(ReadPath(Path("back.ged"))) << Messages();
  // Compared unsorted: the order of the lines must survive the round trip as well.
  EXPECT_EQ(LineList(*st.CurrentNetwork), LineList(g));
  EXPECT_EQ(st.CurrentNetwork->vd[2].id, g.vd[2].id);
}

// Sexes as relations, godparents, a family before an individual it names,
// children before their parents' lines, and a child who does not exist.
TEST_F(ForeignRead, GedcomOreGraphWithSexRelationsAndGodparents) {
  st.options.GedcomPgraph = false;
  st.options.OreSexRelations = true;
  st.options.OreGodparents = true;
  ASSERT_TRUE(ReadPath(Data("gedcom/godparents.ged"))) << Messages();
  const net1& g = *st.CurrentNetwork;
  ASSERT_EQ(g.dimen, 3);  // the individual after the family counts as well
  // Vertex 2 is the child. Father 1 and mother 3 point to it with relations 1 and 2, the couple is
  // the edge 1-3, and the godparent lines have relations 4 and 5. The value of a line equals its
  // relation number.
  EXPECT_EQ(LineList(g), (std::vector<std::string>{
                             "1>2 1.00 r1 ' p Solid '", "1-3 3.00 r3 ' k1 -4 p Solid '",
                             "3>2 2.00 r2 ' p Dots '", "1>3 4.00 r4", "2>1 5.00 r5"}));
  EXPECT_EQ(g.mulnet, "*1* Father *2* Mother *3* Spouse *4* Godfather *5* Godmother");
  EXPECT_EQ(Classes(*st.Partitions[0]), (std::vector<std::int32_t>{0, 7, 0}));
  EXPECT_TRUE(ReportHas(" 1 family links named an individual or a family that does not exist "
                        "and were left out."));
}

TEST_F(ForeignRead, GedcomPGraphs) {
  // The test relies on the P-graph being the default and does not set it.
  ASSERT_TRUE(st.options.GedcomPgraph);
  ASSERT_TRUE(ReadPath(Data("gedcom/family.ged"))) << Messages();
  const net1& pg = *st.CurrentNetwork;
  ASSERT_EQ(pg.dimen, 2);  // the child, then the couple
  EXPECT_EQ(pg.vd[1].id, "Ann /Smith/");
  EXPECT_EQ(pg.vd[2].id, "John /Smith/ & Mary -Polly- /Brown/");
  // The arc runs from the child to the couple, the other way round than in the Ore graph, and its
  // relation tells the child's sex.
  EXPECT_EQ(LineList(pg), (std::vector<std::string>{"1>2 2.00 r2 ' p Dots '"}));
  EXPECT_EQ(pg.mulnet, "*1* Son *2* Daughter");
  EXPECT_TRUE(ReportHas("         1 individuals."));
  EXPECT_TRUE(ReportHas("         1 families."));
  ASSERT_EQ(st.Vectors.size(), 10u);
  EXPECT_EQ(st.Vectors[0]->vsebina, "1. Year of Birth of Men in N1 (2)");
  // A couple is one vertex, so men and women need separate vectors: 1890 belongs to the man of
  // vertex 2, and vertex 1, a woman, has no value here.
  EXPECT_EQ(Values(*st.Vectors[0]), (std::vector<double>{kMiss, 1890}));
  EXPECT_EQ(Values(*st.Vectors[2]), (std::vector<double>{kMiss, 1915}));     // marriage
  // Vertex 1 is Ann, individual 3; the woman of the couple at vertex 2 is Mary, individual 2.
  EXPECT_EQ(Values(*st.Vectors[6]), (std::vector<double>{3, 2}));            // INDI of women
  EXPECT_EQ(Values(*st.Vectors[8]), (std::vector<double>{1, kMiss}));        // FAMC of women
  EXPECT_EQ(Values(*st.Vectors[9]), (std::vector<double>{kMiss, 1}));        // FAMS
  EXPECT_TRUE(st.Partitions.empty());

  st.options.GedcomPgraphLabels = true;
  ASSERT_TRUE(ReadPath(Data("gedcom/family.ged")));
  EXPECT_EQ(LineList(*st.CurrentNetwork),
            (std::vector<std::string>{"1>2 2.00 r2 ' l \"Ann /Smith/\" p Dots '"}));

  // GedcomPgraph is still set, and this option acts on top of it. The three individuals come first
  // and the couple is vertex 4, with arcs to its two members and one arriving from the child.
  st.options.GedcomBipartite = true;
  ASSERT_TRUE(ReadPath(Data("gedcom/family.ged")));
  const net1& bp = *st.CurrentNetwork;
  ASSERT_EQ(bp.dimen, 4);
  EXPECT_EQ(bp.vd[4].id, "John /Smith/ & Mary -Polly- /Brown/");
  EXPECT_EQ(bp.VertexDescription(4), " box");
  EXPECT_EQ(LineList(bp), (std::vector<std::string>{"4>1 1.00 r1 ' p Solid '",
                                                      "4>2 2.00 r2 ' p Dots '",
                                                      "3>4 2.00 r2 ' p Dots '"}));
  EXPECT_EQ(Values(*st.CurrentVector), (std::vector<double>{1800, kMiss, kMiss, kMiss}));
  EXPECT_TRUE(p.messages.empty()) << Messages();

  // A family identifier that is not a whole number is warned about.
  st.options.GedcomBipartite = false;
  std::string text = test::ReadFile(Data("gedcom/family.ged"));
  // The text replaced is ten characters long, so only the identifier changes. The read still
  // succeeds, with the warning as its one message.
  text.replace(text.find("0 @F1@ FAM"), 10, "0 @F1a@ FAM");
  ASSERT_TRUE(ReadText("f.ged", text));
  EXPECT_EQ(p.MessageTexts(), (std::vector<std::string>{
                                  "Family identifiers must be single integers! Genealogy could "
                                  "be wrong!"}));
}

TEST_F(ForeignRead, GedcomRecordNumberTooBigIsRefused) {
  // With 64 MB available, a table reaching up to number 999999999 would not fit even at one byte
  // an entry, though the file has just two individuals.
  p.memory.availPhys = std::uint64_t{64} << 20;
  const std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME A\n0 @I999999999@ INDI\n1 NAME B\n0 TRLR\n";
  for (const bool pgraph : {false, true}) {
    st.options.GedcomPgraph = pgraph;
    p.messages.clear();
    EXPECT_FALSE(ReadText("big.ged", text));
    EXPECT_EQ(p.MessageTexts(), (std::vector<std::string>{"Error, value too big!",
                                                          "Error in line: 0 @I999999999@ INDI"}));
    ExpectNothingMade();
  }
  p.messages.clear();
  // This number does not fit into 32 bits either, so it has to be caught while its digits are read
  // or before it is stored in a smaller type.
  EXPECT_FALSE(ReadText("huge.ged", "0 HEAD\n0 @I99999999999@ INDI\n"));
  EXPECT_EQ(p.MessageTexts().front(), "Error, value too big!");
  ExpectNothingMade();
}

// A link naming a number above every individual's (for families: every
// record's) names what the file does not define: in each of the networks the
// reading ends with the message and the line, and nothing of it is left.
TEST_F(ForeignRead, GedcomLinkBeyondTheRecordsEndsTheReading) {
  const std::string people = "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 SEX M\n1 FAMS @F1@\n"
                             "0 @I2@ INDI\n1 NAME B\n1 SEX F\n1 FAMS @F1@\n";
  enum Graph { Ore, Godparents, PGraph, Bipartite };
  // The individuals above are 1 and 2, so @I7@ and @I99@ lie beyond them. Where a case adds
  // individual 3, the numbers 9 of the godparent and of the family still lie above every record.
  const struct {
    Graph graph;
    std::string records;
    std::string line;  // the offending line
  } cases[] = {
      {Ore, "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I99@\n", "1 CHIL @I99@"},
      {Ore, "0 @F1@ FAM\n1 HUSB @I7@\n", "1 HUSB @I7@"},
      {Ore, "0 @F1@ FAM\n1 WIFE @I99999999999@\n", "1 WIFE @I99999999999@"},
      {Godparents, "0 @I3@ INDI\n1 ASSO @I9@\n2 TYPE INDI\n0 @F1@ FAM\n", "1 ASSO @I9@"},
      {PGraph, "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I99@\n", "1 CHIL @I99@"},
      {PGraph, "0 @I3@ INDI\n1 FAMC @F9@\n0 @F1@ FAM\n", "1 FAMC @F9@"},
      {Bipartite, "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I99@\n", "1 CHIL @I99@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The bipartite graph needs both P-graph options. All three options are set anew for each
    // case, so none carries over from the one before.
    st.options.GedcomPgraph = c.graph == PGraph || c.graph == Bipartite;
    st.options.GedcomBipartite = c.graph == Bipartite;
    st.options.OreGodparents = c.graph == Godparents;
    p.messages.clear();
    EXPECT_FALSE(ReadText("bad.ged", people + c.records + "0 TRLR\n"));
    EXPECT_EQ(p.MessageTexts(),
              (std::vector<std::string>{"Error, value too big!", "Error in line: " + c.line}));
    ExpectNothingMade();
    // A finished read is logged with "RDN", so a refused one must leave no such entry.
    EXPECT_EQ(Log().find("RDN"), std::string::npos);
  }
  // A number below the largest that no record has is left out and counted.
  st.options.GedcomPgraph = false;
  // The loop ended with the bipartite case, so the options are put back to the plain Ore graph
  // before the file with the gap is read.
  st.options.OreGodparents = false;
  p.messages.clear();
  ASSERT_TRUE(ReadText("gap.ged", people + "0 @I5@ INDI\n1 NAME C\n0 @F1@ FAM\n1 HUSB @I1@\n"
                                           "1 CHIL @I3@\n1 CHIL @I5@\n0 TRLR\n"))
      << Messages();
  // Individual 5 is the third record and becomes vertex 3: vertices follow the records, not their
  // numbers. Individual 3 lies below the largest number, 5, but has no record, so its link is only
  // counted.
  EXPECT_EQ(LineList(*st.CurrentNetwork), (std::vector<std::string>{"1>3 1.00 r1"}));
  EXPECT_TRUE(ReportHas(" 1 family links named an individual or a family that does not exist "
                        "and were left out."));
}

TEST_F(ForeignRead, FormatsNeedingVertexDataAreRefusedWithoutThem) {
  st.VertexDataKept = false;
  EXPECT_FALSE(ReadPath(Data("molecule/graph.zgr")));
  EXPECT_EQ(p.MessageTexts(),
            (std::vector<std::string>{"Format not supported in this version of Vexal."}));
  ExpectNothingMade();
  // Comes last, since this read makes a network and ExpectNothingMade would no longer hold.
  EXPECT_TRUE(ReadPath(Data("dl/one_mode.dat")));  // DL needs no vertex data
}

}  // namespace
}  // namespace vexal
