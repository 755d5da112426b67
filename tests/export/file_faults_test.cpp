// Faults of the file writers and readers that lose data:
// - every writer that replaces a file the user named leaves that file as it
//   was when the save fails (a read-only folder, a full disk, a file that may
//   not grow), and no temporary file is left behind;
// - every reader reads files whose lines end in CR alone (old Mac text).
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "blockmodel/model_file.h"
#include "core/intlists.h"
#include "core/reportfile.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/settings.h"
#include "core/text.h"
#include "clustering/hierclust.h"
#include "export/export.h"
#include "export/html.h"
#include "export/matrixeps.h"
#include "export/molecule.h"
#include "export/scene3d.h"
#include "export/svg.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "files/project.h"
#include "files/rexchange.h"
#include "files/spss.h"
#include "files/tabexport.h"
#include "objects/clusters.h"
#include "objects/hierarchy.h"
#include "objects/partition_ops.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "transform/random_networks.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// A session with one object of every kind, large enough that none of its
// files fits in a few hundred bytes.
std::string ProjectText() {
  const int n = 300;
  std::string t = "*Network big\r\n*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v)
    t += std::to_string(v) + " \"vertex " + std::to_string(v) + "\" 0.1" + std::to_string(v % 9) +
         " 0.2 0.5\r\n";
  t += "*Edges\r\n";
  for (int v = 1; v < n; ++v) t += std::to_string(v) + " " + std::to_string(v + 1) + "\r\n";
  t += "\r\n*Partition classes\r\n*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) t += std::to_string(v % 7) + "\r\n";
  t += "\r\n*Vector values\r\n*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) t += std::to_string(v) + ".25\r\n";
  t += "\r\n*Permutation order\r\n*Vertices " + std::to_string(n) + "\r\n";
  for (int v = n; v >= 1; --v) t += std::to_string(v) + "\r\n";
  t += "\r\n*Cluster some\r\n";
  for (int v = 1; v <= n; v += 2) t += std::to_string(v) + "\r\n";
  t += "\r\n";
  return t;
}

enum class Failure { ReadOnlyFolder, FullDisk, SizeLimit };

struct WriterCase {
  std::string name;
  std::string file;
  std::function<bool(State&, const std::string&)> write;
  // Writes a file of its own in the working directory first (the pictures'
  // shapes file), which a limit on every file stops before the target is
  // reached.
  bool workingFileFirst = false;
  // The warning's text before the file's name.
  std::string lead = "It is not possible to write to file ";
  // Writes into another folder when the user's is read-only (the files for
  // R and SPSS): a read-only folder is no failure.
  bool avoidsReadOnly = false;
  // Estimates its file first and is refused when it would not fit, before
  // anything is written (the object and project files, the report, the
  // matrices and pictures that outgrow their networks).
  bool roomChecked = false;
};

std::vector<WriterCase> Writers() {
  std::vector<WriterCase> w;
  for (int type = 0; type < kNetworkFileTypes; ++type) {
    const std::string ext(NetworkFileExtension(type));
    const bool matrix = type == FileValuedMatrix || type == FileBinaryMatrix || type == FileUcinetDl;
    w.push_back({matrix ? "matrix network" : "network", "old" + ext, [type](State& st, const std::string& f) {
                   return WriteNetworkFile(st, *st.CurrentNetwork, f, type);
                 }});
  }
  w.push_back({"partition", "old.clu", [](State& st, const std::string& f) {
                 return WritePartitionFile(st, *st.CurrentPartition, f, true);
               }});
  w.push_back({"permutation", "old.per", [](State& st, const std::string& f) {
                 return WritePartitionFile(st, *st.CurrentPermutation, f, false);
               }});
  w.push_back({"vector", "old.vec", [](State& st, const std::string& f) {
                 return WriteVectorFile(st, st.CurrentVector, f, 0, true);
               }});
  w.push_back({"cluster", "old.cls", [](State& st, const std::string& f) {
                 return WriteClusterFile(st, st.CurrentCluster, f, true);
               }});
  w.push_back({"hierarchy", "old.hie", [](State& st, const std::string& f) {
                 return WriteHierarchyFile(st, st.CurrentHierarchy, f, true);
               }});
  w.push_back({"molecule picture", "old.mol", [](State& st, const std::string& f) {
                 MoleculeInputs in;
                 in.FileName = f;
                 return ExportMdlMol(st, in);
               }});
  w.push_back({"scene picture", "old.wrl", [](State& st, const std::string& f) {
                 SceneInputs in;
                 in.FileName = f;
                 return ExportVrml(st, in);
               }});
  w.push_back({"tab-delimited network", "old.txt", [](State& st, const std::string& f) {
                 return ExportNetworkTabDelimited(st, *st.CurrentNetwork, f);
               }});
  w.push_back({"settings", "old.ini", [](State& st, const std::string& f) {
                 return WriteSettingsFile(st, f, WindowSettings{});
               }});
  w.push_back({"report", "old.rep", [](State& st, const std::string& f) {
                 return SaveLinesAsUtf8(st, f, std::vector<std::string>(50, std::string(40, 'r')));
               }});
  w.push_back({"macro recording", "old.mcr", [](State& st, const std::string& f) {
                 const std::string log = st.log.FileName();
                 st.log.Assign(f);
                 std::string problem;
                 const bool ok = WriteSessionLogHeader(st, &problem);
                 st.log.Assign(log);
                 // What the Record item shows.
                 if (!ok) st.platform.ShowWarning(CannotSaveMessage(f, problem));
                 return ok;
               }});
  w.push_back({"cluster as vertex labels", "old.net", [](State& st, const std::string& f) {
                 return WriteClusterAsNetwork(st, f);
               }});
  w.push_back({"classes as vertex labels", "old.net", [](State& st, const std::string& f) {
                 return WriteSelectedVerticesAsNetwork(st, st.CurrentPartition, "[1-6]", f);
               }});
  w.push_back({"EPS picture", "old.eps", [](State& st, const std::string& f) {
                 return ExportEpsOrSvg(st, EpsExportInputs(st, f, 1, 640, 480));
               }, true});
  w.push_back({"SVG picture", "old.svg", [](State& st, const std::string& f) {
                 ExportInputs in;
                 in.req.SvgKind = 2;
                 in.req.FileName = f;
                 in.svgWriter = MakeSvgPictureWriter(SvgExtras{});
                 return ExportEpsOrSvg(st, in);
               }, true});
  w.push_back({"matrix picture", "old.eps", [](State& st, const std::string& f) {
                 return ExportMatrixEps(st, f, MatrixEpsOptions{});
               }});
  w.push_back({"partition matrix picture", "old.eps", [](State& st, const std::string& f) {
                 return ExportPartitionMatrixEps(st, f, PartitionMatrixOptions{});
               }});
  // These two make their objects even when the file fails: the row asks
  // whether the file came out.
  w.push_back({"dendrogram", "old.eps", [](State& st, const std::string& f) {
                 return HierarchicalClustering(st, 1, f, 1, LanceWilliams{}) &&
                        ReadFile(f).rfind("%!PS", 0) == 0;
               }});
  w.push_back({"random network events", "random.tim", [](State& st, const std::string& f) {
                 const std::string netDir = st.Net_Dir;
                 st.Net_Dir = fs::path(f).parent_path().string();
                 ExtendedModelParams p;
                 p.n = 200;
                 const bool ok = RandomExtendedModelNetwork(st, p);
                 st.Net_Dir = netDir;
                 return ok && ReadFile(f).find("TI 1") != std::string::npos;
               }});
  // The files handed to R and SPSS go into the networks' folder; the first
  // file written is the target.
  auto inNetworkFolder = [](auto write) {
    return [write](State& st, const std::string& f) {
      const std::string netDir = st.Net_Dir;
      st.Net_Dir = fs::path(f).parent_path().string();
      const bool ok = write(st);
      st.Net_Dir = netDir;
      return ok;
    };
  };
  w.push_back({"program file for R", "VexalSource.r",
               inNetworkFolder([](State& st) {
                 return SendObjectsToR(st, st.CurrentNetwork, nullptr, RSendCurrent, "R");
               }),
               false, "Cannot write to file ", true});
  w.push_back({"syntax file for SPSS", "VexalSPSS.sps",
               inNetworkFolder([](State& st) {
                 return SendObjectsToSpss(st, st.CurrentNetwork, nullptr, nullptr, "spss", 0);
               }),
               false, "Cannot write to file ", true});
  for (WriterCase& c : w)
    for (const char* name : {"matrix network", "network", "partition", "permutation", "vector", "cluster",
                             "hierarchy", "report", "cluster as vertex labels", "classes as vertex labels",
                             "EPS picture", "SVG picture", "scene picture", "molecule picture",
                             "tab-delimited network", "matrix picture", "partition matrix picture",
                             "program file for R", "syntax file for SPSS"})
      c.roomChecked = c.roomChecked || c.name == name;
  w.push_back({"model", "old.mdl", [](State& st, const std::string& f) {
                 return WriteModelFile(st, f, std::string(400, 'm'));
               }});
  w.push_back({"project", "old.vxp", [](State& st, const std::string& f) {
                 return WriteProjectFile(st, f);
               }});
  w.push_back({"network appended to a project", "old.vxp", [](State& st, const std::string& f) {
                 return AppendNetworkToProject(st, st.CurrentNetwork, f);
               }});
  w[w.size() - 2].roomChecked = w.back().roomChecked = true;
  return w;
}

// The bytes of the file a save must not destroy.
const std::string kOld = "*Vertices 2\r\n1 \"kept\"\r\n2 \"also kept\"\r\n*Edges\r\n1 2\r\n";

class FileFaults : public test::FolderTest {
 protected:
  void SetUp() override {
    WriteFile(Path("session.vxp"), ProjectText());
    ASSERT_TRUE(ReadProjectFile(st, Path("session.vxp")));
    // A hierarchy of the cluster's members under one root.
    ASSERT_NE(st.CurrentCluster, nullptr);
    ASSERT_NE(st.CurrentNetwork, nullptr);
    hier* h = NewHierarchy(st);
    vozel* a = AddHierarchyChild(h->k, "A", "", 0, Plain, 1.0, 2);
    vozel* b = AddHierarchyChild(h->k, "B", "", 0, Cut, 2.0, 3);
    for (int v = 1; v <= 300; ++v) {
      vozel* node = v % 2 == 0 ? a : b;
      AddToRing(node->cluster, v);
      IncrementCountsUpward(node);
    }
    h->dimen = 300;
    h->vsebina = "1. tree (300)";
    p.messages.clear();
  }

  // Runs the writer against a target in `folder` holding kOld; checks the
  // save failed with one message and changed nothing in the folder. The
  // message begins with `lead` and the target (or, given, `named`).
  void ExpectTargetKept(const WriterCase& c, const fs::path& folder,
                        const std::function<void()>& breakIt, const std::function<void()>& mend,
                        const std::string& phrase, const std::string& lead = {}, const fs::path& named = {}) {
    SCOPED_TRACE(c.name + " " + c.file);
    const fs::path target = folder / c.file;
    WriteFile(target, kOld);
    p.messages.clear();
    breakIt();
    const bool ok = c.write(st, target.string());
    mend();
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(target), kOld);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{c.file}) << "a temporary file was left";
    fs::remove(target);
    // The session log lives on the same disk and may fail with it.
    std::vector<std::string> texts;
    for (const std::string& t : p.MessageTexts())
      if (t.rfind("Cannot write to the session log", 0) != 0) texts.push_back(t);
    std::string all;
    for (const std::string& t : texts) all += t + "\n";
    ASSERT_EQ(texts.size(), 1u) << all;
    EXPECT_NE(texts[0].find((lead.empty() ? c.lead : lead) + (named.empty() ? target : named).string()),
              std::string::npos)
        << texts[0];
    EXPECT_NE(texts[0].find(phrase), std::string::npos) << texts[0];
  }
};

TEST_F(FileFaults, ReadOnlyFolderKeepsTheTargetAndSaysWhy) {
  const fs::path folder = dir / "locked";
  for (const WriterCase& c : Writers()) {
    if (c.avoidsReadOnly) continue;
    fs::create_directory(folder);
    ExpectTargetKept(
        c, folder,
        [&] { fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write |
                                          fs::perms::others_write,
                              fs::perm_options::remove); },
        [&] { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); },
        "no temporary file can be made in the read-only folder");
  }
}

// Files may not grow beyond a few bytes: every write of a new file fails as
// on a full disk, while the old file (written before) stays readable.
TEST_F(FileFaults, FailedWritesKeepTheTarget) {
  const fs::path folder = dir / "limited";
  fs::create_directory(folder);
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  for (const WriterCase& c : Writers()) {
    if (c.workingFileFirst) continue;
    ExpectTargetKept(
        c, folder,
        [&] {
          struct rlimit small = saved;
          small.rlim_cur = 64;
          ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        },
        [&] { setrlimit(RLIMIT_FSIZE, &saved); }, "the file is too large");
  }
  signal(SIGXFSZ, oldHandler);
}

// A real full disk: a small tmpfs in a mount namespace of this test's own,
// where the system lets the test make one.
TEST_F(FileFaults, FullDiskKeepsTheTarget) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "no mount namespace may be made here (needs privileges)";
  const fs::path folder = dir / "disk";
  fs::create_directory(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs may be mounted here";
  const fs::path filler = folder / "filler";
  for (const WriterCase& c : Writers()) {
    // A writer that estimates its file is refused before it writes; the
    // folder is named (the files for R are checked by their script).
    ExpectTargetKept(
        c, folder,
        [&] {  // everything beside the old file is taken
          std::ofstream f(filler, std::ios::binary);
          const std::string block(1024, 'f');
          while (f.write(block.data(), block.size())) {
          }
        },
        [&] { fs::remove(filler); }, c.roomChecked ? " KB are free." : "the disk is full",
        c.roomChecked ? "Not enough room on the disk for " : "", c.roomChecked ? folder : fs::path());
  }
  umount(folder.c_str());
}

// A picture's file bounded by the memory that holds its folder stops at the
// bound, through its buffer or past it, and leaves the old file as it was.
TEST_F(FileFaults, ABoundedPictureFileStopsAtItsBound) {
  WriteFile(Path("p.svg"), kOld);
  for (const std::size_t piece : {std::size_t{4000}, std::size_t{3} << 20}) {
    ExportFile f;
    ASSERT_TRUE(f.Create(Path("p.svg")));
    f.Limit({10000, "the memory that holds its folder has no room for more than 9 KB of it", &st.FileRoomRefusals});
    for (int k = 0; k < 4; ++k) f.Write(std::string(piece, 'x'));
    EXPECT_FALSE(f.Close());
    EXPECT_NE(f.FailureMessage().find(": the memory that holds its folder has no room"), std::string::npos)
        << f.FailureMessage();
  }
  EXPECT_EQ(st.FileRoomRefusals, 2);
  EXPECT_EQ(ReadFile(Path("p.svg")), kOld);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.rfind("p.svg", 0) == 0; }), 1)
      << "a temporary file was left";
}

// Each kind written, its file turned into old Mac text (CR alone), read back
// and written again: the second file equals the first, so no line was lost
// or run into the next.
TEST_F(FileFaults, CrOnlyFilesAreReadAsLines) {
  struct ReaderCase {
    std::string name, file;
    std::function<bool(State&, const std::string&)> write, read;
  };
  const std::vector<ReaderCase> cases = {
      {"network", "n.net",
       [](State& s, const std::string& f) { return WriteNetworkFile(s, *s.CurrentNetwork, f, 0); },
       [](State& s, const std::string& f) {
         int kind = 0;
         std::int32_t mode = 0;
         return ReadNetworkFile(s, f, kind, mode);
       }},
      {"partition", "p.clu",
       [](State& s, const std::string& f) { return WritePartitionFile(s, *s.CurrentPartition, f, true); },
       [](State& s, const std::string& f) { return ReadPartitionFile(s, f, true); }},
      {"permutation", "q.per",
       [](State& s, const std::string& f) {
         return WritePartitionFile(s, *s.CurrentPermutation, f, false);
       },
       [](State& s, const std::string& f) { return ReadPartitionFile(s, f, false); }},
      {"vector", "v.vec",
       [](State& s, const std::string& f) { return WriteVectorFile(s, s.CurrentVector, f, 0, true); },
       [](State& s, const std::string& f) { return ReadVectorFile(s, f, true); }},
      {"cluster", "c.cls",
       [](State& s, const std::string& f) { return WriteClusterFile(s, s.CurrentCluster, f, true); },
       [](State& s, const std::string& f) { return ReadClusterFile(s, f, true); }},
      {"hierarchy", "h.hie",
       [](State& s, const std::string& f) {
         return WriteHierarchyFile(s, s.CurrentHierarchy, f, true);
       },
       [](State& s, const std::string& f) { return ReadHierarchyFile(s, f, true); }},
      {"project", "j.vxp", [](State& s, const std::string& f) { return WriteProjectFile(s, f); },
       [](State& s, const std::string& f) { return ReadProjectFile(s, f); }},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.write(st, Path("first-" + c.file)));
    const std::string first = ReadFile(Path("first-" + c.file));
    std::string mac;
    for (std::size_t i = 0; i < first.size(); ++i)
      if (!(first[i] == '\n' && i > 0 && first[i - 1] == '\r')) mac += first[i];
    ASSERT_EQ(mac.find('\n'), std::string::npos);
    WriteFile(Path("mac-" + c.file), mac);
    // A fresh session, so that what is written next comes from the file.
    State back(p);
    back.WorkingDirectory = st.WorkingDirectory;
    back.log.Assign(st.log.FileName());
    ASSERT_TRUE(c.read(back, Path("mac-" + c.file))) << p.MessageTexts().back();
    ASSERT_TRUE(c.write(back, Path("second-" + c.file)));
    EXPECT_EQ(ReadFile(Path("second-" + c.file)), first);
    EXPECT_TRUE(p.MessageTexts().empty()) << p.MessageTexts().front();
  }
}

// A bad line of a megabyte with a control character in it: the message
// quotes it shortened, the control character shown by name.
TEST_F(FileFaults, BadLinesAreQuotedShortAndVisible) {
  const std::string bad = "1\x01" + std::string(1 << 20, '7');
  const struct {
    std::string file, text;
    std::function<bool(State&, const std::string&)> read;
  } cases[] = {
      {"b.vec", "*Vertices 2\r\n1\r\n" + bad + "\r\n",
       [](State& s, const std::string& f) { return ReadVectorFile(s, f, true); }},
      {"b.clu", "*Vertices 2\r\n1\r\n" + bad + "\r\n",
       [](State& s, const std::string& f) { return ReadPartitionFile(s, f, true); }},
      {"b.cls", "1\r\n" + bad + "\r\n",
       [](State& s, const std::string& f) { return ReadClusterFile(s, f, true); }},
      {"b.net", "*Vertices 2\r\n*Edges\r\n" + bad + "\r\n",
       [](State& s, const std::string& f) {
         int kind = 0;
         std::int32_t mode = 0;
         return ReadNetworkFile(s, f, kind, mode);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(Path(c.file), c.text);
    p.messages.clear();
    EXPECT_FALSE(c.read(st, Path(c.file)));
    bool quoted = false;
    for (const std::string& t : p.MessageTexts()) {
      EXPECT_LT(t.size(), 2000u) << t.substr(0, 100);
      EXPECT_EQ(t.find('\x01'), std::string::npos);
      if (t.rfind("Error in line: 1<0x01>777", 0) == 0) quoted = true;
    }
    EXPECT_TRUE(quoted) << p.MessageTexts().front();
  }
}

// The line reader on its own: CR alone, CR LF and LF mixed after a first
// CR, a CR LF split by the end of the data, and a file that only ends in CR.
TEST(TextReaderLineEnds, CrAloneEndsLines) {
  test::TempFolder folder;
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\rb\r\nc\n\rd\r", {"a", "b", "c", "", "d"}},
      {"\r\rx\r", {"", "", "x"}},
      {"a b\r\n c\rd\n", {"a b", " c\rd"}},  // CR LF first: a CR inside a line stays
      {"only\r", {"only"}},
      {std::string("\rA\0\rB", 5), {std::string("\rA\0\rB", 5)}},  // binary: no Mac text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const fs::path file = folder / "t.txt";
    WriteFile(file, c.bytes);
    TextReader in;
    ASSERT_TRUE(in.Open(file.string()));
    std::vector<std::string> got;
    std::string line;
    while (!in.Eof() && in.ReadLine(line)) got.push_back(line);
    EXPECT_EQ(got, c.lines);
  }
}

}  // namespace
}  // namespace vexal
