// Damaged files through the macro lines that read them: each gives a message,
// none crashes, hangs or exhausts the memory, and nothing already loaded is
// lost or changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/project.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// Every object of the state, its values included, as text.
std::string Snapshot(const State& st) {
  // Networks, clusters and hierarchies add one line each with vsebina and dimen, so an object left
  // behind by a failed read shows even if it is empty.
  std::ostringstream s;
  for (const auto& n : st.Networks) s << "N " << n->vsebina << " " << n->dimen << "\n";
  // Partitions, permutations and vectors share this lambda because each keeps its elements in p;
  // the letter keeps equal contents of different kinds apart.
  const auto values = [&s](const auto& list, char kind) {
    for (const auto& o : list) {
      s << kind << " " << o->vsebina << ":";
      for (const auto x : o->p) s << " " << x;
      s << "\n";
    }
  };
  values(st.Partitions, 'C');
  values(st.Permutations, 'P');
  values(st.Vectors, 'V');
  for (const auto& c : st.Clusters) s << "S " << c->vsebina << " " << c->dimen << "\n";
  for (const auto& h : st.Hierarchies) s << "H " << h->vsebina << " " << h->dimen << "\n";
  // The current objects are written as pointers, so two snapshots compare only within one run and
  // for the same State. A reader that swaps a current object for an equal copy is caught too.
  s << "current " << st.CurrentNetwork << " " << st.CurrentPartition << " "
    << st.CurrentPermutation << " " << st.CurrentVector << " " << st.CurrentCluster << " "
    << st.CurrentHierarchy;
  return s.str();
}

// Loads one good object of each of the six kinds through macro lines, so that a test can take a
// Snapshot, play something damaged and require the same Snapshot afterwards. Messages are
// collected by the scripted platform and searched by substring.
class DamagedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests running side by side do not share files;
    // remove_all clears what an interrupted run left.
    dir = fs::temp_directory_path() /
          ("vexal_damaged_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RegisterMacroLines(rows);
    // A machine of 1 GB with 256 MB free: a count from a damaged file must be
    // refused, not allocated.
    platform.memory.totalPhys = std::uint64_t{1} << 30;
    // Even at one byte an element, a count of 2000000000 exceeds the whole 1 GB, and two vectors
    // of 200000000 exceed the 256 MB free.
    platform.memory.availPhys = std::uint64_t{256} << 20;
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    Write("g.net", "*Vertices 3\r\n1 \"a\"\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n");
    Write("p.clu", "*Vertices 3\r\n1\r\n2\r\n1\r\n");
    Write("q.per", "*Vertices 3\r\n3\r\n1\r\n2\r\n");
    Write("v.vec", "*Vertices 3\r\n0.5\r\n1.25\r\n-3\r\n");
    Write("s.cls", "1\r\n3\r\n");
    Write("h.hie", " +\"Root\" 0 0.000 0 \"\"\r\n   +\"a\" 0 1.000 0 \"\"\r\n     *         1\r\n");
    // A fatal failure here keeps the test body from running, so no test compares against a
    // half-loaded state.
    ASSERT_TRUE(Play("N 1 RDN \"" + Path("g.net") + "\" (3)\r\nC 1 RDC \"" + Path("p.clu") +
                     "\" (3)\r\nP 1 RDP \"" + Path("q.per") + "\" (3)\r\nV 1 RDV \"" +
                     Path("v.vec") + "\" (3)\r\nS 1 RDS \"" + Path("s.cls") + "\" (2)\r\nH 1 RDH \"" +
                     Path("h.hie") + "\" (1)\r\n"))
        << ::testing::PrintToString(platform.MessageTexts());
    ASSERT_EQ(st.Hierarchies.size(), 1u);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Binary mode keeps \r\n and zero bytes as given. The temporary stream closes at the end of the
  // statement, so a reader started next finds the whole file.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // Each call overwrites m.mcr and takes the offsets from the state as it is now, after everything
  // loaded before.
  bool Play(const std::string& macro) {
    Write("m.mcr", macro);
    return RunMacroFile(st, rows, Path("m.mcr"), OffsetsFromCounters(st));
  }
  bool AnyMessageHas(const std::string& part) const {
    for (const std::string& m : platform.MessageTexts())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  MacroInterpreters rows;
  // Must stay declared before st, which is constructed from it; destruction runs in reverse, so
  // the platform outlives the state.
  ScriptedPlatform platform;
  State st{platform};
};

TEST_F(DamagedFiles, EveryReaderTellsAndKeepsWhatIsLoaded) {
  struct Case {
    const char* kind;     // "C", "P", "V", "S", "H", "N"
    std::string content;  // the damaged file
    std::string message;  // part of a message the user sees
  };
  // The length is passed because construction from the bare literal would stop at the first zero
  // byte, after 13 characters.
  const std::string nul("*Vertices 2\r\n\0\0\0\r\n\0\r\n", 20);
  std::string junk;
  // Repeatable junk: 7919 is odd, so every 256 steps run through all byte values, line ends and
  // zeros among them. It starts 13, 252.
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
  // The size of the count decides the message: 2000000000 is refused for memory, while 2147483647,
  // the largest 32-bit int, is a reading error. Two values on the first line make two vectors,
  // hence "The 2 vectors".
  const std::vector<Case> cases = {
      {"C", "*Vertices 2000000000\r\n1\r\n", "The partition does not fit in memory"},
      {"P", "*Vertices 2000000000\r\n1\r\n", "The permutation does not fit in memory"},
      {"V", "*Vertices 2000000000\r\n1\r\n", "The vector does not fit in memory"},
      {"V", "*Vertices 200000000\r\n1 2\r\n", "The 2 vectors do not fit in memory"},
      {"N", "*Vertices 2000000000\r\n", "The network does not fit in memory"},
      {"C", "*Vertices 3\r\n1\r\nx\r\n", "Error reading file!"},
      {"C", "*Vertices 2147483647\r\n1\r\n", "Error reading file!"},
      {"C", junk, "Error reading file!"},
      {"P", "*Vertices -4\r\n1\r\n", "negative"},
      {"V", "*Vertices 2\r\n   \r\n\r\n", "No values in vector file"},
      {"V", nul, "Error in line: <NUL><NUL><NUL>"},
      {"V", "*Vertices 2147483647\r\n1\r\n", "Error reading file!"},
      {"V", "*Vertices 2\r\n1 x\r\n", "Error reading file!"},
      {"S", "1 2\r\n3 x\r\n", "Error reading file!"},
      {"H", " +\"Root\" 0 0.000 many \"\"\r\n", "Error reading file!"},
      {"H", " +\"Root\" 9 0.000 0 \"\"\r\n", "Error reading file!"},
      {"H", " +\"Root\" 0 0.000 0 \"\"\r\n       +\"deep\" 0 0.000 0 \"\"\r\n", "Error reading file!"},
      {"N", junk, "I do not understand that format!"},
  };
  // Taken once for all cases, so a change made by one case also fails those after it.
  const std::string before = Snapshot(st);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.content.substr(0, 40));
    // Without this, a message of an earlier case could satisfy the check of this one.
    platform.messages.clear();
    const std::string kind = c.kind;
    const std::string file = "bad." + std::string(kind == "N"   ? "net"
                                                  : kind == "C" ? "clu"
                                                  : kind == "P" ? "per"
                                                  : kind == "V" ? "vec"
                                                  : kind == "S" ? "cls"
                                                                : "hie");
    Write(file, c.content);
    // Kind "C" plays C 1 RDC with bad.clu.
    EXPECT_FALSE(Play(kind + " 1 RD" + kind + " \"" + Path(file) + "\" (2)\r\n"));
    EXPECT_TRUE(AnyMessageHas(c.message)) << ::testing::PrintToString(platform.MessageTexts());
    EXPECT_EQ(Snapshot(st), before);
  }
}

// The count of a hierarchy node near 2^31 is kept without overflow.
TEST_F(DamagedFiles, HierarchyCountsNearTheLimitAreKept) {
  // Both vertices are indented below "a", whose count is already 2^31 - 1: adding them would
  // overflow, so it must stay. Root starts at 0 and must end at 2.
  Write("big.hie",
        " +\"Root\" 0 0.000 0 \"\"\r\n   +\"a\" 0 1.000 2147483647 \"\"\r\n     *         1\r\n"
        "     *         2\r\n");
  ASSERT_TRUE(Play("H 2 RDH \"" + Path("big.hie") + "\" (2)\r\n"));
  // SetUp loaded the first hierarchy, so the new one is the second and back() reaches it.
  ASSERT_EQ(st.Hierarchies.size(), 2u);
  const vozel* a = st.Hierarchies.back()->k->naprej;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->num, 2147483647);
  EXPECT_EQ(st.Hierarchies.back()->k->num, 2);
}

// Calls ReadProjectFile directly instead of playing a macro line, once with an oversized network
// section and once with an oversized partition section.
TEST_F(DamagedFiles, ProjectFileSectionsThatDoNotFitKeepTheObjects) {
  const std::string before = Snapshot(st);
  Write("bad.vxp", "*Network a\r\n*Vertices 2000000000\r\n\r\n");
  EXPECT_FALSE(ReadProjectFile(st, Path("bad.vxp")));
  EXPECT_TRUE(AnyMessageHas("does not fit in memory"));
  EXPECT_EQ(Snapshot(st), before);
  platform.messages.clear();
  Write("bad2.vxp", "*Partition p\r\n*Vertices 2000000000\r\n1\r\n\r\n");
  EXPECT_FALSE(ReadProjectFile(st, Path("bad2.vxp")));
  EXPECT_TRUE(AnyMessageHas("The partition does not fit in memory"));
  EXPECT_EQ(Snapshot(st), before);
}

// Lines that make an object of a size given as an operand: a size the memory
// cannot hold is refused before anything is allocated, and nothing is made.
TEST_F(DamagedFiles, HugeSizeOperandsAreRefusedBeforeAllocating) {
  // Each line asks for 2^31 - 1 elements, over 2 GB even at one byte each, against the 1 GB set in
  // SetUp.
  const char* lines[] = {
      "P 1 IDPERM 2147483647",  "P 1 RNDP 2147483647",        "C 1 CONSTANTC 1 2147483647",
      "V 1 CONSTANTVEC 1 2147483647", "S 1 COMCLS 2147483647",
  };
  const std::string before = Snapshot(st);
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    platform.messages.clear();
    EXPECT_FALSE(Play(std::string(line) + "\r\n"));
    EXPECT_TRUE(AnyMessageHas("memory")) << ::testing::PrintToString(platform.MessageTexts());
    EXPECT_EQ(Snapshot(st), before);
  }
}

}  // namespace
}  // namespace vexal
