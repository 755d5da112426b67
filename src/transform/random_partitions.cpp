// Networks made from partitions: random networks whose degrees are class
// numbers, and the 2-mode network of vertices and their classes.
#include <algorithm>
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

// False, after a plain message, when a class number is negative.
bool NoNegativeClass(State& st, const clu1& c) {
  // Stubs casts a class to an unsigned repeat count, where a negative number would become a huge
  // one, so the generators below run this check before anything else reads the classes. Slot 0 of
  // p is no vertex and is not looked at.
  for (std::int32_t v = 1; v <= c.dimen; ++v)
    if (c.p[static_cast<std::size_t>(v)] < 0) {
      st.platform.ShowMessage("Partition with negative numbers cannot represent degrees of vertices!");
      return false;
    }
  return true;
}

// The sum is 64-bit because n classes of up to 2147483647 each can pass the 32-bit range.
std::int64_t ClassSum(const clu1& c) {
  std::int64_t sum = 0;
  for (std::int32_t v = 1; v <= c.dimen; ++v) sum += c.p[static_cast<std::size_t>(v)];
  return sum;
}

// Every vertex repeated as often as its class, in vertex order.
std::vector<std::int32_t> Stubs(const clu1& c) {
  // Classes 2, 0, 1 give the stubs 1, 1, 3: a vertex of class 0 gets none. Summing first lets the
  // array be allocated once.
  std::vector<std::int32_t> stubs;
  stubs.reserve(static_cast<std::size_t>(ClassSum(c)));
  for (std::int32_t v = 1; v <= c.dimen; ++v)
    stubs.insert(stubs.end(), static_cast<std::size_t>(c.p[static_cast<std::size_t>(v)]), v);
  return stubs;
}

// A uniform random order (Fisher-Yates): every pairing of the stubs is
// equally likely. The partner of each place is drawn a few places ahead (the
// draws depend on nothing but the place) and asked for from memory, so that
// the cache misses of a long array overlap.
void Shuffle(Random& r, std::vector<std::int32_t>& a) {
  constexpr std::size_t kAhead = 16;
  // A ring of the partners drawn but not yet used, place i in slot i % 16. Drawing runs at most 16
  // places ahead of swapping, so no two waiting places share a slot.
  std::size_t partner[kAhead];
  std::size_t next = a.size();  // the place whose partner is drawn next
  auto draw = [&] {
    // For place `next` the draw gives an index 0..next-1, its own included; leaving that one out
    // would make some orders impossible. The index stays right although earlier swaps move values,
    // since it names a place and not a stub.
    const std::size_t j = static_cast<std::size_t>(RandomBelow64(r, next));
    __builtin_prefetch(&a[j], 1);
    partner[next % kAhead] = j;
    --next;
  };
  while (next > 1 && a.size() - next < kAhead) draw();
  // The swap must come before the draw. With 40 stubs the first 16 draws serve places 40 to 25;
  // then place 40 is swapped and the draw for place 24 takes over its slot, 8. Place 1 needs no
  // partner, and an empty array draws nothing.
  for (std::size_t i = a.size(); i > 1; --i) {
    std::swap(a[i - 1], a[partner[i % kAhead]]);
    if (next > 1) draw();
  }
}

std::string Size(std::int32_t n) { return " (" + NumText(n) + ")"; }

}  // namespace

// Gives each vertex in turn its own number of arcs, the other ends drawn from the remaining
// vertices. It needs a current partition. Every refusal comes before BeginCommand, so a refused
// run neither re-seeds nor makes a network.
bool RandomGivenDegreeNetwork(State& st, bool output, bool simple) {
  const clu1& c = *st.CurrentPartition;
  const std::int32_t n = c.dimen;
  if (!NoNegativeClass(st, c)) return false;
  // DrawDistinctHeads must find k different vertices other than i, and only n - 1 exist: on 4
  // vertices a class of 3 passes and a class of 4 is refused.
  if (simple)
    for (std::int32_t v = 1; v <= n; ++v)
      if (c.p[static_cast<std::size_t>(v)] > n - 1) {
        st.platform.ShowMessage("Number in partition too large!");
        return false;
      }
  // Without a second vertex every draw would be a loop, redrawn for ever.
  if (n == 1 && c.p[1] > 0) {
    st.platform.ShowMessage("A network on 1 vertex has no arcs other than loops!");
    return false;
  }
  if (!RandomNetworkFits(st, n, 1, static_cast<std::uint64_t>(ClassSum(c)))) return false;

  BeginCommand(st, "Generating random network...");
  st.Randomize();
  net1* net = st.NewNetwork(n, 0);
  ClearVertexPointers(*net);
  CreateDefaultVertices(*net, "");
  Random& r = st.random;
  {
    LineAdder add(*net);
    auto arc = [&](std::int32_t i, std::int32_t t) {
      // i is the vertex whose degree is given and t the drawn one; swapping the two ends is all
      // that separates output from input degrees.
      if (output) add.Add(i, t, 1, 1, 1.0, false, 0);
      else add.Add(t, i, 1, 1, 1.0, false, 0);
    };
    std::vector<std::uint8_t> mark;
    std::vector<std::int32_t> heads;
    if (simple) mark.assign(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t k = c.p[static_cast<std::size_t>(i)];
      if (simple) {
        DrawDistinctHeads(r, n, i, k, mark, heads);
        for (std::int32_t t : heads) arc(i, t);
        if (i % 500000 == 0) ReportLine(st, RealToStr(10, 2, 100.0 * i / n) + "% vertices finished.");
      } else {
        for (std::int32_t a = 0; a < k; ++a) {
          // Redrawing until t differs from i leaves the other n - 1 vertices equally likely.
          // Earlier draws are not remembered, so the same arc can come more than once.
          std::int32_t t;
          do t = r.Below(n) + 1;
          while (t == i);
          arc(i, t);
        }
      }
    }
  }
  EndCommand(st);
  const std::string num = NumText(net->oznaka_tabele), part = NumText(c.oznaka_tabele);
  net->vsebina = num + ". " + (simple ? "Simple " : "") + "Random network - " + (output ? "Output " : "Input ") +
                 "degrees defined by C" + part + Size(n);
  LogLine(st, "N " + num + " RNDNP " + part + " " + (output ? "1" : "0") + " " + (simple ? "TRUE" : "FALSE") +
                  Size(n));
  return true;
}

bool RandomGivenDegreeUndirectedNetwork(State& st) {
  const clu1& c = *st.CurrentPartition;
  const std::int32_t n = c.dimen;
  if (!NoNegativeClass(st, c)) return false;
  const std::int64_t sum = ClassSum(c);
  // An edge uses two stubs, so an odd sum would leave one over: classes 3, 2, 1 sum to 6 and make
  // 3 edges, while 3, 2, 2 are refused.
  if (sum % 2 != 0) {
    st.platform.ShowMessage("Partition cannot represent degrees of vertices!");
    return false;
  }
  if (!RandomNetworkFits(st, n, 1, static_cast<std::uint64_t>(sum / 2)) ||
      !EnoughMemoryForValues(st, sum, sizeof(std::int32_t), "The degrees"))
    return false;
  BeginCommand(st, "Undirected random network with given degree distribution");
  // The vertex records are made while the stubs are shuffled.
  net1* net = st.NewNetwork(n, 0);
  TaskAside vertices([net] { SetRandomNetworkVertices(*net); });
  std::vector<std::int32_t> stubs = Stubs(c);
  Shuffle(st.random, stubs);
  // The vertex records must be finished before the adder links lines into the rings. Until here
  // the other thread works on the network alone, and this one on the stubs and the generator.
  vertices.Wait();
  {
    LineAdder add(*net);
    // Neighbours in the shuffled array are paired. Testing k + 1 < size keeps the loop right for
    // an empty array, where size - 1 would wrap round to a huge number.
    for (std::size_t k = 0; k + 1 < stubs.size(); k += 2) add.Add(stubs[k], stubs[k + 1], 1, 1, 1.0, true, 0);
  }
  EndCommand(st);
  const std::string num = NumText(net->oznaka_tabele), part = NumText(c.oznaka_tabele);
  net->vsebina = num + ". Undirected random network with degrees defined by C" + part + Size(n);
  LogLine(st, "N " + num + " RNDNPUN " + part + Size(n));
  return true;
}

bool RandomGivenInOutDegreeNetwork(State& st, const clu1& in, const clu1& out) {
  if (in.dimen != out.dimen) {
    ShowWarning(st, "Select two partitions of same dimensions first!");
    return false;
  }
  const std::int32_t n = in.dimen;
  if (!NoNegativeClass(st, in) || !NoNegativeClass(st, out)) return false;
  const std::int64_t sum = ClassSum(in);
  // An arc takes one output stub and one input stub, so the sums must agree; the pairing loop
  // relies on it when it indexes tails by the size of heads.
  if (sum != ClassSum(out)) {
    st.platform.ShowMessage("Partitions cannot represent input and output degrees of vertices!");
    return false;
  }
  if (!RandomNetworkFits(st, n, 1, static_cast<std::uint64_t>(sum)) ||
      !EnoughMemoryForValues(st, 2 * sum, sizeof(std::int32_t), "The degrees"))
    return false;
  BeginCommand(st, "Directed random network with given input and output degree distributions");
  net1* net = st.NewNetwork(n, 0);
  TaskAside vertices([net] { SetRandomNetworkVertices(*net); });
  std::vector<std::int32_t> heads = Stubs(in), tails = Stubs(out);
  Shuffle(st.random, heads);
  Shuffle(st.random, tails);
  vertices.Wait();
  {
    LineAdder add(*net);
    for (std::size_t k = 0; k < heads.size(); ++k) add.Add(tails[k], heads[k], 1, 1, 1.0, false, 0);
  }
  EndCommand(st);
  const std::string num = NumText(net->oznaka_tabele);
  const std::string p = NumText(in.oznaka_tabele), q = NumText(out.oznaka_tabele);
  net->vsebina = num + ". Directed random network with input degrees defined by C" + p +
                 " and output degrees by C" + q + Size(n);
  LogLine(st, "N " + num + " RNDNPINOUT " + p + " " + q + Size(n));
  return true;
}

bool RandomGivenInOutDegreeNetworkCommand(State& st, const std::string& secondTitle) {
  const clu1* in = st.CurrentPartition;
  const clu1* out = st.FindPartitionByTitle(secondTitle);
  if (in == nullptr || out == nullptr || in->dimen != out->dimen) {
    ShowWarning(st, "Select two partitions of same dimensions first!");
    return false;
  }
  return RandomGivenInOutDegreeNetwork(st, *in, *out);
}

bool PartitionToTwoModeNetwork(State& st, bool existingOnly, const net1* labels) {
  const clu1& c = *st.CurrentPartition;
  const std::int32_t n = c.dimen;
  std::int32_t most = 0;
  for (std::int32_t v = 1; v <= n; ++v) {
    const std::int32_t w = c.p[static_cast<std::size_t>(v)];
    if (w < 0) {
      st.platform.ShowMessage("Partition with negative numbers cannot make a 2-mode network!");
      return false;
    }
    most = std::max(most, w);
  }
  // "All" makes a vertex of every value up to the largest: refuse a count
  // that cannot fit before anything is allocated.
  const std::int64_t values = static_cast<std::int64_t>(most) + 1;
  if (!EnoughMemoryForValues(st, values, sizeof(std::int32_t), "The classes")) return false;
  std::vector<std::int32_t> number(static_cast<std::size_t>(values), 0);
  for (std::int32_t v = 1; v <= n; ++v) number[static_cast<std::size_t>(c.p[static_cast<std::size_t>(v)])] = 1;
  std::int32_t classes = 0;
  // Until here `number` holds 1 for a class that occurs; now it gets running numbers from 1.
  // Classes 5, 2, 5 give class 2 the number 1 and class 5 the number 2; with all values kept, 0 to
  // 5 get 1 to 6. A 0 that remains marks a value without a vertex.
  for (std::int64_t w = 0; w < values; ++w)
    if (!existingOnly || number[static_cast<std::size_t>(w)]) number[static_cast<std::size_t>(w)] = ++classes;
  const std::int64_t total = static_cast<std::int64_t>(n) + classes;
  if (total > 2147483646) {
    st.platform.ShowMessage("The 2-mode network would have too many vertices!");
    return false;
  }
  if (!RandomNetworkFits(st, total, 1, static_cast<std::uint64_t>(n))) return false;

  const bool lend = labels != nullptr && labels->dimen == n && labels->HasVertexData();
  BeginCommand(st, "2-Mode Network: First set = Vertices, Second set = Clusters");
  const std::int32_t all = static_cast<std::int32_t>(total);
  net1* net = NewRandomNetwork(st, all, n);
  if (net->HasVertexData()) {
    if (lend) {
      VertexCopier copier(*labels, *net);
      for (std::int32_t v = 1; v <= n; ++v) copier.Copy(v, v);
    }
    for (std::int64_t w = 0; w < values; ++w) {
      const std::int32_t k = number[static_cast<std::size_t>(w)];
      if (k == 0) continue;
      // Class vertices follow the n vertices of the first mode: with classes 5, 2, 5 and only
      // existing ones kept, vertex 4 is c2 and vertex 5 is c5. The name carries the class number,
      // not the running number k.
      datav& d = net->vd[n + k];
      d.id = "c" + NumText(w);
      d.opis = net->vd[1].opis;
    }
  }
  {
    LineAdder add(*net);
    for (std::int32_t v = 1; v <= n; ++v)
      add.Add(v, n + number[static_cast<std::size_t>(c.p[static_cast<std::size_t>(v)])], 1, 1, 1.0, false, 0);
  }
  const std::string num = NumText(net->oznaka_tabele), part = NumText(c.oznaka_tabele);
  net->vsebina = num + ". 2-Mode network [" + (existingOnly ? "Existed Clusters only" : "All Clusters") +
                 "] obtained from C" + part + Size(all);
  const std::string flag = existingOnly ? " 1" : " 0";
  if (lend)
    LogLine(st, "N " + num + " PART2MODENET " + part + " " + NumText(labels->oznaka_tabele) + flag + Size(all));
  else
    LogLine(st, "N " + num + " PART2MODE " + part + flag + Size(all));
  EndCommand(st);
  return true;
}

}  // namespace vexal
