// Reading network files: the native format against igraph's edge-list reader
// on a network of 1,000,000 vertices and 10,000,000 valued arcs, and a
// 100,000-line file against NetworkX's edge-list reader. Both files are
// written here with plain C++ from one fixed seed. Prints RATIO lines.
#include <igraph.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netread.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

// Values 0.001 .. 9.999, as a file with three decimals holds them.
bench::RandomArcs ThousandthsArcs(int n, long m, std::uint64_t seed) {
  return bench::RandomArcs(n, m, seed,
                           [thousandths = std::uniform_int_distribution<int>(1, 9999)](
                               std::mt19937_64& rng) mutable { return thousandths(rng) / 1000.0; });
}

// Writes the arcs as a native file ("*Vertices", "*Arcs", "i j value") and as
// a plain edge list ("i j", 0-based for igraph, or with the value for
// NetworkX).
void WriteFiles(const bench::RandomArcs& a, const char* native, const char* edges, bool zeroBased,
                bool edgeValues) {
  std::string buf;
  buf.reserve(1 << 22);
  std::FILE* f = std::fopen(native, "wb");
  std::FILE* g = std::fopen(edges, "wb");
  if (f == nullptr || g == nullptr) std::abort();
  buf = "*Vertices " + std::to_string(a.n) + "\r\n*Arcs\r\n";
  std::string ebuf;
  char tmp[64];
  auto num = [&](std::string& b, double x) {
    auto r = std::to_chars(tmp, tmp + sizeof tmp, x, std::chars_format::fixed, 3);
    b.append(tmp, r.ptr);
  };
  auto integer = [&](std::string& b, long x) {
    auto r = std::to_chars(tmp, tmp + sizeof tmp, x);
    b.append(tmp, r.ptr);
  };
  for (std::size_t e = 0; e < a.from.size(); ++e) {
    integer(buf, a.from[e]);
    buf += ' ';
    integer(buf, a.to[e]);
    buf += ' ';
    num(buf, a.val[e]);
    buf += "\r\n";
    integer(ebuf, a.from[e] - (zeroBased ? 1 : 0));
    ebuf += ' ';
    integer(ebuf, a.to[e] - (zeroBased ? 1 : 0));
    if (edgeValues) {
      ebuf += ' ';
      num(ebuf, a.val[e]);
    }
    ebuf += '\n';
    if (buf.size() > (1 << 21)) {
      std::fwrite(buf.data(), 1, buf.size(), f);
      buf.clear();
    }
    if (ebuf.size() > (1 << 21)) {
      std::fwrite(ebuf.data(), 1, ebuf.size(), g);
      ebuf.clear();
    }
  }
  std::fwrite(buf.data(), 1, buf.size(), f);
  std::fwrite(ebuf.data(), 1, ebuf.size(), g);
  std::fclose(f);
  std::fclose(g);
}

// Reads the native file into a fresh network; returns its line count.
std::size_t ReadNative(State& st, const char* file) {
  st.Networks.clear();
  st.CurrentNetwork = nullptr;
  st.report.Clear();
  int kind = 0;
  std::int32_t m = 0;
  if (!ReadNetworkFile(st, file, kind, m)) {
    std::fprintf(stderr, "reading %s failed\n", file);
    std::exit(1);
  }
  return st.CurrentNetwork->LineCount();
}

}  // namespace

int main() {
  ScriptedPlatform platform;
  platform.memory = QuerySystemMemory();
  State st(platform);
  CreateSessionLogFile(st, ".");

  // ---- 10,000,000 arcs against igraph ----
  {
    const bench::RandomArcs a = ThousandthsArcs(1000000, 10000000, 20261212);
    WriteFiles(a, "big.net", "big.edges", true, false);
    std::size_t lines = 0;
    const double v = bench::Best(3, [&] { lines = ReadNative(st, "big.net"); });
    if (lines != a.from.size()) std::printf("WARNING read_native read %zu lines\n", lines);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;

    igraph_integer_t edges = 0;
    const double i = bench::Best(3, [&] {
      std::FILE* f = std::fopen("big.edges", "r");
      igraph_t g;
      igraph_read_graph_edgelist(&g, f, 0, IGRAPH_DIRECTED);
      edges = igraph_ecount(&g);
      igraph_destroy(&g);
      std::fclose(f);
    });
    if (edges != static_cast<igraph_integer_t>(a.from.size()))
      std::printf("WARNING igraph read %ld edges\n", static_cast<long>(edges));
    bench::Ratio("read_native", v, "igraph", i, 3);
    std::remove("big.net");
    std::remove("big.edges");
  }

  // ---- 100,000 arcs against NetworkX ----
  {
    const bench::RandomArcs a = ThousandthsArcs(10000, 100000, 20261213);
    WriteFiles(a, "small.net", "small.edges", false, true);
    const double v = bench::Best(5, [&] { ReadNative(st, "small.net"); });
    const std::string out = bench::PythonPeerOutput(
        std::filesystem::current_path(), "read_peer",
        "import time, networkx as nx\n"
        "best = 1e300\n"
        "for r in range(3):\n"
        "    t = time.perf_counter()\n"
        "    g = nx.read_edgelist('small.edges', nodetype=int, data=(('weight', float),), "
        "create_using=nx.MultiDiGraph)\n"
        "    best = min(best, time.perf_counter() - t)\n"
        "print(best, g.number_of_edges())\n");
    double peer = 0;
    long edges = 0;
    if (std::sscanf(out.c_str(), "%lf %ld", &peer, &edges) != 2) {
      std::printf("WARNING networkx did not run\n");
      return 0;
    }
    if (edges != static_cast<long>(a.from.size()))
      std::printf("WARNING networkx read %ld edges\n", edges);
    bench::Ratio("read_native_small", v, "networkx", peer, 3);
    std::remove("small.net");
    std::remove("small.edges");
  }
  return 0;
}
