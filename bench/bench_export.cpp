// EPS export of a large drawing against NetworkX drawing the same picture
// with matplotlib and saving it as SVG: 100,000 vertices at random places
// and 300,000 lines, no labels. Vexal draws the lines as arcs (each with its
// arrow head, attached at the nearest hook of its target), the peer as plain
// edges. Prints one RATIO line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "export/export.h"
#include "platform/scripted.h"

using namespace vexal;

using bench::Seconds;

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long m = argc > 2 ? std::atol(argv[2]) : 300000;
  const std::filesystem::path dir = std::filesystem::current_path();

  std::mt19937_64 rng(20261212);
  std::uniform_int_distribution<int> vertex(1, n);
  std::uniform_real_distribution<double> place(0.02, 0.98);
  std::vector<double> xs(static_cast<std::size_t>(n) + 1), ys(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) xs[v] = place(rng), ys[v] = place(rng);
  std::vector<int> from(static_cast<std::size_t>(m)), to(static_cast<std::size_t>(m));
  for (long e = 0; e < m; ++e) {
    from[e] = vertex(rng);
    do to[e] = vertex(rng);
    while (to[e] == from[e]);
  }

  // The same picture for the peer: positions and edges in a file.
  {
    std::ofstream f(dir / "eps_bench_graph.txt");
    f << n << ' ' << m << '\n';
    char buf[64];
    for (int v = 1; v <= n; ++v) {
      std::snprintf(buf, sizeof buf, "%.6f %.6f\n", xs[v], ys[v]);
      f << buf;
    }
    for (long e = 0; e < m; ++e) f << from[e] << ' ' << to[e] << '\n';
  }

  ScriptedPlatform pf;
  State st(pf);
  st.WorkingDirectory = dir.string();
  CreateSessionLogFile(st, dir.string());
  net1* net = st.NewEmptyNetwork(n, 0);
  for (int v = 1; v <= n; ++v) net->vd[v].x = xs[v], net->vd[v].y = ys[v];
  for (long e = 0; e < m; ++e) AddLine(*net, from[e], to[e], 1, 1, 1.0, false, {}, 0);

  ExportInputs in = EpsExportInputs(st, (dir / "eps_bench_vexal.eps").string(), 1, 800, 800);
  in.req.MarkVerticesUsing = 0;
  in.req.LineLabelMode = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = ExportEpsOrSvg(st, in);
  const double vexal = Seconds(t0, std::chrono::steady_clock::now());
  if (!ok) {
    std::fprintf(stderr, "export failed\n");
    return 1;
  }

  const double peer = bench::PythonPeerSeconds(
      dir, "eps_bench_peer", bench::NetworkxDrawScript("eps_bench_graph.txt", "eps_bench_peer.svg"));
  if (peer <= 0) {
    std::fprintf(stderr, "peer failed (python3-networkx and python3-matplotlib needed)\n");
    return 1;
  }
  std::printf("RATIO export_eps vexal_s=%.3f peer=networkx_matplotlib peer_s=%.3f ratio=%.3f\n", vexal,
              peer, vexal / peer);
  std::fflush(stdout);
  for (const char* f : {"eps_bench_graph.txt", "eps_bench_vexal.eps",
                        "eps_bench_peer.svg", "tmpeps.tmp", "shapes.cfg"})
    std::filesystem::remove(dir / f);
  return 0;
}
