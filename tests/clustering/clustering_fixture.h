// A state over a scripted platform in a folder of the test's own, with small
// networks built line by line, and a helper that runs R on a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/state.h"
#include "core/intlists.h"
#include "core/objects.h"
#include "core/store.h"
#include "objects/clusters.h"
#include "objects/vectors.h"

namespace vexal {

class ClusteringTest : public test::FolderTest {
 protected:
  // A new current network of n vertices with default labels.
  net1& Net(int n) {
    net1* net = st.NewEmptyNetwork(n, 0);
    net->vsebina = std::to_string(net->oznaka_tabele) + ". test (" + std::to_string(n) + ")";
    return *net;
  }
  static void Arc(net1& g, int a, int b, double v = 1) { AddLine(g, a, b, 1, 1, v, false, {}, 0); }
  static void Edge(net1& g, int a, int b, double v = 1) { AddLine(g, a, b, 1, 1, v, true, {}, 0); }

  // A new current cluster of these members, in this order.
  skupina& Cluster(std::initializer_list<int> members) {
    skupina* c = NewCluster(st);
    for (int v : members) AddToRing(c->k, v);
    c->dimen = static_cast<std::int32_t>(members.size());
    return *c;
  }
  // A new current vector of these values (positions 1..n).
  vec& Vector(std::initializer_list<double> values) {
    vec* v = NewVector(st, static_cast<int>(values.size()));
    std::size_t k = 1;
    for (double x : values) v->p[k++] = x;
    return *v;
  }
  // The value of the line from a to b (either direction for edges); 0 when
  // there is none, as the clustering reads a missing pair.
  static double Value(const net1& g, int a, int b) {
    double found = 0;
    ForEachLine(g, [&](linesp x) {
      const lines& r = g.L(x);
      int t, h;
      LineTailHead(r, t, h);
      if ((t == a && h == b) || (r.edge() && t == b && h == a)) found = r.val;
    });
    return found;
  }
  // A tree as text: node names (with "#<count>" when asked), each node's
  // children in parentheses after it.
  static std::string Shape(const vozel* node, bool counts = false) {
    std::string out = node->ime + (counts ? "#" + std::to_string(node->num) : "");
    if (ChildLinkOk(node, node->naprej)) {
      out += "(";
      for (const vozel* c = node->naprej; c != nullptr; c = SiblingLinkOk(c, c->desno) ? c->desno : nullptr)
        out += Shape(c, counts) + (SiblingLinkOk(c, c->desno) ? " " : "");
      out += ")";
    }
    return out;
  }
  bool ReportHas(const std::string& text) const {
    for (const auto& l : st.report.Lines())
      if (l == text) return true;
    return false;
  }
  // The command lines logged so far.
  std::vector<std::string> Commands() const { return test::LogCommandLines(st.log.FileName()); }
};

// True when Rscript runs; the output of a script otherwise.
inline bool HaveR() { return std::system("Rscript -e 'invisible(0)' >/dev/null 2>&1") == 0; }

inline std::string RunR(const std::string& scriptFile) {
  std::string out;
  FILE* pipe = popen(("Rscript " + scriptFile + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[1 << 16];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  pclose(pipe);
  return out;
}

}  // namespace vexal
