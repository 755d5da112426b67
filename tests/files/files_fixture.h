// Shared helpers of the tests of the network files: a network's lines as
// short texts, and a test folder with a State that reads and writes there.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/netread.h"

namespace vexal::test {

// The lines of a network, oldest first: "1>2 3.00 r2" for an arc from 1 to 2
// of value 3 and relation 2, "1-6 ..." for an edge; " '<label>'" when the
// line has a label.
inline std::vector<std::string> LineList(const net1& net) {
  std::vector<std::string> out;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    int t = 0, h = 0;
    LineTailHead(r, t, h);
    std::string s = std::to_string(t) + (r.edge() ? "-" : ">") + std::to_string(h) + " " +
                    RealToStr(0, 2, r.val) + " r" + std::to_string(r.nnum);
    if (net.LineOpis(x) != 0) s += " '" + net.LineLabel(x) + "'";
    out.push_back(s);
  });
  return out;
}

// The same lines sorted: for comparing networks whose line order differs.
inline std::vector<std::string> SortedLines(const net1& net) {
  std::vector<std::string> l = LineList(net);
  std::sort(l.begin(), l.end());
  return l;
}

// The standard output of a command (empty when it could not run).
inline std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buf[4096];
  std::size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, got);
  return out;
}

// True when the command (a probe of an outside program) succeeds.
inline bool Have(const std::string& probe) {
  return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

class FilesTest : public FolderTest {
 protected:
  FilesTest() {
    p.memory.totalPhys = std::uint64_t{8} << 30;
    p.memory.availPhys = std::uint64_t{4} << 30;
  }
  // Writes the bytes to a file of the folder and reads it as a network.
  bool ReadText(const std::string& name, const std::string& bytes) {
    WriteFile(dir / name, bytes);
    return ReadNetworkFile(st, Path(name), kind, firstMode);
  }
  bool ReadPath(const std::string& path) { return ReadNetworkFile(st, path, kind, firstMode); }
  bool ReportHas(const std::string& line) const {
    const auto& r = st.report.Lines();
    return std::find(r.begin(), r.end(), line) != r.end();
  }
  std::string Messages() const { return ::testing::PrintToString(p.MessageTexts()); }
  // Nothing of a failed read is left.
  void ExpectNothingMade() {
    EXPECT_TRUE(st.Networks.empty());
    EXPECT_TRUE(st.Partitions.empty());
    EXPECT_TRUE(st.Vectors.empty());
    EXPECT_EQ(st.CurrentNetwork, nullptr);
    EXPECT_EQ(st.NetworkCounter, 1);
    EXPECT_EQ(st.PartitionCounter, 1);
    EXPECT_EQ(st.VectorCounter, 1);
    EXPECT_FALSE(p.busy);
  }

  int kind = 0;
  std::int32_t firstMode = -1;
};

}  // namespace vexal::test
