// The lines of a native network read in pieces on several threads make the
// same network, the same report and the same messages as read one after the
// other: every network file of the tests, files with every error the reader
// names, and thousands of files mutated at random, read both ways in one
// program start. The pieces and windows are made tiny so that small files
// are cut everywhere (in matrices, between a CR and its LF, inside a run of
// vertex lines).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/memory_limit.h"
#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "platform/scripted.h"

namespace vexal::test {
namespace {

namespace fs = std::filesystem;

struct Settings {
  bool equalVertexLabels = true, equalLineLabels = true, readLabels = true, vertexData = true;
  double threshold = 0;
};

// Everything a read leaves behind, as text.
struct Outcome {
  std::string text;
  std::string rings;  // empty when the rings are those AddLine makes
};

// The rings AddLine makes when the lines are added one by one in slot order:
// what the network holds must be exactly that.
std::string RingsDiffer(const net1& net) {
  LineDescriptions list;
  auto copy = MakeNetwork(net.dimen, net.dimen2, false, &list);
  for (linesp x = 1; x < net.pool.top(); ++x) {
    const lines& r = net.L(x);
    int from = r.i(), to = r.j();
    if (!r.edge()) LineTailHead(r, from, to);
    AddLine(*copy, from, to, r.k, r.nnum, r.val, r.edge(), {}, 0);
  }
  if (copy->l != net.l) return "newest line";
  for (std::size_t v = 1; v < net.vl.size(); ++v)
    if (copy->vl[v] != net.vl[v]) return "newest line of vertex " + std::to_string(v);
  for (linesp x = 1; x < net.pool.top(); ++x) {
    const lines &a = net.L(x), &b = copy->L(x);
    if (a.nexti != b.nexti || a.nextj != b.nextj || a.nextl != b.nextl)
      return "links of line " + std::to_string(x);
  }
  return {};
}

std::string Describe(bool ok, int kind, std::int32_t m, const State& st,
                     const ScriptedPlatform& p, Outcome& out) {
  std::string s = std::to_string(ok) + " " + std::to_string(kind) + " " + std::to_string(m) +
                  " counter " + std::to_string(st.NetworkCounter) + " current line [" +
                  st.CurrentLine + "]\n";
  for (const auto& net : st.Networks) {
    s += "N " + net->vsebina + " " + std::to_string(net->dimen) + "/" +
         std::to_string(net->dimen2) + " [" + net->mulnet + "] l " + std::to_string(net->l) +
         " lines " + std::to_string(net->LineCount()) + " room " + std::to_string(net->pool.BytesReserved()) + "\n";
    for (std::size_t v = 1; v < net->vl.size(); ++v) s += std::to_string(net->vl[v]) + ",";
    s += "\n";
    // The line records, every field and link, as a digest (a text of
    // millions of lines would take longer than the reads).
    std::uint64_t digest = 1469598103934665603ull;
    auto mix = [&](std::uint64_t x) { digest = (digest ^ x) * 1099511628211ull; };
    for (linesp x = 1; x < net->pool.top(); ++x) {
      const lines& r = net->L(x);
      std::uint64_t bits;
      std::memcpy(&bits, &r.val, sizeof bits);
      mix(r.ii);
      mix(r.jj);
      mix(r.nexti);
      mix(r.nextj);
      mix(r.nextl);
      mix(static_cast<std::uint64_t>(r.nnum) << 16 | static_cast<std::uint16_t>(r.k));
      mix(bits);
      mix(net->LineOpis(x));
    }
    s += "lines " + std::to_string(digest) + "\n";
    for (std::size_t v = 1; v < net->vd.size(); ++v) {
      const datav& d = net->vd[v];
      s += "v [" + d.id + "] " + std::to_string(d.x) + " " + std::to_string(d.y) + " " +
           std::to_string(d.z) + " " + std::to_string(d.opis) + " " + std::to_string(d.koord) +
           "\n";
    }
    for (const std::string& c : net->descCells) s += "cell [" + c + "]\n";
    for (const auto& k : net->koordLists) {
      s += "koord";
      for (double c : k) s += " " + std::to_string(c);
      s += "\n";
    }
    if (out.rings.empty()) out.rings = RingsDiffer(*net);
  }
  for (std::size_t k = 1; k <= st.LineDescriptionList.size(); ++k)
    s += "desc [" + st.LineDescriptionList.op(static_cast<kazlinelab>(k)) + "]\n";
  for (const std::string& line : st.report.Lines()) s += "report " + line + "\n";
  for (const auto& msg : p.messages)
    s += "message " + std::to_string(static_cast<int>(msg.kind)) + " " + msg.text + "\n";
  return s;
}

class PieceReads : public ::testing::Test {
 protected:
  ~PieceReads() override { SetNetworkReadParallelism({}); }

  // Reads `bytes` in a fresh State, from memory or from a file of the
  // folder, with the lines taken one by one or in pieces.
  // `limit`, when given, is called with true just before the read and with
  // false just after it.
  Outcome Read(const std::string& bytes, bool pieces, bool fromFile, const Settings& o,
               const NetworkReadParallelism& split, const std::function<void(bool)>& limit = {}) {
    SetNetworkReadParallelism(pieces ? split : NetworkReadParallelism{1, ~0ull, 0, 0});
    ScriptedPlatform p;
    p.memory.totalPhys = std::uint64_t{8} << 30;
    p.memory.availPhys = std::uint64_t{4} << 30;
    State st(p);
    st.options.EqualVertexLabelsCheck = o.equalVertexLabels;
    st.options.EqualLineLabelsCheck = o.equalLineLabels;
    st.options.ReadSaveVertexLabels = o.readLabels;
    st.options.LineReadThreshold = o.threshold;
    st.VertexDataKept = o.vertexData;
    int kind = 0;
    std::int32_t m = 0;
    bool ok;
    if (fromFile) {
      const fs::path file = folder_ / "g.net";
      WriteFile(file, bytes);
      ok = ReadNetworkFile(st, file.string(), kind, m);
    } else {
      if (limit) limit(true);
      ok = ReadNetworkFromMemory(st, bytes, "g.net", kind, m);
      if (limit) limit(false);
    }
    Outcome out;
    out.text = Describe(ok, kind, m, st, p, out);
    return out;
  }

  // The same outcome both ways; false (with a failure naming the file)
  // when they differ.
  bool Same(const std::string& name, const std::string& bytes, bool fromFile,
            const Settings& o = {}, const NetworkReadParallelism& split = {4, 1, 61, 7}) {
    const Outcome one = Read(bytes, false, fromFile, o, split);
    const Outcome many = Read(bytes, true, fromFile, o, split);
    EXPECT_EQ(one.text, many.text) << name;
    EXPECT_EQ(one.rings, "") << name;
    EXPECT_EQ(many.rings, "") << name;
    return one.text == many.text && one.rings.empty() && many.rings.empty();
  }

  TempFolder folder_;
};

// Every network file the tests hold, under several settings and splits.
TEST_F(PieceReads, EveryNetworkFileOfTheTestsReadsAlikeInPieces) {
  const fs::path tests = fs::path(VEXAL_TEST_DATA).parent_path().parent_path();
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(tests)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".net" || ext == ".mat" || ext == ".paj"))
      files.push_back(e.path());
  }
  ASSERT_GE(files.size(), 20u);
  const std::vector<Settings> settings = {
      {}, {false, false, true, true, 0}, {true, true, false, true, 0}, {true, true, true, false, 0},
      {true, true, true, true, 2}};
  // Each window starts threads of its own: windows of a few bytes (lines
  // cut everywhere) are kept to a few reads of each file.
  const NetworkReadParallelism usual{3, 1, 1024, 64};
  for (const fs::path& f : files) {
    const std::string bytes = ReadFile(f);
    for (const Settings& o : settings) Same(f.string(), bytes, false, o, usual);
    Same(f.string(), bytes, false, {}, {4, 1, 61, 7});
    Same(f.string(), bytes, false, {}, {2, 1, 1, 1});
    Same(f.string(), bytes, true, {}, {3, 1, 4096, 300});
    // The same lines ending in CR alone (old Mac text), and in CR LF, from
    // the file itself.
    std::string cr, crlf;
    for (const char c : bytes) {
      if (c == '\r') continue;
      cr += c == '\n' ? '\r' : c;
      crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    Same(f.string() + " in CR", cr, true, {}, {4, 1, 61, 7});
    Same(f.string() + " in CR LF", crlf, true, {}, {4, 1, 61, 7});
  }
}

// Files with every error the reader names in the lines after "*Vertices",
// and the warnings it gives and counts, each at the start, inside and at
// the end of a file whose other lines are long enough to fill many pieces.
TEST_F(PieceReads, ErrorsAndWarningsAreTheSameInPieces) {
  std::string arcs;
  for (int k = 0; k < 200; ++k) arcs += std::to_string(k % 9 + 1) + " " + std::to_string(k % 7 + 1) + " " + std::to_string(k % 5) + "\r\n";
  const std::vector<std::string> bad = {
      "x 2",             // vertex not a number
      "1 99",            // vertex out of range
      "7: 1 2",          // relation prefix ... fine
      "99999999: 1 2",   // relation out of range
      "a: 1 2",          // relation not a number
      "1 2 abc",         // value not a number (warning)
      "1 2 1,5",         // decimal comma (warning)
      "1\t2",            // tab after a number
      "1 -2 3 label",    // fine, with a label
  };
  const std::vector<std::string> vertexBad = {"x \"a\"", "99 \"a\"", "3a \"b\"", "2 \"b\" 0.1 q 0.3",
                                              "2 \"b\" 0.1 0.2 0.3 x", "0 \"c\""};
  const std::vector<std::string> headers = {"*Arcs :99999999 \"x\"", "*Arcs :3 \"r\"",
                                            "*Edgeslist :2 \"e\" w", "*Matrix :4 \"m\" word"};
  int cases = 0;
  for (int place = 0; place < 3; ++place) {
    auto file = [&](const std::string& section, const std::string& line) {
      std::string before = place == 0 ? "" : arcs, after = place == 2 ? "" : arcs;
      return "*Vertices 9\r\n" + section + "\r\n" + before + line + "\r\n" + after;
    };
    for (const std::string& l : bad) cases += Same("arcs " + l, file("*Arcs", l), false);
    for (const std::string& l : bad) cases += Same("list " + l, file("*Arcslist", l), false);
    for (const std::string& l : vertexBad) {
      std::string labels;
      for (int v = 1; v <= 9; ++v) labels += std::to_string(v) + " \"w" + std::to_string(v) + "\" 0.1 0.2 0.3 box\r\n";
      cases += Same("vertex " + l, "*Vertices 9\r\n" + labels + l + "\r\n" + labels + "*Arcs\r\n1 2\r\n", false);
    }
    for (const std::string& h : headers) cases += Same("header " + h, file(h, "1 2 3"), false);
  }
  // Matrices: a bad entry, a file ending inside a matrix, two lines without
  // numbers, rows spread over lines, a header inside a matrix.
  const std::vector<std::string> matrices = {
      "*Vertices 3\n*Matrix\n0 1 0\n1 x 0\n0 0 1\n",
      "*Vertices 3\n*Matrix\n0 1 0\n1 0\n",
      "*Vertices 3\n*Matrix\n0 1 0\n1 0\n\n\n0 0 1\n",
      "*Vertices 3\n*Matrix\n0 1\n0\n1 0\n0 0 0 1\n0 1 1\n",
      "*Vertices 3\n*Matrix\n0 1 0\n1 0\n*Arcs\n1 2\n",
      "*Vertices 3\n*Matrix\n0 1 0\n\n1 0 1\n0 0 1\n0 2 0\n1 1 1\n1 1 1\n*Arcs\n1 2\n\n3 3\n",
      "*Vertices 5 3\n*Matrix :2 \"m\" w\n1 2\n3 4\n5 6\n1 1\n*Matrix\n0 0\n0 1\n1 0\n",
  };
  for (const std::string& mtx : matrices) cases += Same("matrix", mtx, false);
  EXPECT_EQ(cases, 3 * (2 * 9 + 6 + 4) + 7);
}

// Progress lines come every millionth line, and the warnings name their
// lines, whether the lines are read one by one or in pieces.
TEST_F(PieceReads, ProgressLinesAreTheSameInPieces) {
  // The line counter starts at 1 and counts "*Arcs": the millionth line
  // (line 1,000,000 of the file) is the 999,998th arc line, here the first
  // whose value is no number.
  std::string text = "*Vertices 3\n*Arcs\n";
  text.reserve(4100000);
  for (int k = 0; k < 1000100; ++k)
    text += k == 999997 ? "1 2 x\n" : k == 1000050 ? "3 1 y\n" : "1 2\n";
  for (bool fromFile : {false, true})
    Same("a million lines", text, fromFile, {}, {4, 1, 1 << 20, 1 << 16});
  Settings labels;
  labels.readLabels = false;
  const std::string outcome = Read(text, true, false, labels, {4, 1, 1 << 20, 1 << 16}).text;
  EXPECT_NE(outcome.find("        1000000 lines read ..."), std::string::npos);
  EXPECT_NE(outcome.find("Line 1000000: 1 2 x"), std::string::npos);
  // The room of the lines to come is mapped ahead as the lines so far
  // foretell; what short lines foretold and long ones did not take is given
  // back: 1,000,000 lines take 16 blocks of 65,536.
  std::string varied = "*Vertices 3\n*Arcs\n";
  varied.reserve(10000000);
  for (int k = 0; k < 1000000; ++k) varied += k < 600000 ? "1 2\n" : "3 1 2.50000000000\n";
  Same("short lines, then long ones", varied, true, {}, {4, 1, 1 << 20, 1 << 16});
  const std::string read = Read(varied, true, false, labels, {4, 1, 1 << 20, 1 << 16}).text;
  EXPECT_NE(read.find(" lines 1000000 room " + std::to_string(16 * LinePool::kBlock * sizeof(lines)) + "\n"),
            std::string::npos)
      << read.substr(0, 300);
}

// Loops among many lines, linked on several threads: the second link of a
// loop (the oldest line of its vertex) is the one AddLine gives whether the
// thread that links the vertex's newest line has come before the loop or
// not, also for a vertex whose only line is a loop and for one whose first
// line is a loop.
TEST_F(PieceReads, LoopsAreLinkedAsAddedOneByOne) {
  std::mt19937 rng(17);
  std::string text = "*Vertices 40\n*Arcs\n40 40\n";
  for (int k = 0; k < 60000; ++k) {
    const int a = 1 + static_cast<int>(rng() % 38);
    const int b = rng() % 3 == 0 ? a : 1 + static_cast<int>(rng() % 38);
    text += std::to_string(a) + " " + std::to_string(b) + (rng() % 2 ? "\n" : " 2\n");
  }
  text += "*Edges\n39 39\n7 7\n40 1\n40 2\n";
  for (int threads : {2, 4, 8})
    for (int round = 0; round < 3; ++round)
      Same("loops on " + std::to_string(threads) + " threads", text, round == 0, {},
           {threads, 1, 1 << 16, 1 << 12});
}

// The rings linked on several threads by ranges of vertices: loads of very
// different sizes per range (a hub with most of the lines), loops, arcs and
// edges mixed, both ends in one range or far apart, lines repeated, vertices
// without lines, fewer vertices than threads, and enough lines for the slots
// to be linked in several rounds.
TEST_F(PieceReads, RingsLinkedByRangesAreAsAddedOneByOne) {
  struct Case {
    const char* name;
    int n;
    int lines;
    int hub, loops, near, repeats;  // percent of the lines
    std::vector<int> threads;
  };
  const std::vector<Case> cases = {
      {"a hub with most lines", 5000, 60000, 70, 5, 0, 5, {2, 3, 4, 8}},
      {"loops and repeated lines", 3000, 60000, 0, 25, 0, 25, {2, 3, 4, 8}},
      {"ends near each other", 200000, 80000, 0, 0, 90, 0, {2, 4, 8}},
      {"three vertices", 3, 20000, 30, 30, 0, 30, {2, 4, 8}},
      {"one vertex", 1, 5000, 0, 100, 0, 0, {2, 8}},
      {"many vertices, lines in several rounds", 600000, 700000, 10, 3, 30, 3, {2}},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(static_cast<unsigned>(c.n));
    auto percent = [&](int p) { return static_cast<int>(rng() % 100) < p; };
    // Every seventh vertex and the last tenth have no lines (unless there
    // are too few vertices to leave any out).
    const int used = c.n < 10 ? c.n : c.n - c.n / 10;
    auto vertex = [&] {
      for (;;) {
        const int v = 1 + static_cast<int>(rng() % static_cast<unsigned>(used));
        if (c.n < 10 || v % 7 != 0) return v;
      }
    };
    const int hub = c.n < 10 ? 1 : used / 2 + 1;
    std::string text = "*Vertices " + std::to_string(c.n) + "\n";
    text.reserve(static_cast<std::size_t>(c.lines) * 16);
    std::string previous;
    for (int k = 0; k < c.lines; ++k) {
      if (k % 9000 == 0) text += k % 18000 == 0 ? "*Arcs\n" : "*Edges\n";
      if (!previous.empty() && percent(c.repeats)) {
        text += previous;
        continue;
      }
      const int a = percent(c.hub) ? hub : vertex();
      int b = vertex();
      if (percent(c.loops)) b = a;
      else if (percent(c.near)) b = std::clamp(a + static_cast<int>(rng() % 64) - 32, 1, used);
      previous = percent(50) ? std::to_string(b) + " " + std::to_string(a) + "\n"
                             : std::to_string(a) + " " + std::to_string(b) + " 2\n";
      text += previous;
    }
    const bool large = c.lines > 100000;
    for (int threads : c.threads)
      Same(std::string(c.name) + " on " + std::to_string(threads) + " threads", text, false, {},
           {threads, 1, large ? std::size_t{1} << 20 : std::size_t{1} << 16, large ? std::size_t{1} << 16 : std::size_t{1} << 12});
  }
}

// A large file read in pieces on several threads under every limit of
// address space from too little to plenty: each read either makes the
// network as without a limit (where the room of the parallel linking could
// not be had, one thread links the rings) or is refused with a message;
// none ends the program, hangs or leaves other rings.
TEST_F(PieceReads, ShortMemoryReadsAlikeOrRefuses) {
  VEXAL_SKIP_WITHOUT_ADDRESS_LIMITS();
  std::mt19937 rng(5);
  const int n = 200000, count = 300000;
  std::string text = "*Vertices " + std::to_string(n) + "\n*Arcs\n";
  for (int k = 0; k < count; ++k) {
    const int a = 1 + static_cast<int>(rng() % n), b = rng() % 10 == 0 ? a : 1 + static_cast<int>(rng() % n);
    text += std::to_string(a) + " " + std::to_string(b) + "\n";
  }
  const NetworkReadParallelism split{4, 1, std::size_t{1} << 20, std::size_t{1} << 16};
  const Outcome plenty = Read(text, true, false, {}, split);
  ASSERT_EQ(plenty.rings, "");
  ASSERT_EQ(plenty.text.rfind("1 ", 0), 0u) << "read without a limit";
  enum { kAlike = 0, kRefused = 1, kOther = 2 };
  bool refused = false, alike = false;
  for (std::uint64_t extra = 0; extra <= (std::uint64_t{36} << 20); extra += std::uint64_t{1} << 20) {
    // Only the read is limited: its outcome is described with the limit
    // lifted again (the soft limit is set, the hard one stays).
    const ChildEnd end = RunInChild(
        [] { return 0; },
        [&] {
          const Outcome o = Read(text, true, false, {}, split, [&](bool on) {
            rlimit r{};
            if (getrlimit(RLIMIT_AS, &r) != 0) _exit(125);
            r.rlim_cur = on ? std::min(static_cast<rlim_t>(AddressSpaceNow() + extra), r.rlim_max) : r.rlim_max;
            if (setrlimit(RLIMIT_AS, &r) != 0) _exit(125);
          });
          // A refusal says why.
          if (o.text.rfind("0 ", 0) == 0) return o.text.find("\nmessage ") != std::string::npos ? int{kRefused} : int{kOther};
          return o.text == plenty.text && o.rings.empty() ? int{kAlike} : int{kOther};
        },
        60);
    if (end.exited && end.status == 125) GTEST_SKIP() << "no address space limit can be set here";
    ASSERT_TRUE(end.exited && (end.status == kAlike || end.status == kRefused))
        << "with " << (extra >> 20) << " MB more: " << end.Text();
    refused = refused || end.status == kRefused;
    alike = alike || end.status == kAlike;
  }
  EXPECT_TRUE(refused) << "no limit was short enough to refuse the read";
  EXPECT_TRUE(alike) << "no limit was large enough for the read";
}

// Files mutated at random: bytes changed, lines dropped, doubled, swapped,
// and special lines put in (headers, block ends, comments, CR alone, bytes
// above 127), each read both ways.
TEST_F(PieceReads, MutatedFilesReadAlikeInPieces) {
  std::vector<std::string> seeds;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VEXAL_TEST_DATA) / "netread"))
    if (e.is_regular_file()) seeds.push_back(ReadFile(e.path()));
  std::string gen = "*Vertices 12 4\r\n";
  for (int v = 1; v <= 12; ++v) gen += std::to_string(v) + " \"l&#233;" + std::to_string(v) + "\" 0.1 0.2 0.3 0.4 ic Red\r\n";
  gen += "*Edges :1 \"one\"\r\n1 5 2 a b\r\n2 6\r\n*Arcslist :2 \"two\" w\r\n1 2 3 4\r\n*Matrix :3 \"three\" x\r\n1 0 0 0 0 0 0 2\r\n0 0 0 0 0 0 0 0\r\n1 1 1 1 1 1 1 1\r\n0 0 0 0 0 0 0 3\r\n*Arcs\r\n3: 1 9 2.5 c\r\n";
  seeds.push_back(gen);
  ASSERT_GE(seeds.size(), 5u);
  const std::vector<std::string> inserts = {
      "", " ", "  ", "*Arcs", "*Edges :2 \"x\"", "*Matrix", "*Arcslist", "*Edgeslist :7 \"q\" w",
      "%c", "*Network x", "*Vertices 3", "1 2", "3 4 0", "1 2 -1.5 lab", "\r", "\xE9\xE8 1",
      "1 \"a b\" 0.5", "2: 1 3", "0 1 1 0", "1\t2"};
  std::mt19937 rng(65);
  int same = 0, total = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string s = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      const std::size_t at = rng() % s.size();
      const std::size_t lineStart = s.rfind('\n', at) == std::string::npos ? 0 : s.rfind('\n', at) + 1;
      const std::size_t lineEnd = std::min(s.size(), s.find('\n', at) == std::string::npos ? s.size() : s.find('\n', at) + 1);
      switch (rng() % 6) {
        case 0: s[at] = static_cast<char>(rng() % 256); break;
        case 1: s.insert(lineStart, inserts[rng() % inserts.size()] + (rng() % 3 ? "\r\n" : "\n")); break;
        case 2: s.erase(lineStart, lineEnd - lineStart); break;
        case 3: s.insert(lineStart, s.substr(lineStart, lineEnd - lineStart)); break;
        case 4: s.insert(at, 1, "0123456789 -.:*\"\r\n"[rng() % 18]); break;
        case 5: {
          const std::string line = s.substr(lineStart, lineEnd - lineStart);
          for (int k = 0; k < 20; ++k) s.insert(lineStart, line);
          break;
        }
      }
    }
    // Windows of a few bytes now and then (each window starts threads of
    // its own), else of a few kilobytes.
    const std::size_t window = round % 8 == 0 ? 1 + rng() % 200 : 256 + rng() % 4096;
    const NetworkReadParallelism split{2 + static_cast<int>(rng() % 3), 1, window, 1 + rng() % 40};
    ++total;
    same += Same("mutation " + std::to_string(round), s, round % 10 == 0, {}, split);
  }
  EXPECT_EQ(same, total);
}

}  // namespace
}  // namespace vexal::test
