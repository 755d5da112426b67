#include "files/project.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "objects/clusters.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/vectors.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "files/files_fixture.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::SortedLines;
using test::ReadFile;
using test::WriteFile;

bool ReportHas(const State& st, const std::string& line) {
  for (const auto& l : st.report.Lines())
    if (l == line) return true;
  return false;
}

bool Contains(const std::vector<std::string>& texts, std::string_view part) {
  for (const auto& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

std::vector<int> Members(const skupina& c) {
  std::vector<int> m;
  if (c.k == nullptr) return m;
  const stacktype* s = c.k->nasl;
  do {
    m.push_back(s->id);
    s = s->nasl;
  } while (s != c.k->nasl);
  return m;
}

// A session with one or two objects of every kind, names with a blank, an
// apostrophe and a character above 127 among them.
class ProjectFile : public test::FolderTest {
 protected:
  void MakeSession(State& s) {
    int kind = 0;
    std::int32_t m = 0;
    ASSERT_TRUE(ReadNetworkFromMemory(
        s,
        "*Vertices 4\r\n1 \"a\"\r\n2 \"b b\"\r\n3 \"c\"\r\n4 \"d\"\r\n*Arcs\r\n1 2 1.5\r\n"
        "3 4 2\r\n*Edges\r\n2 3 1\r\n",
        "net one", kind, m));
    s.CurrentNetwork->vsebina = "1. net one (4)";
    ASSERT_TRUE(ReadNetworkFromMemory(s, "*Vertices 2\r\n*Edges\r\n1 2\r\n", "second", kind, m));
    s.CurrentNetwork->vsebina = "2. second (2)";

    clu1* p = NewPartition(s, 4, true);
    p->p = {0, 1, 2, 1, 999999998};
    SetObjectTitle(*p, "Partition O'Neil \xC5\xBD");
    clu1* p2 = NewPartition(s, 2, true);
    p2->p = {0, 5, 6};
    SetObjectTitle(*p2, "two");

    clu1* q = NewPartition(s, 3, false);
    q->p = {0, 3, 1, 2};
    SetObjectTitle(*q, "order");

    vec* v = NewVector(s, 3);
    v->p = {0, 1.25, -2, 999999998};
    v->vsebina = "1. values x (3)";
    vec* w = NewVector(s, 2);
    w->p = {0, 1, 2};
    w->vsebina = "2. ints (2)";

    skupina* c = NewCluster(s);
    for (int x : {3, 1, 4}) AddToRingUnique(*c, x);
    c->dimen = 3;
    c->vsebina = "1. some (3)";

    hier* h = NewHierarchy(s);
    vozel* a = AddHierarchyChild(h->k, "A", "", 0, Plain, 1.0, 2);
    vozel* b = AddHierarchyChild(h->k, "B", "", 0, Cut, 2.0, 3);
    AddToRing(a->cluster, 1);
    IncrementCountsUpward(a);
    AddToRing(b->cluster, 2);
    IncrementCountsUpward(b);
    AddToRing(b->cluster, 3);
    IncrementCountsUpward(b);
    h->dimen = 3;
    h->vsebina = "1. tree (3)";
  }

  // Every object of `b` equals the one at the same place in `a`, apart
  // from the number in the title.
  void ExpectSameObjects(State& a, State& b) {
    ASSERT_EQ(a.Networks.size(), b.Networks.size());
    for (std::size_t i = 0; i < a.Networks.size(); ++i) {
      EXPECT_EQ(a.Networks[i]->vsebina, b.Networks[i]->vsebina);
      const std::string fa = Path("a" + std::to_string(i) + ".net");
      const std::string fb = Path("b" + std::to_string(i) + ".net");
      ASSERT_TRUE(WriteNetworkFile(a, *a.Networks[i], fa, FileArcsEdges));
      ASSERT_TRUE(WriteNetworkFile(b, *b.Networks[i], fb, FileArcsEdges));
      EXPECT_EQ(ReadFile(fa), ReadFile(fb)) << "network " << i;
    }
    auto sameClu = [](const auto& x, const auto& y) {
      ASSERT_EQ(x.size(), y.size());
      for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i]->vsebina, y[i]->vsebina);
        EXPECT_EQ(x[i]->dimen, y[i]->dimen);
        for (int j = 1; j <= x[i]->dimen; ++j) EXPECT_EQ(x[i]->p[j], y[i]->p[j]);
      }
    };
    sameClu(a.Partitions, b.Partitions);
    sameClu(a.Permutations, b.Permutations);
    sameClu(a.Vectors, b.Vectors);
    ASSERT_EQ(a.Clusters.size(), b.Clusters.size());
    for (std::size_t i = 0; i < a.Clusters.size(); ++i) {
      EXPECT_EQ(a.Clusters[i]->vsebina, b.Clusters[i]->vsebina);
      EXPECT_EQ(Members(*a.Clusters[i]), Members(*b.Clusters[i]));
    }
    ASSERT_EQ(a.Hierarchies.size(), b.Hierarchies.size());
    for (std::size_t i = 0; i < a.Hierarchies.size(); ++i) {
      EXPECT_EQ(a.Hierarchies[i]->vsebina, b.Hierarchies[i]->vsebina);
      TextWriter wa, wb;
      ASSERT_TRUE(wa.Create(Path("ha.hie"), true));
      WriteHierarchyNodes(wa, a.Hierarchies[i]->k, 1);
      wa.Close();
      ASSERT_TRUE(wb.Create(Path("hb.hie"), true));
      WriteHierarchyNodes(wb, b.Hierarchies[i]->k, 1);
      wb.Close();
      EXPECT_EQ(ReadFile(Path("ha.hie")), ReadFile(Path("hb.hie")));
    }
  }

  ScriptedPlatform& platform = p;
};

TEST_F(ProjectFile, WrittenAndReadBackGivesTheSameObjects) {
  for (bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "UTF-8" : "8-bit");
    State original(platform);
    original.WorkingDirectory = st.WorkingDirectory;
    original.log.Assign(st.log.FileName());
    MakeSession(original);
    original.options.SaveUnicode = unicode;
    const std::string file = Path(unicode ? "u.vxp" : "b.vxp");
    ASSERT_TRUE(WriteProjectFile(original, file));
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(unicode, bytes.rfind("\xEF\xBB\xBF", 0) == 0);
    // Sections in the writer's order, each ended by an empty line.
    const std::size_t n = bytes.find("*Network net one\r\n");
    const std::size_t p = bytes.find("*Partition Partition O&#39;Neil &#381;\r\n");
    const std::size_t v = bytes.find("*Vector values x\r\n");
    const std::size_t q = bytes.find("*Permutation order\r\n");
    const std::size_t c = bytes.find("*Cluster some\r\n");
    const std::size_t h = bytes.find("*Hierarchy tree\r\n");
    ASSERT_NE(h, std::string::npos) << bytes;
    EXPECT_TRUE(n < p && p < v && v < q && q < c && c < h) << bytes;
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");

    State back(platform);
    back.log.Assign(st.log.FileName());
    back.options.SaveUnicode = unicode;
    ASSERT_TRUE(ReadProjectFile(back, file));
    ExpectSameObjects(original, back);
    // The last object read of each kind is current.
    EXPECT_EQ(back.CurrentNetwork, back.Networks.back().get());
    EXPECT_EQ(back.CurrentPartition, back.Partitions.back().get());
    EXPECT_EQ(back.CurrentPermutation, back.Permutations.back().get());
    EXPECT_EQ(back.CurrentVector, back.Vectors.back().get());
    EXPECT_EQ(back.CurrentCluster, back.Clusters.back().get());
    EXPECT_EQ(back.CurrentHierarchy, back.Hierarchies.back().get());
    EXPECT_FALSE(platform.busy);
  }
  const std::string log = ReadFile(st.log.FileName());
  EXPECT_NE(log.find("N 9999 WRVXP \"" + Path("b.vxp") + "\"\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("N 9999 RDVXP \"" + Path("u.vxp") + "\"\r\n"), std::string::npos) << log;
  EXPECT_TRUE(platform.MessageTexts().empty()) << platform.MessageTexts().front();
}

// Names and labels that hold line breaks or the text of an entity: a
// label's line break ended its line and the network section could not be
// read; a name's was dropped, and a name holding "&#39;" came back with an
// apostrophe. Names are entity-encoded in both encodings and read back as
// themselves; labels too in 8-bit text, while UTF-8, read as it stands,
// holds a label's line break as a blank.
TEST_F(ProjectFile, NamesAndLabelsWithLineBreaksOrEntityTextReadBackAsThemselves) {
  const std::vector<std::string> labels = {"a\r\nb", "x&#39;y", "p&#38;#233;q"};
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "UTF-8" : "8-bit");
    State original(platform);
    original.log.Assign(st.log.FileName());
    original.options.SaveUnicode = unicode;
    net1& g = *original.NewEmptyNetwork(3, 0);
    g.vsebina = "1. net&#10;x\ny (3)";
    for (int v = 1; v <= 3; ++v) g.vd[v].id = labels[static_cast<std::size_t>(v) - 1];
    clu1* c = NewPartition(original, 3, true);
    SetObjectTitle(*c, "O&#39;Neil\r\nsecond line");
    vec* w = NewVector(original, 3);
    w->vsebina = "1. x&#38;#233; (3)";
    const std::string file = Path("labels.vxp");
    ASSERT_TRUE(WriteProjectFile(original, file));

    State back(platform);
    back.log.Assign(st.log.FileName());
    ASSERT_TRUE(ReadProjectFile(back, file)) << testing::PrintToString(platform.MessageTexts());
    ASSERT_EQ(back.Networks.size(), 1u);
    const net1& h = *back.Networks[0];
    EXPECT_EQ(h.vsebina, g.vsebina);
    EXPECT_EQ(h.vd[1].id, unicode ? "a  b" : labels[0]);
    EXPECT_EQ(h.vd[2].id, labels[1]);
    EXPECT_EQ(h.vd[3].id, labels[2]);
    ASSERT_EQ(back.Partitions.size(), 1u);
    EXPECT_EQ(back.Partitions[0]->vsebina, c->vsebina);
    ASSERT_EQ(back.Vectors.size(), 1u);
    EXPECT_EQ(back.Vectors[0]->vsebina, w->vsebina);
  }
  EXPECT_TRUE(platform.MessageTexts().empty()) << platform.MessageTexts().front();
}

// A project holding an infinity or NaN (a vector's value, a line value, a
// level of a hierarchy) stopped reading at that section ("Reading of project
// file ... stopped"), or read the line values as 1. It now reads back whole,
// with every value as it was.
TEST_F(ProjectFile, InfinitiesAndNanReadBackWhole) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  State original(platform);
  original.log.Assign(st.log.FileName());
  MakeSession(original);
  net1& g = *original.Networks[0];
  AddLine(g, 1, 3, 1, 1, inf, false, {}, 0);
  AddLine(g, 4, 1, 1, 1, nan, true, {}, 0);
  AddLine(g, 2, 4, 1, 1, -inf, false, {}, 0);
  original.Vectors[0]->p = {0, inf, nan, -inf};
  original.Hierarchies[0]->k->naprej->nivo = -inf;
  const std::string file = Path("inf.vxp");
  ASSERT_TRUE(WriteProjectFile(original, file));

  State back(platform);
  back.log.Assign(st.log.FileName());
  ASSERT_TRUE(ReadProjectFile(back, file)) << testing::PrintToString(platform.MessageTexts());
  EXPECT_TRUE(platform.MessageTexts().empty()) << platform.MessageTexts().front();
  // Whole: every section, each object as it was (network files and
  // hierarchy lines compared as written, the vectors' values as shown).
  for (State* s : {&original, &back}) {
    std::vector<std::string> shown;
    for (int i = 1; i <= 3; ++i) shown.push_back(RealToStr(0, 3, s->Vectors[0]->p[i]));
    EXPECT_EQ(shown, (std::vector<std::string>{"+Inf", "Nan", "-Inf"}));
    s->Vectors[0]->p = {0, 0, 0, 0};
  }
  EXPECT_EQ(SortedLines(*back.Networks[0]), SortedLines(g));
  ExpectSameObjects(original, back);
}

TEST_F(ProjectFile, ReadingAppendsWithNewNumbers) {
  MakeSession(st);
  const std::string file = Path("twice.vxp");
  ASSERT_TRUE(WriteProjectFile(st, file));
  ASSERT_TRUE(ReadProjectFile(st, file));
  ASSERT_EQ(st.Partitions.size(), 4u);
  EXPECT_EQ(st.Partitions[2]->vsebina, "3. Partition O'Neil \xC5\xBD (4)");
  EXPECT_EQ(st.Networks[3]->vsebina, "4. second (2)");
  EXPECT_EQ(st.Clusters[1]->vsebina, "2. some (3)");
}

TEST_F(ProjectFile, HeadersCommentsAndLabels) {
  // Lower case and plural headers, two blanks before a label, comments
  // echoed, other lines between sections skipped, a header on the last line
  // ignored.
  WriteFile(Path("h.vxp"),
            "% first comment\r\nsome text\r\n*vectors  lead\r\n*Vertices 2\r\n1\r\n2\r\n\r\n"
            "*PARTITIONS x &#38; y\r\n*Vertices 1\r\n7\r\n\r\n*Vector tail");
  ASSERT_TRUE(ReadProjectFile(st, Path("h.vxp")));
  ASSERT_EQ(st.Vectors.size(), 1u);
  EXPECT_EQ(st.Vectors[0]->vsebina, "1.  lead (2)");
  ASSERT_EQ(st.Partitions.size(), 1u);
  EXPECT_EQ(st.Partitions[0]->vsebina, "1. x & y (1)");
  EXPECT_TRUE(ReportHas(st, "   first comment"));
  WriteFile(Path("c.vxp"), "*Cluster c\r\n1\r\n\r\n%last");
  ASSERT_TRUE(ReadProjectFile(st, Path("c.vxp")));
  EXPECT_FALSE(ReportHas(st, "  last"));

  EXPECT_EQ(ProjectSectionLabel("*Network two words"), "two words");
  EXPECT_EQ(ProjectSectionLabel("*Cluster "), "");
  EXPECT_EQ(ProjectSectionLabel("*Cluster"), "");
  EXPECT_EQ(ProjectSectionLabel("*Vector O&#39;Neil"), "O'Neil");
  EXPECT_EQ(ProjectFileName("a"), "a.vxp");
  EXPECT_EQ(ProjectFileName("a.vxp"), "a.vxp");
  EXPECT_EQ(ProjectFileName("a.ne"), "a.ne.vxp");
}

// Bad input: a clear message, the sections before the fault stay, nothing
// half-made stays, the windows are not left disabled.
TEST_F(ProjectFile, FaultsStopTheReadAndKeepWhatWasRead) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t partitions, vectors, clusters;
    const char* message;
  };
  const std::string good = "*Partition ok\r\n*Vertices 2\r\n1\r\n2\r\n\r\n";
  const Case cases[] = {
      {"network cut short inside its vertices",
       good + "*Network n\r\n*Vertices 3\r\n1 \"a\"\r\n2 \"b", 1, 0, 0, ""},
      {"partition cut short by the end of the file",
       good + "*Partition cut\r\n*Vertices 3\r\n1\r\n", 1, 0, 0, "ends inside the section"},
      {"network line naming a vertex beyond its dimension",
       good + "*Network n\r\n*Vertices 2\r\n*Arcs\r\n1 5\r\n\r\n*Cluster c\r\n1\r\n\r\n", 1, 0, 0,
       ""},
      {"partition with more values than its dimension",
       good + "*Partition big\r\n*Vertices 2\r\n1\r\n2\r\n3\r\n\r\n*Vector v\r\n*Vertices 1\r\n1\r\n",
       1, 0, 0, ""},
      {"unknown section", good + "*Timeline t\r\n1 2\r\n\r\n*Vector v\r\n*Vertices 1\r\n1\r\n\r\n",
       1, 0, 0, "Unknown section \"*Timeline t\""},
      {"cluster with a bad member", good + "*Cluster c\r\n1\r\nx\r\n\r\n", 1, 0, 0, ""},
      {"not a project", "just some\r\ntext\r\n", 0, 0, 0, "it is not a Vexal project file"},
      {"empty file", "", 0, 0, 0, "it is not a Vexal project file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPlatform pl;
    for (int i = 0; i < 5; ++i) pl.Answer(Button::Ok);
    State s(pl);
    s.log.Assign(st.log.FileName());
    WriteFile(Path("bad.vxp"), c.text);
    EXPECT_FALSE(ReadProjectFile(s, Path("bad.vxp")));
    EXPECT_EQ(s.Partitions.size(), c.partitions);
    EXPECT_EQ(s.Vectors.size(), c.vectors);
    EXPECT_EQ(s.Clusters.size(), c.clusters);
    EXPECT_EQ(s.CurrentVector, nullptr);
    EXPECT_EQ(s.CurrentCluster, nullptr);
    if (c.partitions > 0) {
      EXPECT_EQ(s.CurrentPartition, s.Partitions.back().get());
    }
    EXPECT_FALSE(pl.messages.empty());
    if (*c.message != '\0') {
      EXPECT_TRUE(Contains(pl.MessageTexts(), c.message));
    }
    EXPECT_FALSE(pl.busy);
  }
  // A partition section with fewer values than it states, properly ended,
  // keeps its zero-filled positions, as its own files do, and says so.
  platform.Answer(Button::Ok);
  WriteFile(Path("short.vxp"), good + "*Partition cut\r\n*Vertices 3\r\n1\r\n\r\n");
  EXPECT_TRUE(ReadProjectFile(st, Path("short.vxp")));
  EXPECT_TRUE(Contains(platform.MessageTexts(), "Only 1 of the 3 values were found in cut"));
  // A missing file: only "Cannot open file", nothing logged.
  platform.Answer(Button::Ok);
  EXPECT_FALSE(ReadProjectFile(st, Path("none.vxp")));
  EXPECT_TRUE(Contains(platform.MessageTexts(), "Cannot open file " + Path("none.vxp")));
  EXPECT_EQ(ReadFile(st.log.FileName()).find("RDVXP \"" + Path("none.vxp")), std::string::npos);
}

TEST_F(ProjectFile, SavingWhereItCannotBeWrittenLosesNothing) {
  MakeSession(st);
  const std::string file = Path("keep.vxp");
  WriteFile(file, "old contents\r\n");
  ::chmod(file.c_str(), 0444);
  platform.Answer(Button::Ok).Answer(Button::Ok);
  EXPECT_FALSE(WriteProjectFile(st, file));
  EXPECT_EQ(ReadFile(file), "old contents\r\n");
  const std::string missing = (dir / "no" / "such" / "p.vxp").string();
  EXPECT_FALSE(WriteProjectFile(st, missing));
  EXPECT_EQ(platform.MessageTexts(),
            (std::vector<std::string>{"It is not possible to write to file " + file +
                                          ": the file is read-only",
                                      "It is not possible to write to file " + missing}));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(file + ".vxp~"));
  EXPECT_EQ(st.Partitions.size(), 2u);
  EXPECT_EQ(ReadFile(st.log.FileName()).find("WRVXP"), std::string::npos);
  EXPECT_FALSE(platform.busy);
}

TEST_F(ProjectFile, DialogsAppendExtensionRefreshSelectorsAndKeepFolder) {
  MakeSession(st);
  platform.AnswerFile(Path("viadialog"));
  ASSERT_TRUE(SaveProjectDialog(st));
  EXPECT_TRUE(fs::exists(Path("viadialog.vxp")));
  EXPECT_EQ(platform.fileDialogs.back().filter, "Vexal Project Files (*.vxp)|*.vxp");
  State s(platform);
  s.log.Assign(st.log.FileName());
  platform.AnswerFile(Path("viadialog.vxp"));
  ASSERT_TRUE(OpenProjectDialog(s));
  EXPECT_EQ(s.selectors.Clustering.items.size(), 2u);
  EXPECT_EQ(s.selectors.Clustering.text, s.CurrentPartition->vsebina);
  EXPECT_EQ(s.selectors.Hierarchy.text, "1. tree (3)");
  EXPECT_EQ(fs::path(s.Net_Dir), dir);
  platform.AnswerCancel();
  EXPECT_FALSE(OpenProjectDialog(s));
}

TEST_F(ProjectFile, WritingWithNoObjectsStillLogs) {
  ASSERT_TRUE(WriteProjectFile(st, Path("empty.vxp")));
  EXPECT_EQ(ReadFile(Path("empty.vxp")), "");
  EXPECT_NE(ReadFile(st.log.FileName()).find("N 9999 WRVXP"), std::string::npos);
}

TEST_F(ProjectFile, DrawingWindowAppendsNetworksToAProjectFile) {
  MakeSession(st);
  // Append before a file was chosen only says so.
  EXPECT_FALSE(AppendNetworkToProject(st, st.CurrentNetwork, ""));
  EXPECT_EQ(platform.messages.back().text, "Select Vexal project file first!");
  // Select File: ".vxp" is added, and the folder becomes the export folder.
  std::string file;
  st.Export_Dir = "/nowhere";
  platform.AnswerFile(Path("more"));
  ASSERT_TRUE(SelectProjectFileDialog(st, file));
  EXPECT_EQ(file, Path("more.vxp"));
  EXPECT_EQ(platform.fileDialogs.back().initialDir, "/nowhere");
  EXPECT_EQ(platform.fileDialogs.back().defaultExt, "vxp");
  EXPECT_EQ(fs::path(st.Export_Dir), dir);
  platform.AnswerFile(Path("kept.x"));
  std::string kept = file;
  ASSERT_TRUE(SelectProjectFileDialog(st, kept));
  EXPECT_EQ(kept, Path("kept.x"));
  EXPECT_EQ(platform.fileDialogs.back().fileName, file);  // the file chosen before is proposed
  // The first Append makes the file, the second appends to it.
  const std::string logBefore = Log();
  ASSERT_TRUE(AppendNetworkToProject(st, st.Networks[0].get(), file));
  EXPECT_EQ(platform.messages.back().text, file + " generated.");
  ASSERT_TRUE(AppendNetworkToProject(st, st.Networks[1].get(), file));
  EXPECT_EQ(platform.messages.back().text, "Network appended to " + file + ".");
  const std::string log = Log().substr(logBefore.size());
  EXPECT_EQ(log.find("VXP"), std::string::npos);  // no log line of its own
  EXPECT_EQ(log.find(" WN "), std::string::npos);
  State back(platform);
  back.log.Assign(st.log.FileName());
  ASSERT_TRUE(ReadProjectFile(back, file));
  ASSERT_EQ(back.Networks.size(), 2u);
  EXPECT_EQ(back.Networks[0]->vsebina, "1. net one (4)");
  EXPECT_EQ(back.Networks[1]->vsebina, "2. second (2)");
  EXPECT_EQ(back.Networks[0]->vd[2].id, "b b");
}

TEST_F(ProjectFile, AppendingKeepsTheFileReadable) {
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFromMemory(st, "\xEF\xBB\xBF*Vertices 2\r\n1 \"\xC5\xBDiga\"\r\n*Edges\r\n1 2\r\n", "names",
                                    kind, m));
  st.CurrentNetwork->vsebina = "1. names (2)";
  // A project saved as UTF-8: the appended section is UTF-8 too, so that its
  // labels read back as they were (8-bit entities are not decoded there).
  st.options.SaveUnicode = true;
  const std::string utf8 = Path("utf8.vxp");
  ASSERT_TRUE(WriteProjectFile(st, utf8));
  st.options.SaveUnicode = false;
  ASSERT_TRUE(AppendNetworkToProject(st, st.CurrentNetwork, utf8));
  // A file whose last line has no line end: the section still starts a line.
  const std::string bare = Path("bare.vxp");
  WriteFile(bare, "% made by hand");
  ASSERT_TRUE(AppendNetworkToProject(st, st.CurrentNetwork, bare));
  for (const std::string& f : {utf8, bare}) {
    SCOPED_TRACE(f);
    State back(platform);
    back.log.Assign(st.log.FileName());
    ASSERT_TRUE(ReadProjectFile(back, f));
    ASSERT_FALSE(back.Networks.empty());
    for (const auto& n : back.Networks) EXPECT_EQ(n->vd[1].id, "\xC5\xBDiga");
  }
  EXPECT_EQ(ReadFile(utf8).rfind("\xEF\xBB\xBF"), 0u);  // one byte-order mark, at the start
  // A file that cannot be written is told and left as it was; so is a
  // missing network.
  const std::string locked = Path("locked.vxp");
  WriteFile(locked, "% keep\r\n");
  ::chmod(locked.c_str(), 0444);
  EXPECT_FALSE(AppendNetworkToProject(st, st.CurrentNetwork, locked));
  EXPECT_EQ(platform.messages.back().text,
            "It is not possible to write to file " + locked + ": the file is read-only");
  EXPECT_EQ(ReadFile(locked), "% keep\r\n");
  EXPECT_FALSE(AppendNetworkToProject(st, nullptr, locked));
  EXPECT_EQ(platform.messages.back().text, "Network needed!");
  EXPECT_FALSE(fs::exists(locked + ".append~"));
}

}  // namespace
}  // namespace vexal
