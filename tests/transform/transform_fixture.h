// Small networks built line by line, and their lines as short texts, for the
// tests of the network transformations.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"

namespace vexal {

class TransformTest : public test::FolderTest {
 protected:
  // A new current network of n vertices (dimen2 for 2-mode), titled
  // "<number>. test (<n>)".
  net1& Net(int n, int dimen2 = 0) {
    net1* net = st.NewEmptyNetwork(n, dimen2);
    net->vsebina = std::to_string(net->oznaka_tabele) + ". test (" + std::to_string(n) + ")";
    return *net;
  }
  // A new current partition with these classes of vertices 1, 2, ...
  clu1* Partition(std::vector<std::int32_t> classes) {
    clu1* c = NewPartition(st, static_cast<int>(classes.size()), true);
    c->p.assign(1, 0);
    c->p.insert(c->p.end(), classes.begin(), classes.end());
    return c;
  }
  static linesp Arc(net1& g, int a, int b, double v = 1, int r = 1, std::string_view label = {}) {
    return AddLine(g, a, b, 1, r, v, false, label, 0);
  }
  static linesp Edge(net1& g, int a, int b, double v = 1, int r = 1, std::string_view label = {}) {
    return AddLine(g, a, b, 1, r, v, true, label, 0);
  }

  // Every line in the order of the ring of all lines: "1->2 5" for an arc
  // (tail, head, value with up to 4 decimals), "1-2 5" for an edge, with
  // " r<n>" for a relation other than 1 and " [<label>]" for a description.
  static std::vector<std::string> Lines(const net1& g) {
    std::vector<std::string> out;
    ForEachLine(g, [&](linesp x) { out.push_back(LineText(g, x)); });
    return out;
  }
  static std::string LineText(const net1& g, linesp x) {
    const lines& l = g.L(x);
    int tail, head;
    LineTailHead(l, tail, head);
    std::string s = std::to_string(tail) + (l.edge() ? "-" : "->") + std::to_string(head) + " " +
                    Value(l.val);
    if (l.nnum != 1) s += " r" + std::to_string(l.nnum);
    if (!g.LineLabel(x).empty()) s += " [" + g.LineLabel(x) + "]";
    return s;
  }
  // The lines of vertex v in the order of a walk from the first position
  // of its ring (other ends only).
  static std::vector<int> RingFromFirst(const net1& g, int v) {
    std::vector<int> out;
    const linesp newest = g.vl[v];
    if (newest == NilLine) return out;
    linesp x = Successor(g, newest, v);
    for (;;) {
      out.push_back(OtherEnd(g.L(x), v));
      if (x == newest) break;
      x = Successor(g, x, v);
    }
    return out;
  }
  static std::string Value(double v) {
    std::string s = RealToStr(0, 4, v);
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s;
  }

  // The session-log lines after the header.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    const std::string text = Log();
    std::size_t pos = 0;
    bool header = true;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pos = end + 1;
      if (header) {
        if (line.empty()) header = false;
        continue;
      }
      out.push_back(line);
    }
    return out;
  }
  // The last session-log line that is not a "Msg" line.
  std::string LastCommand() const {
    const auto lines = LogLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->rfind("Msg ", 0) != 0) return *it;
    return {};
  }
  std::vector<std::string> Messages() const { return p.MessageTexts(); }
};

}  // namespace vexal
