// Reductions against igraph (same network, same run): the recursive degree
// reduction by all and by input degrees with k = 5 against the coreness plus
// the subgraph induced by the vertices of coreness at least 5, and the
// identification of 1,000 classes against contracting the vertices, on
// 1,000,000 vertices / 10,000,000 arcs; the p-graph layers of a generated
// genealogy of 3,000 couples against the search they replace, and the same
// on 30,000 persons. Prints one RATIO line per case.
#include <igraph.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "../tests/transform/pgraph_transcription.h"
#include "bench_common.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/partitions.h"
#include "platform/scripted.h"
#include "transform/genealogy.h"
#include "transform/reductions.h"

using namespace vexal;

namespace {

void Clear(State& st) {
  st.Networks.clear();
  st.Partitions.clear();
  st.CurrentNetwork = nullptr;
  st.CurrentPartition = nullptr;
}

// A genealogy as a p-graph: generations of couples, each couple (but the
// oldest) with arcs to the couples of its two parents one generation up,
// and single children hanging from couples.
net1* Genealogy(State& st, int couples, int singles, unsigned long long seed) {
  std::mt19937_64 rng(seed);
  const int generations = 8, perGeneration = couples / generations;
  net1* net = st.NewNetwork(couples + singles, 0);
  for (int c = perGeneration + 1; c <= couples; ++c) {
    const int generation = (c - 1) / perGeneration;
    std::uniform_int_distribution<int> parent((generation - 1) * perGeneration + 1, generation * perGeneration);
    const int a = parent(rng), b = parent(rng);
    AddLine(*net, c, a, 1, 1, 1, false, {}, 0);
    if (b != a) AddLine(*net, c, b, 1, 1, 1, false, {}, 0);
  }
  std::uniform_int_distribution<int> couple(1, couples);
  for (int s = couples + 1; s <= couples + singles; ++s) AddLine(*net, s, couple(rng), 1, 1, 1, false, {}, 0);
  return net;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;
  ScriptedPlatform platform;
  State st(platform);
  st.WorkingDirectory = ".";
  CreateSessionLogFile(st, ".");

  {
    const bench::RandomArcs arcs(n, m);
    igraph_vector_int_t ends;
    igraph_vector_int_init(&ends, 2 * m);
    for (long e = 0; e < m; ++e) {
      VECTOR(ends)[2 * e] = arcs.from[e] - 1;
      VECTOR(ends)[2 * e + 1] = arcs.to[e] - 1;
    }
    igraph_t g;
    igraph_create(&g, &ends, n, IGRAPH_DIRECTED);
    igraph_vector_int_destroy(&ends);
    auto build = [&] {
      net1* net = st.NewNetwork(n, 0);
      for (long e = 0; e < m; ++e) AddLine(*net, arcs.from[e], arcs.to[e], 1, 1, arcs.val[e], false, {}, 0);
      return net;
    };
    net1* net = build();
    struct Case {
      const char* name;
      int mode;
      igraph_neimode_t peer;
    };
    for (const Case& c : {Case{"degree_reduction_all", ModeAll, IGRAPH_ALL},
                          Case{"degree_reduction_input", ModeInput, IGRAPH_IN}}) {
      const double ours = bench::Best(3, [&] {
        st.CurrentNetwork = net;
        st.LineDirectionMode = c.mode;
        ReduceByDegree(st, 5, true, true, false);
        st.Networks.pop_back();
        st.Partitions.clear();
        st.CurrentPartition = nullptr;
      });
      const double theirs = bench::Best(3, [&] {
        igraph_vector_int_t cores, keep;
        igraph_vector_int_init(&cores, 0);
        igraph_vector_int_init(&keep, 0);
        igraph_coreness(&g, &cores, c.peer);
        for (igraph_integer_t v = 0; v < n; ++v)
          if (VECTOR(cores)[v] >= 5) igraph_vector_int_push_back(&keep, v);
        igraph_t sub;
        igraph_induced_subgraph(&g, &sub, igraph_vss_vector(&keep), IGRAPH_SUBGRAPH_AUTO);
        igraph_destroy(&sub);
        igraph_vector_int_destroy(&cores);
        igraph_vector_int_destroy(&keep);
      });
      bench::Ratio(c.name, ours, "igraph_coreness+induced_subgraph", theirs);
    }
    {
      std::mt19937_64 rng(20261213);
      std::uniform_int_distribution<int> cls(1, 1000);
      clu1* c = NewPartition(st, n, true);
      igraph_vector_int_t mapping;
      igraph_vector_int_init(&mapping, n);
      for (int v = 1; v <= n; ++v) {
        c->p[v] = cls(rng);
        VECTOR(mapping)[v - 1] = c->p[v] - 1;
      }
      const double ours = bench::Best(3, [&] {
        st.CurrentNetwork = net;
        st.CurrentPartition = c;
        IdentifyVertices(st);
        st.Networks.pop_back();
      });
      const double theirs = bench::Best(3, [&] {
        igraph_t copy;
        igraph_copy(&copy, &g);
        igraph_contract_vertices(&copy, &mapping, nullptr);
        igraph_destroy(&copy);
      });
      bench::Ratio("identify", ours, "igraph_contract_vertices", theirs);
      igraph_vector_int_destroy(&mapping);
    }
    igraph_destroy(&g);
    Clear(st);
  }

  {
    Genealogy(st, 3000, 3000, 20261214);
    std::vector<std::int32_t> expected;
    const double theirs = bench::Best(1, [&] { expected = test::TranscribedPgraph(st); });
    const double ours = bench::Best(3, [&] {
      PgraphGenealogyLayers(st);
      st.Partitions.clear();
    });
    PgraphGenealogyLayers(st);
    const std::vector<std::int32_t> got(st.CurrentPartition->p.begin() + 1, st.CurrentPartition->p.end());
    if (got != expected) std::printf("MISMATCH genealogy_pgraph\n");
    bench::Ratio("genealogy_pgraph", ours, "transcribed_search", theirs, 4);
    Clear(st);
  }
  {
    Genealogy(st, 15000, 15000, 20261215);
    const auto t0 = std::chrono::steady_clock::now();
    PgraphGenealogyLayers(st);
    std::printf("TIME genealogy_pgraph_30000 vexal_s=%.3f\n", bench::SecondsSince(t0));
    Clear(st);
  }
  return 0;
}
