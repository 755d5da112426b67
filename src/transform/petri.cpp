// Random execution of a Petri net.
#include "transform/petri.h"

#include <string>
#include <utility>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/random.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "transform/frame.h"
#include "transform/random_networks.h"

namespace vexal {

namespace {

// The places a transition takes tokens from and gives tokens to, with their
// multiplicities (parallel arcs count once each; an edge is an input arc).
struct Transition {
  std::vector<std::pair<std::int32_t, std::int32_t>> in, out;  // (place, tokens)
};

// Merging repeats into one entry matters because the enabling test looks at each entry alone: two
// entries (2, 1) would both pass with one token in place 2, and firing would then take two.
void AddTokens(std::vector<std::pair<std::int32_t, std::int32_t>>& list, std::int32_t place) {
  for (auto& e : list)
    if (e.first == place) {
      ++e.second;
      return;
    }
  list.push_back({place, 1});
}

std::string MarkingText(const clu1& m) {
  std::string text;
  for (std::int32_t h = 1; h <= m.dimen; ++h) text += NumText(m.p[static_cast<std::size_t>(h)]) + " ";
  return text;
}

}  // namespace

bool ExecutePetriNetRandom(State& st) {
  const net1& net = *st.CurrentNetwork;
  clu1* start = st.CurrentPartition;
  const std::int32_t places = start->dimen;
  // Equality passes: with no transitions the run ends before any firing, and the new partition
  // equals the start marking.
  if (places > net.dimen) {
    ShowWarning(st, "Network and appropriate partition (marking of places) needed!");
    return false;
  }
  const std::int32_t transitions = net.dimen - places;
  // Slot 0 stays unused, so transition k, which is vertex places + k, sits at t[k].
  std::vector<Transition> t(static_cast<std::size_t>(transitions) + 1);
  bool fits = true;
  ForEachLine(net, [&](linesp x) {
    // The callback cannot end the walk over the lines, so the flag skips the rest and only the
    // first bad line is reported.
    if (!fits) return;
    const lines& l = net.L(x);
    int tail, head;
    LineTailHead(l, tail, head);
    if ((tail <= places) == (head <= places)) {
      ShowWarning(st, "Network and partition do not match! Error at arc " + NumText(std::min(tail, head)) + "." +
                          NumText(std::max(tail, head)));
      fits = false;
      return;
    }
    // Places are numbered below transitions: an edge runs from its place.
    if (l.edge() || tail <= places) AddTokens(t[static_cast<std::size_t>(std::max(tail, head) - places)].in, std::min(tail, head));
    else AddTokens(t[static_cast<std::size_t>(tail - places)].out, head);
  });
  // Leaving here comes before the new partition is made, so a refused network changes no marking.
  if (!fits) return false;

  BeginCommand(st, "Execution of Petri net!");
  st.Randomize();
  ReportLine(st, " Start with          -> " + MarkingText(*start));
  ReportLine(st, "");
  const std::int32_t startNumber = start->oznaka_tabele;
  clu1* m = NewPartition(st, places, true);
  // The run works on a copy of the tokens, so the start marking is kept.
  m->p = start->p;
  std::vector<std::int32_t> order(static_cast<std::size_t>(transitions));
  std::int64_t firings = 0;
  bool interrupted = false;
  // A transition without input places passes at any marking, so a net that has one stops only when
  // the user ends the run.
  auto enabled = [&](const Transition& e) {
    for (const auto& [h, need] : e.in)
      if (m->p[static_cast<std::size_t>(h)] < need) return false;
    return true;
  };
  for (;;) {
    for (std::int32_t k = 0; k < transitions; ++k) order[static_cast<std::size_t>(k)] = k + 1;
    std::int32_t fire = 0;
    // A random order, drawn as far as needed to find the first enabled one.
    for (std::int32_t k = 0; k < transitions && fire == 0; ++k) {
      // Position k swaps with one drawn from k to the end, so no transition is tested twice in a
      // round and each enabled one is equally likely to fire.
      const std::int32_t j = k + st.random.Below(transitions - k);
      std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(j)]);
      if (enabled(t[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])])) fire = order[static_cast<std::size_t>(k)];
    }
    // Zero means that every transition was tried and none was enabled, as transition numbers start
    // at 1.
    if (fire == 0) break;
    const Transition& e = t[static_cast<std::size_t>(fire)];
    // The enabling test has shown that each input place holds enough, so no count drops below 0
    // here.
    for (const auto& [h, n] : e.in) m->p[static_cast<std::size_t>(h)] -= n;
    for (const auto& [h, n] : e.out) m->p[static_cast<std::size_t>(h)] += n;
    ++firings;
    const std::int32_t v = places + fire;
    const std::string label = net.HasVertexData() ? net.vd[static_cast<std::size_t>(v)].id : NumText(v);
    ReportLine(st, Int64ToStrWidth(firings, 7) + " Firing of " + label + " -> " + MarkingText(*m));
    // The question comes after every 200th firing, the only way out of a net that never runs dry.
    if (firings % 200 == 0 && AskYesNo(st, "Exit execution?")) {
      interrupted = true;
      break;
    }
  }
  ReportLine(st, interrupted ? " Interrupted!!!" : " No more firings possible!");
  // An interrupted run also gets here: the marking reached so far is named, logged and kept, and
  // the result is true.
  const std::string num = NumText(m->oznaka_tabele);
  m->vsebina = num + ". Petri Execution of N" + NumText(net.oznaka_tabele) + " according to C" +
               NumText(startNumber) + " (" + NumText(places) + ")";
  LogLine(st, "C " + num + " PETRI " + NumText(net.oznaka_tabele) + " " + NumText(startNumber) + " (" +
                  NumText(places) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
