// Commands that change an object in place, run short of memory: each
// either finishes or leaves its object as it was (the same bytes written,
// the same rings walked, no object of its own left), gives back the memory
// it took, and the next command (writing the network again) runs.
//
// Each command runs in child processes under data limits from a little
// above what the process holds up to what the command takes, so that its
// allocations fail at every stage of its work; and in a control group
// whose limit leaves less than it takes, where the program caps its own
// growth to the group's room.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/memory_group.h"
#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/intlists.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "objects/clusters.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace inplace_memory {

namespace fs = std::filesystem;

constexpr int kVertices = 20000;
const std::string kN = " (" + std::to_string(kVertices) + ")";

// A network of every kind of line: arcs and edges in two named relations,
// loops, multiple lines, pairs of opposite arcs, values of both signs and
// line labels, vertices with labels "v<k>" and coordinates. Its lines fill
// all but a few slots of the blocks the store holds them in, so that a
// command that adds lines needs a block more.
std::string NetworkText() {
  std::uint64_t seed = 12345;
  auto next = [&](std::uint64_t range) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return (seed >> 33) % range;
  };
  std::string text = "*Vertices " + std::to_string(kVertices) + "\r\n";
  for (int v = 1; v <= kVertices; ++v)
    text += std::to_string(v) + " \"v" + std::to_string(v) + "\" 0." + std::to_string(1000 + next(8000)) +
            " 0." + std::to_string(1000 + next(8000)) + " 0.5000\r\n";
  constexpr std::size_t kLines = 2 * LinePool::kBlock - 1 - 256;
  std::size_t count = 0;
  auto line = [&](int a, int b) {
    ++count;
    std::string s = std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(static_cast<int>(next(3000)) - 1000) + "." + std::to_string(next(10));
    if (next(20) == 0) s += " l \"x" + std::to_string(next(40)) + "\"";
    return s + "\r\n";
  };
  auto vertex = [&] { return static_cast<int>(next(kVertices)) + 1; };
  for (int relation = 1; relation <= 2; ++relation) {
    text += "*Edges :" + std::to_string(relation) + " \"r" + std::to_string(relation) + "\"\r\n";
    for (int k = 0; k < 12000; ++k) {
      const int a = vertex(), b = vertex();
      text += line(a, b);
      if (k % 30 == 0) text += line(a, a);
    }
    text += "*Arcs :" + std::to_string(relation) + " \"r" + std::to_string(relation) + "\"\r\n";
    for (int k = 0; relation == 1 ? k < 40000 : count < kLines; ++k) {
      const int a = vertex(), b = vertex();
      text += line(a, b);
      if (k % 10 == 0 && count < kLines) text += line(b, a);  // opposite arcs
      if (k % 25 == 0 && count < kLines) text += line(a, b);  // multiple lines
      if (k % 100 == 0 && count < kLines) text += line(a, a);  // loops
    }
    // A vertex late in the order with far more lines than any before it:
    // what a command takes for the lines of one vertex is largest there.
    constexpr int kHub = kVertices - kVertices / 4;
    for (int k = 0; relation == 1 && k < 2500; ++k) {
      const int b = kHub + 1 + static_cast<int>(next(kVertices - kHub));
      text += line(kHub, b);
      text += line(b, kHub);
      if (k % 2 == 0) text += line(kHub, b);
    }
  }
  return text;
}

// The object as a walk sees it: every vertex record, every ring in its order
// and the ring of all lines, with every field of the lines; the relation
// names and the title.
std::uint64_t Digest(const net1& net) {
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&](const void* p, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) h = (h ^ static_cast<const unsigned char*>(p)[k]) * 1099511628211ull;
  };
  auto addText = [&](const std::string& s) {
    add(s.data(), s.size());
    add("\0", 1);
  };
  auto addLine = [&](linesp x) {
    const lines& r = net.L(x);
    const std::uint32_t fields[] = {r.ii, r.jj, r.nnum, static_cast<std::uint32_t>(r.k)};
    add(fields, sizeof fields);
    add(&r.val, sizeof r.val);
    addText(net.LineLabel(x));
  };
  add(&net.dimen, sizeof net.dimen);
  add(&net.dimen2, sizeof net.dimen2);
  addText(net.vsebina);
  addText(net.mulnet);
  for (int v = 1; v <= net.dimen; ++v) {
    if (net.HasVertexData()) {
      const datav& d = net.vd[static_cast<std::size_t>(v)];
      addText(d.id);
      add(&d.x, sizeof d.x);
      add(&d.y, sizeof d.y);
      add(&d.z, sizeof d.z);
      addText(net.VertexDescription(v));
    }
    ForEachLineAtVertex(net, v, ModeAll, addLine);
    add("|", 1);
  }
  ForEachLine(net, addLine);
  return h;
}

struct Case {
  const char* name;
  std::vector<std::string> setup;  // lines run first, without a limit
  std::string line;                // the command in place
  bool room;                       // it takes room; otherwise it allocates nothing as it changes
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const Case kCases[] = {
    {"EdgesToArcs", {}, "N 1 ETOA 1" + kN, true},
    {"DirectByPartition", {}, "N 1 ETOAINC 1 1 0 DEL" + kN, true},
    {"LoopsFromVector", {}, "N 1 PUTLOOPSE 1 1 0" + kN, true},
    {"SortLinesAroundVertices", {}, "N 1 SORTLINE 1" + kN, true},
    {"SortLinesByValue", {}, "N 1 SORTLINEASC 1" + kN, true},
    {"KeepHighestArcPerVertex", {"N 1 REMEDG 1" + kN}, "N 1 REMLINVALVERT 1 1 2 0" + kN, true},
    {"MergeMultipleLinesSum", {}, "N 1 SIMPLS 1" + kN, true},
    {"MergeMultipleLinesSingle", {}, "N 1 SIMPLSINGLE 1" + kN, true},
    {"BidirectedArcsToEdges", {}, "N 1 BATOESUM 1" + kN, true},
    {"BidirectedArcsToArc", {"N 1 REMEDG 1" + kN, "N 1 CHRELNUMLAB 1 [2] 1 \"r1\"", "N 1 SIMPLS 1" + kN},
     "N 1 BATOAMAX 1" + kN, true},
    {"CanonicalRelations", {}, "N 1 CANONREL 1 1" + kN, true},
    {"ExtractByPartition", {}, "N 1 EXT 1 1 [1-3] 0" + kN, true},
    {"ExtractByCluster", {}, "N 1 EXTS 1 1 0" + kN, true},
    {"RemoveSelectedVertices", {}, "N 1 REMVERT 1 [1-5000] 0" + kN, true},
    {"DegreeReduction", {}, "N 1 DEGRED 1 [2,6,0,0]" + kN, true},
    {"LineDissimilarities", {}, "N 1 DISSIMLINE 1 [1 2 FALSE FALSE 1 0]" + kN, true},
    {"Islands", {}, "C 3 ISLANDSLW2 1 [2,100,0]" + kN, true},
    {"CitationWeights", {"N 1 REMEDG 1" + kN, "N 1 DLOOPS 1" + kN, "N 1 REMLOWER 1" + kN},
     "V 3 CITSPC 1 0 0" + kN, true},
    {"ThreeRingsUndirected", {"N 1 ATOE 1" + kN}, "N 1 RINGS3 1 [5,0]" + kN, true},
    {"FourRingsCyclic", {"N 1 REMEDG 1" + kN}, "N 1 RINGS4 1 [2,0]" + kN, true},
    {"Bicomponents", {}, "N 1 BIC 1 [3]" + kN, true},
    {"TimeIntervals", {}, "N 1 ADDTIMEINT 1 1 2" + kN, true},
    {"LabelsFromFile", {}, "N 1 ADDLABNET 1 \"@/labels.net\" 0" + kN, true},
    // Removals (most of the lines: their slots are given back when the
    // memory allows) and changes of fields.
    {"RemoveArcs", {}, "N 1 REMARC 1" + kN, false},
    {"RemoveLowerTriangle", {}, "N 1 REMLOWER 1" + kN, false},
    {"RemoveLinesWithLowValues", {}, "N 1 REMLINL 1 1500.0000" + kN, false},
    {"RemoveLinesWithinInterval", {}, "N 1 REMLININT 1 -200.0000 300.0000" + kN, false},
    {"RemoveLoops", {}, "N 1 DLOOPS 1" + kN, false},
    {"RemoveLinesInsideClusters", {}, "N 1 REMLINCLU 1 1 [1-2] 0" + kN, false},
    {"RemoveLinesBetweenClusters", {}, "N 1 REMBETWCLU 1 1 0" + kN, false},
    {"RemoveArcsBetweenTwoClusters", {}, "N 1 REMBTW2CLUA 1 1 [1,2,0]" + kN, false},
    {"RemoveLinesInsideClustersByVector", {}, "N 1 REMLINCLUVLOWER 1 1 2 [0]" + kN, false},
    {"Transpose", {}, "N 1 TRAN 1" + kN, false},
    {"ArcsToEdges", {}, "N 1 ATOE 1" + kN, false},
    {"MultiplyLineValues", {}, "N 1 MULLINVAL 1 by 2.0000 0" + kN, false},
    {"RecodeLineValues", {}, "N 1 RECODEN 1 0 \"0 100 500\"" + kN, false},
    {"RelationNumbersToLineValues", {}, "N 1 RELNUMTOLINVAL 1" + kN, false},
    {"LineValuesToRelationNumbers", {}, "N 1 LINVALTORELNUM 1" + kN, false},
    {"ChangeRelationNumberLabel", {}, "N 1 CHRELNUMLAB 1 [1] 7 \"seven\"", false},
    {"PartitionToRelations", {}, "N 1 PARTTOMRN 1 1" + kN, false},
    {"DefaultLabels", {}, "N 1 DEFAULTLAB 1" + kN, false},
    {"CoordinatesFromVector", {}, "N 1 PUTCOORD 1 1 [4,0]" + kN, false},
    {"LineValuesFromVectors", {}, "N 1 NETVECT 1 1 1 3 0" + kN, false},
    {"VectorDissimilarities", {}, "N 1 DISSVEC 1 2 [7,0]" + kN, false},
};

const Case& CaseNamed(std::string_view name) {
  for (const Case& c : kCases)
    if (name == c.name) return c;
  throw std::invalid_argument("no case " + std::string(name));
}

// Lets what a command takes from now on count against a limit: the holes
// that the making of the objects left in the heap are filled. With
// `mapBlocks` every block of a page or more is mapped afresh, where a data
// limit counts it (the heap's own growth it counts against the heap alone).
void FillHeapHoles(bool mapBlocks) {
  malloc_trim(0);
  for (std::size_t free = mallinfo2().fordblks; free > (64 << 10);) {
    if (std::malloc(4096) == nullptr) break;
    const std::size_t now = mallinfo2().fordblks;
    if (now >= free) break;
    free = now;
  }
  if (mapBlocks) mallopt(M_MMAP_THRESHOLD, 4096);
}

// Whether two files hold the same bytes, read in pieces of a fixed buffer.
bool SameBytes(const std::string& a, const std::string& b) {
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa != nullptr && fb != nullptr;
  static char bufA[1 << 16], bufB[1 << 16];
  while (same) {
    const std::size_t na = std::fread(bufA, 1, sizeof bufA, fa), nb = std::fread(bufB, 1, sizeof bufB, fb);
    same = na == nb && std::memcmp(bufA, bufB, na) == 0;
    if (na == 0) break;
  }
  if (fa != nullptr) std::fclose(fa);
  if (fb != nullptr) std::fclose(fb);
  return same;
}

// How one run of a command ended: it finished, or it failed and left
// everything as it was; any other code names what went wrong.
enum Outcome : int {
  kFailedCleanly = 0,
  kObjectChanged = 1,
  kMemoryKept = 2,
  kObjectsLeft = 3,
  kNextCommandFailed = 4,
  kWrittenDiffers = 5,
  kFinished = 10,
  kNoLimit = 125,
};
constexpr const char* kOutcomes =
    "0 failed cleanly, 1 object changed, 2 memory kept, 3 objects left, 4 next command failed, "
    "5 written file differs, 10 finished, 124 an exception escaped, 125 no limit set, 126 objects not made";

// The runs of a command in growing rooms: up to the first room that lets
// it finish, then `between` more between the last two, where the late
// allocations of a command fail.
class Sweep {
 public:
  // attempt(room) runs the command in a child process.
  template <class Attempt>
  Sweep(std::uint64_t first, std::uint64_t growthPercent, int between, Attempt&& attempt) {
    std::uint64_t room = first, below = 0;
    for (; room <= (std::uint64_t{512} << 20); room += room * growthPercent / 100) {
      if (Note(room, attempt(room))) break;
      below = room;
    }
    for (int k = 1; k <= between; ++k) {
      const std::uint64_t r = below + (room - below) * static_cast<std::uint64_t>(k) / (between + 1);
      Note(r, attempt(r));
    }
  }

  int failures = 0, finished = 0;
  std::string outcomes, faults;  // " <room>K:<outcome>" each

 private:
  bool Note(std::uint64_t room, const test::ChildEnd& end) {
    const std::string at = " " + std::to_string(room >> 10) + "K:";
    const std::string what = end.exited ? std::to_string(end.status) : end.Text();
    outcomes += at + what;
    if (end.exited && end.status == kFinished) {
      ++finished;
      return true;
    }
    if (end.exited && end.status == kFailedCleanly) ++failures;
    else faults += at + what;
    return false;
  }
};

// The room that writing the network takes: the next command after a
// failed one gets at least that much.
constexpr std::uint64_t kWriterRoom = std::uint64_t{16} << 20;

// The objects of the cases, made in a folder of their own: network 1,
// partitions 1 and 2 (five classes), vector 1 (a value per vertex) and 2 (a
// value per class), cluster 1 (every third vertex) and 2 (vector 1).
class InPlaceObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address sanitizer's shadow memory counts as data: no data limit
    // goes with it, and the program sets none under it.
    if (!VEXAL_ADDRESS_LIMITS_WORK) GTEST_SKIP() << "a data limit does not go with the address sanitizer";
    RegisterMacroLines(rows_);
    test::WriteFile(folder_ / "g.net", NetworkText());
    std::string labels = "*Vertices " + std::to_string(kVertices) + "\r\n";
    for (int v = 1; v <= kVertices; ++v)
      labels += std::to_string(v) + " \"the vertex numbered " + std::to_string(v) + "\"\r\n";
    test::WriteFile(folder_ / "labels.net", labels);
  }

  // False (with the messages) when the objects or the case's first lines
  // could not be made.
  bool MakeObjects(State& st, ScriptedPlatform& p, const Case& c) {
    st.WorkingDirectory = folder_.path().string();
    CreateSessionLogFile(st, folder_.path().string());
    int kind = 0;
    std::int32_t m = 0;
    if (!ReadNetworkFile(st, (folder_ / "g.net").string(), kind, m)) return false;
    for (int k = 0; k < 2; ++k) {
      clu1* part = NewPartition(st, kVertices, true);
      for (int v = 1; v <= kVertices; ++v) part->p[static_cast<std::size_t>(v)] = (v * (k + 3)) % 5 + 1;
    }
    st.CurrentPartition = st.Partitions.front().get();
    vec* a = NewVector(st, kVertices);
    for (int v = 1; v <= kVertices; ++v) a->p[static_cast<std::size_t>(v)] = (v % 7) * 0.5;
    vec* b = NewVector(st, 5);
    for (int k = 1; k <= 5; ++k) b->p[static_cast<std::size_t>(k)] = k * 100.0;
    st.CurrentVector = a;
    skupina* s = NewCluster(st);
    for (int v = 3; v <= kVertices; v += 3) AddToRingUnique(*s, v);
    s->dimen = kVertices / 3;
    skupina* t = NewCluster(st);
    AddToRingUnique(*t, 1);
    t->dimen = 1;
    st.CurrentCluster = s;
    for (const std::string& line : c.setup)
      if (!Run(st, line)) {
        ADD_FAILURE() << line << ": " << testing::PrintToString(p.MessageTexts());
        return false;
      }
    return WriteNetworkFile(st, *st.Networks.front(), Before(), 0);
  }

  // Runs a line, "@/" in it standing for the folder.
  bool Run(State& st, std::string line) {
    if (const std::size_t at = line.find("@/"); at != std::string::npos)
      line.replace(at, 1, folder_.path().string());
    return RunMacroFile(st, rows_, "", MacroOffsets{}, line);
  }
  std::string Before() const { return (folder_ / "before.net").string(); }

  // Runs the command and tells how it ended; `limit` sets the limit of its
  // memory once the objects are made, `next` gives the next command the
  // room it takes (false: no limit can be set). What the process holds is
  // `held` of /proc/self/status ("VmData:", what a data limit counts, or
  // "RssAnon:", what a control group counts).
  template <class Limit, class Next>
  int RunUnder(State& st, const Case& c, const char* held, Limit&& limit, Next&& next) {
    const net1& net = *st.Networks.front();
    const std::uint64_t digest = Digest(net);
    const std::size_t lists[] = {st.Networks.size(), st.Partitions.size(), st.Permutations.size(),
                                 st.Clusters.size(), st.Hierarchies.size(), st.Vectors.size()};
    // A ring broken into a loop would have the walks run for ever.
    alarm(60);
    if (!limit()) return kNoLimit;
    const std::uint64_t before = test::StatusBytes(held);
    if (Run(st, c.line)) return kFinished;
    if (Digest(net) != digest) return kObjectChanged;
    const std::size_t after[] = {st.Networks.size(), st.Partitions.size(), st.Permutations.size(),
                                 st.Clusters.size(), st.Hierarchies.size(), st.Vectors.size()};
    if (std::memcmp(lists, after, sizeof lists) != 0) return kObjectsLeft;
    if (test::StatusBytes(held) > before + (std::uint64_t{512} << 10)) return kMemoryKept;
    if (!next(before)) return kNoLimit;
    const std::string written = (folder_ / ("after" + std::to_string(getpid()) + ".net")).string();
    if (!WriteNetworkFile(st, net, written, 0)) return kNextCommandFailed;
    const bool same = SameBytes(written, Before());
    fs::remove(written);
    return same ? kFailedCleanly : kWrittenDiffers;
  }

  test::TempFolder folder_;
  MacroInterpreters rows_;
};

class InPlaceMemory : public InPlaceObjects, public ::testing::WithParamInterface<Case> {};

TEST_P(InPlaceMemory, FinishesOrLeavesTheObjectAsItWas) {
  const Case& c = GetParam();
  ScriptedPlatform p;
  State st(p);
  ASSERT_TRUE(MakeObjects(st, p, c));
  // One run in a child process whose data limit leaves `room` bytes.
  auto attempt = [&](std::uint64_t room) {
    return test::RunInChild([] { return 0; }, [&] {
      return RunUnder(
          st, c, "VmData:",
          [&] {
            FillHeapHoles(true);
            return test::SetSoftDataLimit(test::StatusBytes("VmData:") + room);
          },
          [&](std::uint64_t held) { return test::SetSoftDataLimit(held + std::max(room, kWriterRoom)); });
    });
  };
  if (!c.room) {
    std::string outcomes;
    for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{64} << 10, std::uint64_t{1} << 20})
      outcomes += " " + attempt(room).Text();
    EXPECT_EQ(outcomes, " exit status 10 exit status 10 exit status 10")
        << c.line << " (" << kOutcomes << ")";
    return;
  }
  // Rooms growing by half from 16 KB, then eleven between the last two.
  const Sweep sweep(16 << 10, 50, 11, attempt);
  EXPECT_EQ(sweep.faults, "") << c.line << " (" << kOutcomes << "):" << sweep.outcomes;
  EXPECT_GT(sweep.failures, 0) << c.line << " never ran short:" << sweep.outcomes;
  EXPECT_GT(sweep.finished, 0) << c.line << " never finished:" << sweep.outcomes;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Commands, InPlaceMemory, ::testing::ValuesIn(kCases), CaseName);

// The system's memory queries and its cap of a command's growth, as the
// program has them, over scripted dialogs.
class GroupPlatform : public ScriptedPlatform {
 public:
  MemoryStatus QueryMemory() override { return QuerySystemMemory(); }
  MemoryCap CapMemoryGrowth() override { return SystemCapMemoryGrowth(); }
  void ReleaseMemoryCap(const MemoryCap& cap) override { SystemReleaseMemoryCap(cap); }
};

class InPlaceMemoryGroup : public InPlaceObjects, public ::testing::WithParamInterface<Case> {};

// In a control group whose limit leaves less room than the command takes,
// the program caps its own growth while the command runs: the command is
// undone, never killed, and the network stays as it was.
TEST_P(InPlaceMemoryGroup, FinishesOrLeavesTheNetworkAsItWas) {
  const Case& c = GetParam();
  test::MemoryGroup group(std::uint64_t{1} << 30);
  VEXAL_SKIP_WITHOUT_MEMORY_GROUP(group);
  // Each run makes its objects inside the group, then leaves it `room`
  // bytes more than it holds.
  auto attempt = [&](std::uint64_t room) {
    group.SetLimit(std::uint64_t{1} << 30);
    return group.Run([&] {
      GroupPlatform p;
      State st(p);
      if (!MakeObjects(st, p, c)) return 126;
      // The copy of the network in the page cache is no memory of the program.
      const int fd = open(Before().c_str(), O_RDONLY);
      if (fd >= 0) {
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
      }
      return RunUnder(
          st, c, "RssAnon:",
          [&] {
            FillHeapHoles(false);
            return group.SetLimit(group.Usage() + room);
          },
          [&](std::uint64_t) {
            return group.SetLimit(group.Usage() + kWriterRoom + (std::uint64_t{64} << 20));
          });
    });
  };
  // Rooms doubling from 1 MB (the program keeps a margin of the group's
  // room for what its data limit does not count), then five between the
  // last two.
  const Sweep sweep(std::uint64_t{1} << 20, 100, 5, attempt);
  EXPECT_EQ(group.Kills(), 0u) << sweep.outcomes;
  EXPECT_EQ(sweep.faults, "") << c.line << " (" << kOutcomes << "):" << sweep.outcomes;
  EXPECT_GT(sweep.failures, 0) << c.line << " never ran short:" << sweep.outcomes;
}

// The command of the report (edges to arcs), a merge, a restriction and
// analyses that write their results into the lines.
INSTANTIATE_TEST_SUITE_P(Commands, InPlaceMemoryGroup,
                         ::testing::Values(CaseNamed("EdgesToArcs"), CaseNamed("MergeMultipleLinesSingle"),
                                           CaseNamed("ExtractByPartition"), CaseNamed("CitationWeights"),
                                           CaseNamed("ThreeRingsUndirected")),
                         CaseName);

// A refused command gives back everything it took: tried again under the
// same limit, as a user tries again, each refusal leaves the network as it
// was (ring order included) and the process's data size, which a data limit
// and the cap of a control group's room count, no larger than the try found
// it, so that the next try has the same room. The allocator is left as the
// program has it (no blocks mapped apart, no holes filled): a block it
// placed in its heap below what the command left there would stay in the
// data size, and the next try, finding its room short by as much, would
// leave more. The network is larger than the cases' above, so that the
// commands' arrays are blocks of megabytes.
struct AgainCase {
  const char* name;
  std::vector<std::string> setup;  // lines that make network 1
  std::string line;                // the command in place
};

std::ostream& operator<<(std::ostream& out, const AgainCase& c) { return out << c.name; }

const std::string kBig = " (100000)";
const std::string kRandomArcs = "N 1 RNDNFF [1000000]" + kBig;
const AgainCase kAgainCases[] = {
    {"ThreeRingsUndirected", {kRandomArcs, "N 1 ATOE 1" + kBig}, "N 1 RINGS3 1 [5,0]" + kBig},
    {"KeepHighestArcPerVertex", {kRandomArcs}, "N 1 REMLINVALVERT 1 1 2 0" + kBig},
    {"EdgesToArcs", {kRandomArcs, "N 1 ATOE 1" + kBig}, "N 1 ETOA 1" + kBig},
    {"SortLinesAroundVertices", {kRandomArcs}, "N 1 SORTLINE 1" + kBig},
};

class RefusedAgain : public InPlaceObjects, public ::testing::WithParamInterface<AgainCase> {
 protected:
  static constexpr int kTries = 3;
  // What a try may leave: the lines of its report block and its message.
  static constexpr std::uint64_t kDataSlack = std::uint64_t{512} << 10;

  bool MakeNetwork(State& st, ScriptedPlatform& p, const AgainCase& c) {
    st.WorkingDirectory = folder_.path().string();
    CreateSessionLogFile(st, folder_.path().string());
    for (const std::string& line : c.setup)
      if (!Run(st, line)) {
        ADD_FAILURE() << line << ": " << testing::PrintToString(p.MessageTexts());
        return false;
      }
    return true;
  }

  // The tries of the command, in a child process, once `limit` has set the
  // limit of its memory: kFinished when a try finished (the next would find
  // the network changed). `sizes` gets the change of the data size at each
  // refusal.
  template <class Limit>
  int TryAgainAndAgain(State& st, const AgainCase& c, Limit&& limit, std::string& sizes) {
    const net1& net = *st.Networks.front();
    const std::uint64_t digest = Digest(net);
    alarm(120);
    if (!limit()) return kNoLimit;
    for (int k = 0; k < kTries; ++k) {
      const std::uint64_t before = test::StatusBytes("VmData:");
      if (Run(st, c.line)) return kFinished;
      const std::uint64_t after = test::StatusBytes("VmData:");
      sizes += " " + std::to_string((static_cast<std::int64_t>(after) - static_cast<std::int64_t>(before)) / 1024) +
               "K";
      if (Digest(net) != digest) return kObjectChanged;
      if (st.Networks.size() != 1) return kObjectsLeft;
      if (after > before + kDataSlack) return kMemoryKept;
    }
    return kFailedCleanly;
  }

  // The outcome of an attempt, with the changes of the data size of the
  // tries where one kept data.
  static int Told(int outcome, std::uint64_t room, const std::string& sizes) {
    if (outcome == kMemoryKept)
      std::fprintf(stderr, "room %lluK, data size after each refusal:%s\n",
                   static_cast<unsigned long long>(room >> 10), sizes.c_str());
    return outcome;
  }
};

TEST_P(RefusedAgain, UnderADataLimit) {
  const AgainCase& c = GetParam();
  ScriptedPlatform p;
  State st(p);
  ASSERT_TRUE(MakeNetwork(st, p, c));
  auto attempt = [&](std::uint64_t room) {
    return test::RunInChild([] { return 0; }, [&] {
      std::string sizes;
      malloc_trim(0);
      return Told(TryAgainAndAgain(st, c, [&] {
        return test::SetSoftDataLimit(test::StatusBytes("VmData:") + room);
      }, sizes), room, sizes);
    });
  };
  // Rooms doubling from 1 MB, then three between the last two.
  const Sweep sweep(std::uint64_t{1} << 20, 100, 3, attempt);
  EXPECT_EQ(sweep.faults, "") << c.line << " (" << kOutcomes << "):" << sweep.outcomes;
  EXPECT_GT(sweep.failures, 0) << c.line << " never ran short:" << sweep.outcomes;
  EXPECT_GT(sweep.finished, 0) << c.line << " never finished:" << sweep.outcomes;
}

// In a control group that leaves less room than the command takes, where
// the program caps its data size to the group's room at each try: a try
// that kept data would raise the next try's cap by as much, past what the
// group has room for.
TEST_P(RefusedAgain, InAGroup) {
  const AgainCase& c = GetParam();
  test::MemoryGroup group(std::uint64_t{2} << 30);
  VEXAL_SKIP_WITHOUT_MEMORY_GROUP(group);
  auto attempt = [&](std::uint64_t room) {
    group.SetLimit(std::uint64_t{2} << 30);
    return group.Run([&] {
      GroupPlatform p;
      State st(p);
      if (!MakeNetwork(st, p, c)) return 126;
      std::string sizes;
      malloc_trim(0);
      return Told(TryAgainAndAgain(st, c, [&] { return group.SetLimit(group.Usage() + room); }, sizes), room,
                  sizes);
    });
  };
  // Rooms doubling from 2 MB, then three between the last two.
  const Sweep sweep(std::uint64_t{2} << 20, 100, 3, attempt);
  EXPECT_EQ(group.Kills(), 0u) << sweep.outcomes;
  EXPECT_EQ(sweep.faults, "") << c.line << " (" << kOutcomes << "):" << sweep.outcomes;
  EXPECT_GT(sweep.failures, 0) << c.line << " never ran short:" << sweep.outcomes;
}

std::string AgainCaseName(const ::testing::TestParamInfo<AgainCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Commands, RefusedAgain, ::testing::ValuesIn(kAgainCases), AgainCaseName);

}  // namespace inplace_memory
}  // namespace vexal
