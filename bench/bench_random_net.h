// A random network of n vertices and m lines, made once in Vexal's store and
// once as an igraph graph, so that both sides of a benchmark run on the same
// lines in the same order.
#pragma once

#include <igraph.h>

#include <random>

#include "core/store.h"
#include "core/state.h"

namespace bench {

inline vexal::net1* BuildRandomNetwork(vexal::State& st, int n, long m, bool edges, unsigned seed,
                                       igraph_t& graph) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  vexal::net1* net = st.NewNetwork(n, 0);
  igraph_vector_int_t ends;
  igraph_vector_int_init(&ends, 2 * m);
  for (long e = 0; e < m; ++e) {
    const int a = vertex(rng), b = vertex(rng);
    vexal::AddLine(*net, a, b, 1, 1, 1.0, edges, {}, 0);
    VECTOR(ends)[2 * e] = a - 1;
    VECTOR(ends)[2 * e + 1] = b - 1;
  }
  igraph_create(&graph, &ends, n, edges ? IGRAPH_UNDIRECTED : IGRAPH_DIRECTED);
  igraph_vector_int_destroy(&ends);
  return net;
}

}  // namespace bench
