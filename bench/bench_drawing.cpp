// Drawing benchmarks: Kamada-Kawai and Fruchterman-Reingold layouts against
// igraph (with the stress of both results, so that speed is not bought with
// a worse picture), and the painting of 100,000 lines into an offscreen
// image against NetworkX drawing with matplotlib's Agg backend.
#include <igraph.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "platform/scripted.h"

#ifdef VEXAL_BENCH_QT
#include <QGuiApplication>
#include <QImage>

#include "app/drawwindow.h"
#endif

using namespace vexal;

namespace {

// A connected random network: a random tree, then random further edges.
std::vector<std::pair<int, int>> ConnectedEdges(int n, int m, std::mt19937_64& rng) {
  // Each vertex v from 2 up is tied to a random earlier one, so the first n - 1 edges form a tree
  // that reaches every vertex.
  std::vector<std::pair<int, int>> e;
  for (int v = 2; v <= n; ++v) e.push_back({std::uniform_int_distribution<int>(1, v - 1)(rng), v});
  std::uniform_int_distribution<int> any(1, n);
  // Loops are rejected, but a pair may come up again, so parallel edges occur. For n = 1000 and m
  // = 3000, 999 tree edges are followed by 2001 random ones; an m below n - 1 still gives the
  // whole tree. With n = 1 only loops can be drawn, so n must be at least 2 when m is positive.
  while (static_cast<int>(e.size()) < m) {
    const int a = any(rng), b = any(rng);
    if (a != b) e.push_back({a, b});
  }
  return e;
}

// One random network held twice, as a network in st and as the igraph graph g, with one set of
// start positions for both. The order of the members matters: st is built on platform, and session
// on st and o. Start puts the positions into the network before a layout or painting, SeedMatrix
// gives the same ones to igraph, and the two stress methods measure what came out.
struct Case {
  ScriptedPlatform platform;
  State st{platform};
  DrawWindowSettings o;
  DrawingSession session{st, o};
  net1* net = nullptr;
  igraph_t g;
  // Start positions, indexed from 1 like the vertices; element 0 is unused.
  std::vector<double> x0, y0;

  Case(int n, const std::vector<std::pair<int, int>>& edges, std::mt19937_64& rng) {
    st.options.MaxDrawVertices = std::max(n, st.options.MaxDrawVertices);
    st.DrawWindowOff = true;
    session.ds.InterruptOn = false;
    net = st.NewEmptyNetwork(n, 0);
    igraph_vector_int_t ev;
    igraph_vector_int_init(&ev, 2 * static_cast<igraph_integer_t>(edges.size()));
    // igraph counts vertices from 0 and takes the ends as one flat list, so edge k fills places 2k
    // and 2k + 1. The edge (3, 7) at k = 1 is stored as 2 and 6 in places 2 and 3.
    for (std::size_t k = 0; k < edges.size(); ++k) {
      AddLine(*net, edges[k].first, edges[k].second, 1, 1, 1.0, true, {}, 0);
      VECTOR(ev)[2 * k] = edges[k].first - 1;
      VECTOR(ev)[2 * k + 1] = edges[k].second - 1;
    }
    igraph_create(&g, &ev, n, IGRAPH_UNDIRECTED);
    // igraph_create copies the ends into the graph, so the list can go here, while g itself lives
    // until the destructor.
    igraph_vector_int_destroy(&ev);
    std::uniform_real_distribution<double> u(0.05, 0.95);
    x0.resize(n + 1), y0.resize(n + 1);
    for (int v = 1; v <= n; ++v) x0[v] = u(rng), y0[v] = u(rng);
  }
  ~Case() { igraph_destroy(&g); }
  // A layout overwrites the coordinates in the network, so this restores them from x0 and y0,
  // which stay unchanged. The same z for every vertex keeps the start flat.
  void Start() {
    for (int v = 1; v <= net->dimen; ++v) net->vd[v].x = x0[v], net->vd[v].y = y0[v], net->vd[v].z = 0.5;
    o.StartingPositionMode = 'g';  // the same start positions as the peer
  }
  // Initialises res itself, so it must be given an uninitialised matrix, which the caller then
  // destroys. Vertex v goes to row v - 1.
  void SeedMatrix(igraph_matrix_t& res) {
    igraph_matrix_init(&res, net->dimen, 2);
    for (int v = 1; v <= net->dimen; ++v) MATRIX(res, v - 1, 0) = x0[v], MATRIX(res, v - 1, 1) = y0[v];
  }
  // Reads the positions now in the network, so it has to run after the layout and before another
  // Start.
  double VexalStress() {
    std::vector<double> x(net->dimen + 1), y(net->dimen + 1);
    for (int v = 1; v <= net->dimen; ++v) x[v] = net->vd[v].x, y[v] = net->vd[v].y;
    return LayoutStress(*net, x.data(), y.data());
  }
  // Moves igraph's rows back to numbering from 1 and applies the same LayoutStress to the same
  // network, which makes the two figures comparable.
  double PeerStress(const igraph_matrix_t& res) {
    std::vector<double> x(net->dimen + 1), y(net->dimen + 1);
    for (int v = 1; v <= net->dimen; ++v) x[v] = MATRIX(res, v - 1, 0), y[v] = MATRIX(res, v - 1, 1);
    return LayoutStress(*net, x.data(), y.data());
  }
};

void KamadaKawaiCase(std::mt19937_64& rng) {
  const int n = 1000;
  Case c(n, ConnectedEdges(n, 3000, rng), rng);
  c.Start();
  auto t0 = std::chrono::steady_clock::now();
  KamadaKawaiLayout(c.session.Env(), " ");
  // The clock is read before the stress is computed, so that the measuring does not count as
  // layout time.
  const double vs = bench::SecondsSince(t0);
  const double vstress = c.VexalStress();
  igraph_matrix_t res;
  c.SeedMatrix(res);
  t0 = std::chrono::steady_clock::now();
  // The first true makes igraph start from the positions in res. At most 50 * n = 50000 steps are
  // allowed, the epsilon is 0 and the spring constant is n; the null pointers mean no weights and
  // no bounds.
  igraph_layout_kamada_kawai(&c.g, &res, true, 50 * n, 0, n, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
  const double ps = bench::SecondsSince(t0);
  std::printf("STRESS kamada_kawai vexal=%.1f igraph=%.1f\n", vstress, c.PeerStress(res));
  igraph_matrix_destroy(&res);
  bench::Ratio("kamada_kawai", vs, "igraph_layout_kamada_kawai", ps);
}

void FruchtermanReingoldCase(std::mt19937_64& rng) {
  const int n = 10000;
  Case c(n, ConnectedEdges(n, 30000, rng), rng);
  c.Start();
  auto t0 = std::chrono::steady_clock::now();
  FruchtermanReingoldLayout(c.session.Env(), false);
  const double vs = bench::SecondsSince(t0);
  const double vstress = c.VexalStress();
  igraph_matrix_t res;
  c.SeedMatrix(res);
  t0 = std::chrono::steady_clock::now();
  // Starts from res as well, with 500 iterations and a start temperature of sqrt(10000) / 10 = 10,
  // using igraph's grid variant.
  igraph_layout_fruchterman_reingold(&c.g, &res, true, 500, std::sqrt(n) / 10.0,
                                     IGRAPH_LAYOUT_AUTOGRID, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
  const double ps = bench::SecondsSince(t0);
  std::printf("STRESS fruchterman_reingold vexal=%.1f igraph=%.1f\n", vstress, c.PeerStress(res));
  igraph_matrix_destroy(&res);
  bench::Ratio("fruchterman_reingold", vs, "igraph_layout_fruchterman_reingold", ps);
}

#ifdef VEXAL_BENCH_QT
// The best of three paintings of the case into a 1000 x 1000 picture, which
// is kept as `png` to be looked at.
double BestPainting(Case& c, const char* png) {
  const int w = 1000, h = 1000;
  QImage image(w, h, QImage::Format_RGB32);
  // Each run builds the display list anew and paints it, so the time covers both; saving the
  // picture stays outside the clock.
  const double best = bench::Best(3, [&] {
    BuildDisplayList(c.st, c.o, c.session.ds, 0, w, h, 96, c.session.list);
    PaintDisplayList(c.session.list, image);
  });
  image.save(png);
  return best;
}

// NetworkX drawing the graph file `input` with Agg as a `graph` ("Graph", or
// "MultiGraph" to keep every line): `setup` runs before the clock starts,
// `drawArgs` are further arguments of nx.draw. Seconds, or a value of 0 or
// less when the peer did not run.
double PeerPaintingSeconds(const char* name, const char* input, const std::string& graph,
                           const std::string& setup, const std::string& drawArgs) {
  return bench::PythonPeerSeconds(
      std::filesystem::current_path(), name,
      "import time, matplotlib\n"
      "matplotlib.use(\"Agg\")\n"
      "import matplotlib.pyplot as plt, networkx as nx\n"
      "lines = open(\"" + std::string(input) + "\").read().split(\"\\n\")\n"
      "n, m = map(int, lines[0].split())\n"
      "pos = {v: tuple(map(float, lines[v].split())) for v in range(1, n + 1)}\n"
      "G = nx." + graph + "()\n"
      "G.add_nodes_from(range(1, n + 1))\n"
      "G.add_edges_from(tuple(map(int, l.split())) for l in lines[n + 1:n + 1 + m])\n" +
          setup +
          "fig = plt.figure(figsize=(10, 10), dpi=100)\n"
          "t = time.perf_counter()\n"
          "nx.draw(G, pos, node_size=16" + drawArgs + ")\n"
          "fig.canvas.draw()\n"
          "print(time.perf_counter() - t)\n");
}
#endif

void PaintCase(std::mt19937_64& rng) {
#ifndef VEXAL_BENCH_QT
  (void)rng;
  std::printf("NOTE paint skipped: this bench build has no Qt\n");
#else
  const int n = 10000, m = 100000;
  std::vector<std::pair<int, int>> edges;
  std::uniform_int_distribution<int> any(1, n);
  // No tree is needed here, as no stress is measured and the picture may fall into parts.
  while (static_cast<int>(edges.size()) < m) {
    const int a = any(rng), b = any(rng);
    if (a != b) edges.push_back({a, b});
  }
  Case c(n, edges, rng);
  c.Start();
  bench::WriteGraphFile("paint_input.txt", c.x0, c.y0, edges);
  const double best = BestPainting(c, "paint_vexal.png");
  {
    // One more painting outside the ratio, only to show how the time divides between building the
    // list and painting it.
    QImage image(1000, 1000, QImage::Format_RGB32);
    const auto t0 = std::chrono::steady_clock::now();
    BuildDisplayList(c.st, c.o, c.session.ds, 0, 1000, 1000, 96, c.session.list);
    const auto t1 = std::chrono::steady_clock::now();
    PaintDisplayList(c.session.list, image);
    const auto t2 = std::chrono::steady_clock::now();
    std::printf("NOTE paint: display list %.3f s, painter %.3f s\n", bench::Seconds(t0, t1),
                bench::Seconds(t1, t2));
  }
  // "Graph" keeps one edge per pair of vertices, so lines drawn more than once in `edges` are
  // merged on the peer's side.
  const double ps = PeerPaintingSeconds("paint_peer", "paint_input.txt", "Graph", "", "");
  if (ps <= 0) {
    std::printf("NOTE paint peer did not run (python3 with networkx and matplotlib needed)\n");
    return;
  }
  bench::Ratio("paint", best, "networkx_draw_agg", ps);
#endif
}

// The options of Options > Lines that paint every line differently: grey
// levels and widths by the line's value (1, 2 or 3), against the same
// drawing with per-edge colours and widths in NetworkX.
void PaintGreyWidthsCase(std::mt19937_64& rng) {
#ifndef VEXAL_BENCH_QT
  (void)rng;
  std::printf("NOTE paint_grey_widths skipped: this bench build has no Qt\n");
#else
  const int n = 10000, m = 100000;
  Case c(n, ConnectedEdges(n, m, rng), rng);
  c.Start();
  std::vector<std::pair<int, int>> edges;
  std::vector<int> values;
  std::uniform_int_distribution<int> value(1, 3);
  // Ends and values are gathered in one walk, so entry k of the values file belongs to edge k of
  // the graph file. The value is set through a reference, which changes the network that is
  // painted.
  ForEachLine(*c.net, [&](linesp x) {
    lines& l = c.net->L(x);
    l.val = value(rng);
    edges.push_back({l.i(), l.j()});
    values.push_back(static_cast<int>(l.val));
  });
  c.o.Greyscale1 = true;
  c.o.DifferentWidths2 = true;
  bench::WriteGraphFile("paint_gw_input.txt", c.x0, c.y0, edges);
  {
    std::ofstream f("paint_gw_values.txt");
    for (int v : values) f << v << '\n';
  }
  const double best = BestPainting(c, "paint_grey_widths_vexal.png");
  // "MultiGraph" keeps parallel lines, so there are as many edges as widths and greys. The values
  // 1, 2 and 3 become the greys 0.55, 0.30 and 0.05, a higher value being darker and wider.
  const double ps = PeerPaintingSeconds(
      "paint_gw_peer", "paint_gw_input.txt", "MultiGraph",
      "vals = [int(v) for v in open(\"paint_gw_values.txt\").read().split()]\n"
      "grey = [str(0.8 - 0.25 * v) for v in vals]\n",
      ", width=vals, edge_color=grey");
  if (ps <= 0) {
    std::printf("NOTE paint_grey_widths peer did not run (python3 with networkx and matplotlib needed)\n");
    return;
  }
  bench::Ratio("paint_grey_widths", best, "networkx_draw_agg", ps);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef VEXAL_BENCH_QT
  // Must come before the application object, which picks its platform plugin when constructed. The
  // final 0 keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
#else
  (void)argc;
  (void)argv;
#endif
  // One generator with a fixed seed runs through all the cases, so adding or reordering cases
  // changes the networks of those that follow. The paint cases come last and leave it untouched
  // without Qt, so the layout cases get the same input in both builds.
  std::mt19937_64 rng(20261212);
  KamadaKawaiCase(rng);
  FruchtermanReingoldCase(rng);
  PaintCase(rng);
  PaintGreyWidthsCase(rng);
  return 0;
}
