// The room of the object, project, report and time event files: in a folder
// kept in memory every writer counts its file against the memory's room, is
// refused before anything is written where it would not fit (the warning
// names the size), and writes the file whole where it fits. Its estimate is
// close enough that a disk just short of the file refuses it and one a
// quarter larger takes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "common/test_folder.h"
#include "core/fileroom.h"
#include "core/bracket.h"
#include "core/reportfile.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netwrite.h"
#include "files/project.h"
#include "files/timeevents.h"
#include "objects/clusters.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// Sets the room a folder claims to have, calls a writer, then checks the return value, the warning
// and what lies in the folder. The claim goes in through p.folderRoom: free bytes on the disk,
// whether the folder is kept in memory, and free bytes of memory. The fixture's constructor fills
// the State with objects, and the writers listed by ObjectWriters take them from there. The loops
// over the writers remove a written file before they go on, because Files() must find the folder
// empty after the next refusal.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// All 64 bits set, 2^64 - 1. It is given for the limit a test does not look at, so that the other
// one decides.
constexpr std::uint64_t kUnbounded = ~std::uint64_t{0};

class WriterRoomTest : public test::FolderTest {
 protected:
  WriterRoomTest() {
    // Labels, values, descriptions and relations of every width.
    const int n = 600;
    net1* net = st.NewEmptyNetwork(n, 0);
    // The seed is fixed and std::mt19937 gives the same numbers on every platform, so the objects
    // stay the same from run to run.
    std::mt19937 rng(5);
    for (int v = 1; v <= n; ++v) {
      // Every seventh label, such as "vértex 7", has a blank and a letter that takes two bytes in
      // UTF-8, so its length in characters differs from its length in bytes.
      net->vd[v].id = v % 7 == 0 ? "vértex " + std::to_string(v) : "v" + std::to_string(v);
      net->vd[v].x = (rng() % 10000) / 10000.0;
      net->vd[v].y = (rng() % 10000) / 10000.0;
    }
    for (int k = 0; k < 9000; ++k) {
      const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
      const double value = k % 3 == 0 ? 1 : (rng() % 100000) / 7.0;
      // Relation, value, edge and label change with steps of 2, 3, 5 and 11, which share no
      // factor, so all their combinations occur within 330 lines.
      AddLine(*net, a, b, 1, 1 + k % 2, value, k % 5 == 0, k % 11 == 0 ? "line label" : "", 0);
    }
    clu1* c = NewPartition(st, n, true);
    for (int v = 1; v <= n; ++v) c->p[v] = static_cast<std::int32_t>(rng() % 500);
    clu1* perm = NewPartition(st, n, false);
    for (int v = 1; v <= n; ++v) perm->p[v] = n + 1 - v;
    vec* x = NewVector(st, n);
    for (int v = 1; v <= n; ++v) x->p[v] = (rng() % 1000000) / 3.0;
    skupina* s = NewCluster(st);
    for (int v = 1; v <= n; v += 2) AddToRing(s->k, v);
    // AddToRing is given the ring alone, so the count is set by hand: the odd vertices 1 to 599
    // are 300, and (600 + 1) / 2 is 300 in whole numbers.
    s->dimen = (n + 1) / 2;
    std::string tree = " +\"Root\" 0 0.000 " + std::to_string(n) + " \"\"\r\n";
    for (int part = 0; part < 3; ++part) {
      tree += "   +\"part " + std::to_string(part) + "\" 1 1.500 " + std::to_string(n / 3) + " \"\"\r\n";
      // Part 0 takes 1, 4, 7 and so on, which gives each part the 200 vertices its header states.
      // The number is right-aligned in ten columns; with at most three digits the count of blanks
      // cannot fall below zero.
      for (int v = 1 + part; v <= n; v += 3) tree += "     *" + std::string(10 - std::to_string(v).size(), ' ') + std::to_string(v) + "\r\n";
    }
    test::WriteFile(dir / "tree.hie", tree);
    // EXPECT and not ASSERT: a failing ASSERT returns from the function, which does not compile in
    // a constructor.
    EXPECT_TRUE(ReadHierarchyFile(st, Path("tree.hie"), true));
    fs::remove(dir / "tree.hie");
    st.CurrentNetwork = net;
    for (int k = 0; k < 2000; ++k) ReportLine(st, "report line " + std::to_string(k));
  }

  // The files of the folder besides the session log and the report file.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      // rfind with position 0 tests whether the name starts with "log". A writer's file must not
      // be named so, or it would go unnoticed here.
      if (name.rfind("log", 0) != 0 && name != "rep1.rep") out.push_back(name);
    }
    return out;
  }
};

struct ObjectWriter {
  const char* what;
  const char* file;  // as written
  std::function<bool(State&, const std::string&)> write;
};

std::vector<ObjectWriter> ObjectWriters() {
  std::vector<ObjectWriter> w;
  for (int type : {int{FileArcsEdges}, int{FileLists}, int{FileZint}, int{FileListsMin}, int{FileValuedMatrix},
                   int{FileBallAndStick}, int{FileUcinetDl}, int{FileGraphMLMin}, int{FileGraphMLComplete},
                   int{FileGedcom}}) {
    // The type number itself is the index, so the names follow the numbers of the File constants
    // and not the order of the loop's list. A type above 10 would need another name.
    static const char* names[] = {"a.net", "b.net", "c.zgr", "d.net", "e.mat", "f.mat", "g.bs", "h.dat", "i.xml", "j.xml", "k.ged"};
    // The type is captured by value, as the loop variable is gone when the function is called. The
    // network is looked up at the call, not when the table is made.
    w.push_back({"network", names[type], [type](State& st, const std::string& f) {
                   return WriteNetworkFile(st, *st.CurrentNetwork, f, type);
                 }});
  }
  w.push_back({"partition", "p.clu", [](State& st, const std::string& f) {
                 return WritePartitionFile(st, *st.CurrentPartition, f, true);
               }});
  w.push_back({"permutation", "p.per", [](State& st, const std::string& f) {
                 return WritePartitionFile(st, *st.CurrentPermutation, f, false);
               }});
  w.push_back({"vector", "x.vec", [](State& st, const std::string& f) {
                 return WriteVectorFile(st, st.CurrentVector, f, 0, true);
               }});
  w.push_back({"cluster", "s.cls", [](State& st, const std::string& f) {
                 return WriteClusterFile(st, st.CurrentCluster, f, true);
               }});
  w.push_back({"hierarchy", "h.hie", [](State& st, const std::string& f) {
                 return WriteHierarchyFile(st, st.CurrentHierarchy, f, true);
               }});
  w.push_back({"project", "all.vxp", [](State& st, const std::string& f) { return WriteProjectFile(st, f); }});
  w.push_back({"report", "r.rep", [](State& st, const std::string& f) {
                 return SaveLinesAsUtf8(st, f, st.report.Lines());
               }});
  return w;
}

TEST_F(WriterRoomTest, EveryWriterCountsItsFileInAFolderKeptInMemory) {
  for (const bool utf8 : {false, true}) {
    st.options.SaveUnicode = utf8;
    for (const ObjectWriter& w : ObjectWriters()) {
      const std::string file = Path(w.file);
      SCOPED_TRACE(std::string(w.what) + " " + w.file + (utf8 ? " in UTF-8" : ""));
      // 16 MB of memory leave nothing once the margin is taken.
      p.folderRoom = FolderRoom{kUnbounded, true, 16 * kMiB};
      // Without this the first message could be one of the writer before, and the checks of
      // messages[0] would judge the wrong text.
      p.messages.clear();
      // The counter runs on through the loops, so the test compares it with its value just before
      // the call: exactly one refusal may be added.
      const int refusals = st.FileRoomRefusals;
      EXPECT_FALSE(w.write(st, file));
      EXPECT_EQ(st.FileRoomRefusals, refusals + 1);
      ASSERT_FALSE(p.messages.empty());
      EXPECT_EQ(p.messages[0].text.rfind("Not enough memory for " + file + ", whose folder is kept in memory: ", 0), 0u)
          << p.messages[0].text;
      EXPECT_NE(p.messages[0].text.find(" KB are available."), std::string::npos) << p.messages[0].text;
      // The text after << is evaluated only when the check fails, and then there is a file, so
      // front() is not called on an empty list.
      EXPECT_TRUE(Files().empty()) << Files().front();
      // With room the file is written whole, bounded by the room left.
      p.folderRoom = FolderRoom{kUnbounded, true, 2048 * kMiB};
      EXPECT_TRUE(w.write(st, file));
      EXPECT_EQ(Files(), std::vector<std::string>{w.file});
      fs::remove(file);
    }
  }
}

TEST_F(WriterRoomTest, EstimatesLieBetweenTheFileAndAQuarterMore) {
  for (const ObjectWriter& w : ObjectWriters()) {
    SCOPED_TRACE(std::string(w.what) + " " + w.file);
    const std::string file = Path(w.file);
    p.folderRoom.reset();
    ASSERT_TRUE(w.write(st, file));
    const std::uint64_t size = fs::file_size(file);
    fs::remove(file);
    // A disk a byte short of the file refuses it at once; one a quarter
    // larger takes it.
    p.folderRoom = FolderRoom{size - 1, false, kUnbounded};
    // For a file of 1000 bytes, 999 must be refused and 1250 accepted, so the estimate has to lie
    // above 999 and within 1250.
    EXPECT_FALSE(w.write(st, file));
    EXPECT_TRUE(Files().empty());
    p.folderRoom = FolderRoom{size + size / 4, false, kUnbounded};
    EXPECT_TRUE(w.write(st, file)) << size;
    EXPECT_EQ(fs::file_size(file), size);
    fs::remove(file);
  }
}

TEST_F(WriterRoomTest, AppendingToAProjectCountsTheOldFileAgain) {
  // The project is saved anew with the old bytes: while both are there the
  // new file takes the old one's room once more.
  ASSERT_TRUE(WriteProjectFile(st, Path("all.vxp")));
  const std::uint64_t old = fs::file_size(Path("all.vxp"));
  p.folderRoom = FolderRoom{old, false, kUnbounded};
  p.messages.clear();
  EXPECT_FALSE(AppendNetworkToProject(st, st.CurrentNetwork, Path("all.vxp")));
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages[0].text.rfind("Not enough room on the disk for " + Path("all.vxp"), 0), 0u) << p.messages[0].text;
  EXPECT_EQ(fs::file_size(Path("all.vxp")), old);
  // The new file holds the old bytes and one network more, so a room of the old size is too small
  // and three times that size is ample.
  p.folderRoom = FolderRoom{3 * old, false, kUnbounded};
  EXPECT_TRUE(AppendNetworkToProject(st, st.CurrentNetwork, Path("all.vxp")));
  EXPECT_GT(fs::file_size(Path("all.vxp")), old);
}

TEST_F(WriterRoomTest, TimeEventsAreCountedBeforeTheFileIsMade) {
  std::string events = "*Vertices 4000\r\n*Events\r\nTI 1\r\n";
  for (int v = 1; v <= 4000; ++v) events += "AV " + std::to_string(v) + " \"v" + std::to_string(v) + "\" 0.5 0.5\r\n";
  for (int t = 2; t <= 6; ++t) {
    events += "TI " + std::to_string(t) + "\r\n";
    // The pairs 1-2, 4-5 up to 3997-3998 make 1333 events. With the HE lines and five time points
    // that is 13330 events on lines, besides the 4000 vertices.
    for (int v = 1; v < 4000; v += 3) events += "AE " + std::to_string(v) + " " + std::to_string(v + 1) + " 2.5\r\n";
    events += "TE " + std::to_string(t) + "\r\n";
    for (int v = 1; v < 4000; v += 3) events += "HE " + std::to_string(v) + " " + std::to_string(v + 1) + "\r\n";
  }
  ASSERT_TRUE(ReadTimeEventsFromMemory(st, events, "events"));
  ASSERT_TRUE(WriteTimeEventsFile(st, Path("t.tim")));
  const std::uint64_t size = fs::file_size(Path("t.tim"));
  fs::remove(Path("t.tim"));
  p.folderRoom = FolderRoom{kUnbounded, true, 16 * kMiB};
  p.messages.clear();
  EXPECT_FALSE(WriteTimeEventsFile(st, Path("t.tim")));
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages[0].text.rfind("Not enough memory for " + Path("t.tim"), 0), 0u) << p.messages[0].text;
  EXPECT_TRUE(Files().empty());
  p.folderRoom = FolderRoom{size - 1, false, kUnbounded};
  EXPECT_FALSE(WriteTimeEventsFile(st, Path("t.tim")));
  p.folderRoom = FolderRoom{size + size / 4, false, kUnbounded};
  EXPECT_TRUE(WriteTimeEventsFile(st, Path("t.tim")));
  EXPECT_EQ(fs::file_size(Path("t.tim")), size);
}

}  // namespace
}  // namespace vexal
