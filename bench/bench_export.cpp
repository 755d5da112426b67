// EPS export of a large drawing against NetworkX drawing the same picture
// with matplotlib and saving it as SVG: 100,000 vertices at random places
// and 300,000 lines, no labels. Vexal draws the lines as arcs (each with its
// arrow head, attached at the nearest hook of its target), the peer as plain
// edges. Prints one RATIO line for the whole page (EPS - WYSIWYG), and one
// for the picture's own bounding box (EPS - Clip), whose header needs the
// extents of everything drawn before the body is written.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "export/export.h"
#include "platform/scripted.h"

using namespace vexal;

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const long m = argc > 2 ? std::atol(argv[2]) : 300000;
  const std::filesystem::path dir = std::filesystem::current_path();

  // The same picture for the peer: positions and edges in a file.
  const bench::RandomPicture pic(n, m);
  bench::WriteGraphFile(dir / "eps_bench_graph.txt", pic.xs, pic.ys, pic.lines);

  ScriptedPlatform pf;
  State st(pf);
  st.WorkingDirectory = dir.string();
  CreateSessionLogFile(st, dir.string());
  net1* net = st.NewEmptyNetwork(n, 0);
  for (int v = 1; v <= n; ++v) net->vd[v].x = pic.xs[v], net->vd[v].y = pic.ys[v];
  for (const auto& [from, to] : pic.lines) AddLine(*net, from, to, 1, 1, 1.0, false, {}, 0);

  // The seconds of the export in one mode; negative when it failed.
  auto seconds = [&](int mode) {
    ExportInputs in = EpsExportInputs(st, (dir / "eps_bench_vexal.eps").string(), mode, 800, 800);
    in.req.MarkVerticesUsing = 0;
    in.req.LineLabelMode = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = ExportEpsOrSvg(st, in);
    return ok ? bench::SecondsSince(t0) : -1.0;
  };
  const double vexal = seconds(1), clip = seconds(2);
  if (vexal < 0 || clip < 0) {
    std::fprintf(stderr, "export failed\n");
    return 1;
  }

  const double peer = bench::PythonPeerSeconds(
      dir, "eps_bench_peer", bench::NetworkxDrawScript("eps_bench_graph.txt", "eps_bench_peer.svg"));
  if (peer <= 0) {
    std::fprintf(stderr, "peer failed (python3-networkx and python3-matplotlib needed)\n");
    return 1;
  }
  bench::Ratio("export_eps", vexal, "networkx_matplotlib", peer, 3);
  bench::Ratio("export_eps_clip", clip, "networkx_matplotlib", peer, 3);
  for (const char* f : {"eps_bench_graph.txt", "eps_bench_vexal.eps",
                        "eps_bench_peer.svg", "shapes.cfg"})
    std::filesystem::remove(dir / f);
  return 0;
}
