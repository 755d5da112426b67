// Operations > Petri > Complete (PETRIH).
#include "clustering/petri.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/hierarchy.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }
std::size_t U(std::int64_t x) { return static_cast<std::size_t>(x); }

// Place 0 of a marking is unused, so {0, 2, 0, 1} gives "2 0 1". The text is the node's name and
// also the key by which markings on the path are compared; the blanks keep "1 11" and "11 1"
// apart.
std::string MarkingText(const std::vector<std::int64_t>& marking) {
  std::string text;
  for (std::size_t p = 1; p < marking.size(); ++p) {
    if (p > 1) text += ' ';
    text += Num(marking[p]);
  }
  return text;
}

// A transition's needs (lines from a place into it) and effect on each place.
struct Transition {
  // Pairs of a place and a number, at most one pair a place in each list. A place with one arc
  // into the transition and one back has a need of 1 and an effect of 0, so it must hold a token
  // though it loses none.
  std::vector<std::pair<std::int32_t, std::int64_t>> needs, effect;
};

}  // namespace

bool ExecutePetriNetComplete(State& st, int maximumDepth, std::int64_t budget) {
  const net1* net = st.CurrentNetwork;
  const clu1* c = st.CurrentPartition;
  if (net == nullptr || c == nullptr || c->dimen > net->dimen) {
    ShowWarning(st, "Network and appropriate partition (marking of places) needed!");
    return false;
  }
  const int n = net->dimen, m = c->dimen;
  // Every line joins a place and a transition; checked from the newest line.
  std::string mismatch;
  auto check = [&](linesp x) {
    const lines& r = net->L(x);
    if (mismatch.empty() && (r.i() <= m) == (r.j() <= m))
      mismatch = "Network and partition do not match! Error at arc " + Num(r.i()) + "." + Num(r.j());
  };
  if (net->l != NilLine) check(net->l);
  ForEachLine(*net, [&](linesp x) {
    if (x != net->l) check(x);
  });
  if (!mismatch.empty()) {
    st.platform.ShowMessage(mismatch);
    return false;
  }
  std::vector<Transition> transitions(U(n - m));
  for (int t = m + 1; t <= n; ++t) {
    // Several lines between the same place and transition add up: two arcs into the transition
    // need two tokens and take two.
    std::unordered_map<std::int32_t, std::int64_t> need, effect;
    ForEachLineAtVertex(*net, t, ModeAll, [&](linesp x) {
      const lines& r = net->L(x);
      const std::int32_t place = OtherEnd(r, t);
      int tail, head;
      LineTailHead(r, tail, head);
      // An edge counts as a line from the place into the transition: it is needed and takes a
      // token.
      const bool into = r.edge() || head == t;
      if (into) ++need[place];
      effect[place] += into ? -1 : 1;
    });
    Transition& tr = transitions[U(t - m - 1)];
    tr.needs.assign(need.begin(), need.end());
    tr.effect.assign(effect.begin(), effect.end());
  }

  BeginCommand(st, "Executing Petri Net");
  hier* h = NewHierarchy(st);
  std::vector<std::int64_t> start(U(m) + 1, 0);
  for (int p = 1; p <= m; ++p) start[U(p)] = c->p[U(p)];
  h->k->ime = MarkingText(start);
  h->k->imepov = "Start";
  // Depth first without recursion: per node on the path its marking and the
  // next transition to try; the markings on the path stop endless branches.
  struct Frame {
    vozel* node;
    std::vector<std::int64_t> marking;
    int depth, next;
  };
  std::vector<Frame> path{{h->k, start, 1, m + 1}};
  // Counts and not just marks: under a depth limit a marking may stand on the path several times,
  // and leaving one of its nodes must not forget the others.
  std::unordered_map<std::string, int> onPath{{h->k->ime, 1}};
  std::int64_t nodes = 1, leaves = 0;
  bool overflow = false;
  while (!path.empty() && !overflow) {
    // This points into path, so it must not be used after a push or pop there.
    Frame& f = path.back();
    if (f.next > n) {
      // Finished: a node without children is a leaf of its parent's count.
      vozel* done = f.node;
      // The key is erased at zero because the test for going deeper asks only whether it is
      // present.
      if (--onPath[done->ime] == 0) onPath.erase(done->ime);
      path.pop_back();
      if (!path.empty() && !ChildLinkOk(done, done->naprej)) {
        ++leaves;
        IncrementCountsUpward(path.back().node);
      }
      continue;
    }
    // Moved on before the transition is tried, so a transition that cannot fire is not met again
    // when the loop returns to this node.
    const int t = f.next++;
    const Transition& tr = transitions[U(t - m - 1)];
    bool enabled = true;
    for (const auto& [place, count] : tr.needs)
      if (f.marking[U(place)] < count) enabled = false;
    if (!enabled) continue;
    // Fired on a copy: the node's own marking is still needed for its remaining transitions.
    std::vector<std::int64_t> marking = f.marking;
    for (const auto& [place, delta] : tr.effect) marking[U(place)] += delta;
    // Counted before the child is made, the root being node 1, so the tree never holds more than
    // budget nodes.
    if (++nodes > budget) {
      overflow = true;
      break;
    }
    const std::string text = MarkingText(marking);
    vozel* child = AddHierarchyChild(f.node, text, net->HasVertexData() ? net->vd[U(t)].id : "v" + Num(t), 1,
                                     Plain, f.depth, static_cast<std::int32_t>(nodes));
    // The limit counts firings: with 3, the children of a node at depth 3 are made but not
    // expanded. Without a limit only a repeated marking ends a branch early, so a net whose
    // markings keep growing runs until the budget stops it.
    const bool deeper = maximumDepth == 0 ? onPath.count(text) == 0 : f.depth < maximumDepth;
    const int depth = f.depth;
    if (deeper) {
      ++onPath[text];
      path.push_back({child, std::move(marking), depth + 1, m + 1});
    } else {
      // A child that is not expanded never gets a frame, so its leaf is counted here and not where
      // frames are finished.
      ++leaves;
      IncrementCountsUpward(f.node);
    }
  }
  if (overflow) {
    hier* made = h;
    DisposeHierarchy(st, made, false, true);
    ShowWarning(st, "The tree of firing sequences has more than " + Num(budget) +
                        " nodes; give a maximum depth.");
    EndCommandNoTime(st);
    return false;
  }
  h->dimen = static_cast<std::int32_t>(leaves);
  h->vsebina = Num(h->oznaka_tabele) + ". Petri Execution of N" + Num(net->oznaka_tabele) + " according to C" +
               Num(c->oznaka_tabele) + " [" + Num(maximumDepth) + "] (" + Num(leaves) + ")";
  LogLine(st, "H " + Num(h->oznaka_tabele) + " PETRIH " + Num(net->oznaka_tabele) + " " + Num(c->oznaka_tabele) +
                  " [" + Num(maximumDepth) + "] (" + Num(leaves) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
