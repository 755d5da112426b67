// Reading network files: the native format against igraph's edge-list reader
// on a network of 1,000,000 vertices and 10,000,000 valued arcs, and a
// 100,000-line file against NetworkX's edge-list reader. Both files are
// written here with plain C++ from one fixed seed. Prints RATIO lines.
#include <igraph.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netread.h"
#include "platform/scripted.h"

using namespace vexal;

namespace {

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void Ratio(const char* name, double vexal, const char* peer, double peerSeconds) {
  std::printf("RATIO %s vexal_s=%.3f peer=%s peer_s=%.3f ratio=%.3f\n", name, vexal, peer,
              peerSeconds, vexal / peerSeconds);
  std::fflush(stdout);
}

template <class F>
double Best(int runs, F&& f) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, Seconds(t0, std::chrono::steady_clock::now()));
  }
  return best;
}

struct Arcs {
  int n = 0;
  std::vector<int> from, to;
  std::vector<double> value;
};

Arcs RandomArcs(int n, long m, std::uint64_t seed) {
  Arcs a;
  a.n = n;
  a.from.resize(m);
  a.to.resize(m);
  a.value.resize(m);
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  std::uniform_int_distribution<int> thousandths(1, 9999);
  for (long e = 0; e < m; ++e) {
    a.from[e] = vertex(rng);
    a.to[e] = vertex(rng);
    a.value[e] = thousandths(rng) / 1000.0;  // 0.001 .. 9.999
  }
  return a;
}

// Writes the arcs as a native file ("*Vertices", "*Arcs", "i j value") and as
// a plain edge list ("i j", 0-based for igraph, or with the value for
// NetworkX).
void WriteFiles(const Arcs& a, const char* native, const char* edges, bool zeroBased,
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
    num(buf, a.value[e]);
    buf += "\r\n";
    integer(ebuf, a.from[e] - (zeroBased ? 1 : 0));
    ebuf += ' ';
    integer(ebuf, a.to[e] - (zeroBased ? 1 : 0));
    if (edgeValues) {
      ebuf += ' ';
      num(ebuf, a.value[e]);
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
    const Arcs a = RandomArcs(1000000, 10000000, 20261212);
    WriteFiles(a, "big.net", "big.edges", true, false);
    std::size_t lines = 0;
    const double v = Best(3, [&] { lines = ReadNative(st, "big.net"); });
    if (lines != a.from.size()) std::printf("WARNING read_native read %zu lines\n", lines);
    st.Networks.clear();
    st.CurrentNetwork = nullptr;

    igraph_integer_t edges = 0;
    const double i = Best(3, [&] {
      std::FILE* f = std::fopen("big.edges", "r");
      igraph_t g;
      igraph_read_graph_edgelist(&g, f, 0, IGRAPH_DIRECTED);
      edges = igraph_ecount(&g);
      igraph_destroy(&g);
      std::fclose(f);
    });
    if (edges != static_cast<igraph_integer_t>(a.from.size()))
      std::printf("WARNING igraph read %ld edges\n", static_cast<long>(edges));
    Ratio("read_native", v, "igraph", i);
    std::remove("big.net");
    std::remove("big.edges");
  }

  // ---- 100,000 arcs against NetworkX ----
  {
    const Arcs a = RandomArcs(10000, 100000, 20261213);
    WriteFiles(a, "small.net", "small.edges", false, true);
    const double v = Best(5, [&] { ReadNative(st, "small.net"); });
    std::FILE* p = popen(
        "/usr/bin/python3 -c \""
        "import time, networkx as nx\n"
        "best = 1e300\n"
        "for r in range(3):\n"
        "    t = time.perf_counter()\n"
        "    g = nx.read_edgelist('small.edges', nodetype=int, data=(('weight', float),), "
        "create_using=nx.MultiDiGraph)\n"
        "    best = min(best, time.perf_counter() - t)\n"
        "print(best, g.number_of_edges())\"",
        "r");
    double peer = 0;
    long edges = 0;
    if (p == nullptr || std::fscanf(p, "%lf %ld", &peer, &edges) != 2) {
      std::printf("WARNING networkx did not run\n");
      if (p != nullptr) pclose(p);
      return 0;
    }
    pclose(p);
    if (edges != static_cast<long>(a.from.size()))
      std::printf("WARNING networkx read %ld edges\n", edges);
    Ratio("read_native_small", v, "networkx", peer);
    std::remove("small.net");
    std::remove("small.edges");
  }
  return 0;
}
