// Helpers of the commands that work on a part of a network.
#include "objects/subnet.h"

#include <algorithm>
#include <unordered_map>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/netops.h"
#include "core/parallel.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/objectio.h"
#include "objects/partitions.h"

namespace vexal {

namespace {

// Builds networks from part of a network's vertices, as new objects or by cutting the current
// network down in place. Selection and copying are separate steps: a class list or the cluster's
// ring is turned into a map from old to new vertex numbers, 0 meaning left out, and the map alone
// then decides which lines and vertex records survive and how they are renumbered. The list and
// the sizes are checked before the map is made, so a refused request changes no network. The
// extraction command at the end adds the matching partition, the titles and the log line.
std::string Num(std::int64_t x) { return std::to_string(x); }

// A first-mode size of 0 marks a 1-mode network, for which the answer is false for every vertex.
bool IsFirstMode(const net1& net, int v) { return net.dimen2 > 0 && v <= net.dimen2; }

// Copies vertex v of the source into vertex w of the target: the same
// record (label, coordinates, description and further coordinates), the
// description cells shared among the copies as they were in the source.
void CopySharedVertex(const net1& source, int v, net1& target, int w,
                      std::unordered_map<std::uint32_t, std::uint32_t>& cells) {
  const datav& s = source.vd[v];
  datav& d = target.vd[w];
  d.id = s.id;
  d.x = s.x;
  d.y = s.y;
  d.z = s.z;
  d.opis = 0;
  if (s.opis != 0) {
    // The table leads from a cell of the source to its copy in the target. If vertices 3 and 8
    // share a cell, the first one handled makes the copy and the other finds it here, so they
    // share in the target too.
    auto it = cells.find(s.opis);
    if (it == cells.end())
      it = cells.emplace(s.opis, target.NewDescriptionCell(source.descCells[s.opis])).first;
    d.opis = it->second;
  }
  d.koord = 0;
  // Index 0 means no further coordinates. The stored index is that of the list just appended, so
  // slot 0 of the target must already be taken, or the first list would read as none.
  if (s.koord != 0) {
    target.koordLists.push_back(source.koordLists[s.koord]);
    d.koord = static_cast<std::uint32_t>(target.koordLists.size() - 1);
  }
}

// A new record with the label, coordinates and further coordinates of
// vertex v, and a description of its own naming v.
void CopyOwnVertex(const net1& source, int v, net1& target, int w) {
  const datav& s = source.vd[v];
  datav& d = target.vd[w];
  d.id = s.id;
  d.x = s.x;
  d.y = s.y;
  d.z = s.z;
  // Vertex 12 gets the text "  12", whatever description it had in the source.
  d.opis = target.NewDescriptionCell("  " + Num(v));
  d.koord = 0;
  if (s.koord != 0) {
    target.koordLists.push_back(source.koordLists[s.koord]);
    d.koord = static_cast<std::uint32_t>(target.koordLists.size() - 1);
  }
}

// Needs a map with an entry for each source vertex, whose non-zero values are distinct and lie in
// 1..newN. Without lines the result holds just the vertices.
net1* CopyMapped(State& st, const net1& source, int newN, int newDimen2,
                 const std::vector<std::int32_t>& map, bool share, bool withLines) {
  net1* target = st.NewNetwork(newN, newDimen2);
  ClearVertexPointers(*target);
  target->mulnet = source.mulnet;
  if (withLines) {
    // The lines between mapped vertices, oldest first, as adding them one
    // by one would make them: each block of the source's slots is counted,
    // then written into slots of its own, several blocks at a time.
    // Whether a vertex is kept is asked of a bit set, which stays in the
    // cache where the map would not.
    const linesp top = source.pool.top();
    // With B slots to a block and top = 2B, this gives three blocks. The last is empty, because
    // its range is cut at top, and it adds nothing to the counts.
    const int blocks = static_cast<int>(top >> LinePool::kShift) + 1;
    // One bit for each of the numbers 0..dimen: with 64 vertices there are two words, and vertex
    // 64 is bit 0 of the second.
    std::vector<std::uint64_t> mapped(static_cast<std::size_t>(source.dimen) / 64 + 1, 0);
    for (int v = 1; v <= source.dimen; ++v)
      if (map[v] != 0) mapped[static_cast<std::size_t>(v) >> 6] |= std::uint64_t{1} << (v & 63);
    auto isMapped = [&](int v) { return (mapped[static_cast<std::size_t>(v) >> 6] >> (v & 63)) & 1; };
    // Liveness is tested first, so the ends of a free slot are not used as vertex numbers.
    auto kept = [&](const lines& r) { return LinePool::Live(r) && isMapped(r.i()) && isMapped(r.j()); };
    auto forBlock = [&](int b, auto&& f) {
      // Block 0 starts at slot 1, so slot 0 is not taken for a line.
      const linesp from = std::max<linesp>(1, static_cast<linesp>(b) << LinePool::kShift);
      const linesp to = std::min<linesp>(top, static_cast<linesp>(b + 1) << LinePool::kShift);
      for (linesp x = from; x < to; ++x)
        if (const lines& r = source.L(x); kept(r)) f(x, r);
    };
    std::vector<std::size_t> counts(static_cast<std::size_t>(blocks), 0);
    // A block adds to its own counter, so the threads need no lock.
    ForSources(ThreadCountFor(0, static_cast<double>(top)), 0, blocks - 1, [&](int, int b) {
      forBlock(b, [&](linesp, const lines&) { ++counts[static_cast<std::size_t>(b)]; });
    });
    // This pass must keep exactly the lines counted above, which is why both go through forBlock:
    // y advances once per kept line within the room the counts reserved.
    WriteLinesInParts(*target, counts, [&](int b, linesp y) {
      forBlock(b, [&](linesp, const lines& r) {
        int tail, head;
        // Tail and head are mapped, not the two stored ends, so that an arc keeps its direction.
        LineTailHead(r, tail, head);
        FillLineRecord(target->L(y++), map[tail], map[head], r.k, r.nnum, r.val, r.edge());
      });
    });
    // A third walk in the same order pairs descriptions with lines: if source slots 3, 7 and 9 are
    // kept, they became slots 1, 2 and 3, and the description of 7 goes to 2.
    if (source.pool.HasDescriptions()) {
      linesp y = 1;
      for (int b = 0; b < blocks; ++b)
        forBlock(b, [&](linesp x, const lines&) { target->pool.set_opis(y++, source.LineOpis(x)); });
    }
  }
  if (target->HasVertexData() && source.HasVertexData()) {
    std::unordered_map<std::uint32_t, std::uint32_t> cells;
    for (int v = source.dimen; v >= 1; --v) {
      if (map[v] == 0) continue;
      if (share) CopySharedVertex(source, v, *target, map[v], cells);
      else CopyOwnVertex(source, v, *target, map[v]);
    }
  }
  return target;
}

}  // namespace

// An edge passes both tests whatever the mode. With the arc 1->2 and an edge between 2 and 3,
// ModeInput gives vertex 1 degree 0, vertex 2 degree 2 and vertex 3 degree 1. Entry 0 stays
// unused.
bool CountDegrees(const net1& net, std::vector<std::int32_t>& degrees, int mode) {
  degrees.assign(static_cast<std::size_t>(net.dimen) + 1, 0);
  bool arcs = false;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    if (!r.edge()) arcs = true;
    if (mode == ModeInput || mode == ModeAll || r.edge()) ++degrees[head];
    if (mode == ModeOutput || mode == ModeAll || r.edge()) ++degrees[tail];
  });
  return arcs;
}

// Follows the counting rules of CountDegrees, so an edge loop of value 2.5 adds 5 to its vertex in
// every mode.
void SumIncidentLineValues(const net1& net, std::vector<double>& sums, int mode) {
  sums.assign(static_cast<std::size_t>(net.dimen) + 1, 0.0);
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    if (mode == ModeInput || mode == ModeAll || r.edge()) sums[head] += r.val;
    if (mode == ModeOutput || mode == ModeAll || r.edge()) sums[tail] += r.val;
  });
}

std::vector<std::int32_t> MapOfSelectedClasses(const net1& net,
                                               const std::vector<std::int32_t>& classes,
                                               std::string_view list, int& kept,
                                               int& keptFirstMode) {
  RangeList ranges;
  ParseRangeList(list, ranges);
  std::vector<std::int32_t> map(static_cast<std::size_t>(net.dimen) + 1, 0);
  kept = keptFirstMode = 0;
  // The class array is 1-based, so its last vertex is size - 1. Vertices beyond it stay unmapped,
  // and an empty array gives -1 and maps nothing.
  const int n = std::min<int>(net.dimen, static_cast<int>(classes.size()) - 1);
  for (int v = 1; v <= n; ++v) {
    if (!InRangeList(classes[v], ranges)) continue;
    // Classes 2, 1, 2 with the list "2" give the map 1, 0, 2 and kept = 2; with two first-mode
    // vertices, keptFirstMode is 1.
    map[v] = ++kept;
    if (IsFirstMode(net, v)) ++keptFirstMode;
  }
  return map;
}

net1* NetworkOfMappedVertices(State& st, const net1& source, int newN,
                              const std::vector<std::int32_t>& map) {
  return CopyMapped(st, source, newN, 0, map, true, false);
}

net1* CopySubnetwork(State& st, const net1& source, int newN, int newDimen2,
                     const std::vector<std::int32_t>& map, bool share) {
  return CopyMapped(st, source, newN, newDimen2, map, share, true);
}

namespace {

// The size is tested before the list, so when both are wrong the user hears about the size.
bool ClassesCoverNetwork(State& st, const net1& net, std::int32_t classesDimension,
                         std::string_view list) {
  if (classesDimension != net.dimen) {
    ShowWarning(st, "Network and Partition of equal size needed!");
    return false;
  }
  if (!SelectionListValid(list)) {
    ShowWarning(st, BadSelectionListMessage(list));
    return false;
  }
  return true;
}

}  // namespace

net1* ExtractSubnetwork(State& st, const net1& source, const std::vector<std::int32_t>& classes,
                        std::int32_t classesDimension, std::string_view list, bool share) {
  if (!ClassesCoverNetwork(st, source, classesDimension, list)) return nullptr;
  int kept = 0, first = 0;
  const auto map = MapOfSelectedClasses(source, classes, list, kept, first);
  // When the kept vertices are all of the first mode there is no second mode left, and the result
  // is 1-mode. With dimen2 = 3, keeping 1 and 3 gives 0, while keeping 1, 3 and 5 gives 2.
  return CopySubnetwork(st, source, kept, first == kept ? 0 : first, map, share);
}

net1* RestrictNetworkByMap(State& st, const std::vector<std::int32_t>& map, int newN,
                           int newDimen2) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr) return nullptr;
  // The new vertex arrays come first: from there on nothing allocates, and
  // the network is never left half restricted.
  std::vector<datav> vd(net->HasVertexData() ? static_cast<std::size_t>(newN) + 1 : 0);
  std::vector<linesp> vl(static_cast<std::size_t>(newN) + 1, NilLine);
  ForEachLine(*net, [&](linesp x) {
    lines& r = net->L(x);
    // A line is marked 1 when both its ends are kept and 0 otherwise, so the removal with limit 1
    // drops the rest.
    r.k = map[r.i()] != 0 && map[r.j()] != 0 ? 1 : 0;
  });
  RemoveLinesMarkedBelow(*net, 1);
  // Renumbering has to follow the removal: a line with a left-out end would get vertex number 0.
  ForEachLine(*net, [&](linesp x) {
    lines& r = net->L(x);
    r.set_i(map[r.i()]);
    r.set_j(map[r.j()]);
  });
  const int n = net->dimen;
  if (net->HasVertexData()) {
    for (int v = 1; v <= n; ++v)
      if (map[v] != 0) vd[map[v]] = std::move(net->vd[v]);
    net->vd = std::move(vd);
  }
  // The list heads are read after the removal, so they are those of the remaining lines.
  for (int v = 1; v <= n; ++v)
    if (map[v] != 0) vl[map[v]] = net->vl[v];
  net->vl = std::move(vl);
  // The sizes change last, since the loops above still run over the old vertex numbers.
  net->dimen = newN;
  net->dimen2 = newDimen2;
  return net;
}

net1* RestrictNetworkToClasses(State& st, const std::vector<std::int32_t>& classes,
                               std::int32_t classesDimension, std::string_view list) {
  net1* net = st.CurrentNetwork;
  if (net == nullptr || !ClassesCoverNetwork(st, *net, classesDimension, list)) return nullptr;
  int kept = 0, first = 0;
  const auto map = MapOfSelectedClasses(*net, classes, list, kept, first);
  return RestrictNetworkByMap(st, map, kept, first == kept ? 0 : first);
}

net1* SubnetworkOfCluster(State& st, bool withLines) {
  const net1* net = st.CurrentNetwork;
  const skupina* c = st.CurrentCluster;
  if (net == nullptr || c == nullptr) return nullptr;
  const int n = net->dimen;
  std::vector<std::int32_t> map(static_cast<std::size_t>(n) + 1, 0);
  // An empty cluster has no ring; the map stays zero and the result is a network without vertices.
  if (const stacktype* tail = c->k) {
    const stacktype* x = tail;
    do {
      // The check comes before the write, as the number indexes the map.
      if (x->id < 1 || x->id > n) {
        ShowWarning(st, "Cluster " + c->vsebina + " holds vertex " + Num(x->id) +
                            ", which is not a vertex of the network (1.." + Num(n) + ")!");
        return nullptr;
      }
      map[x->id] = 1;
      x = x->nasl;
    } while (x != tail);
  }
  int count = 0, first = 0;
  // The marks become numbers in vertex order, whatever the order of the ring: members 7 and 3 give
  // map[3] = 1 and map[7] = 2.
  for (int v = 1; v <= n; ++v) {
    if (map[v] == 0) continue;
    map[v] = ++count;
    if (IsFirstMode(*net, v)) ++first;
  }
  return CopyMapped(st, *net, count, first == count ? 0 : first, map, true, withLines);
}

bool ExtractSubnetworkByPartition(State& st, net1*& network, clu1*& partition,
                                  std::string_view list, bool newNetwork) {
  if (network == nullptr || partition == nullptr) return false;
  if (!ClassesCoverNetwork(st, *network, partition->dimen, list)) return false;
  BeginCommand(st, "Extracting Subnetwork according to Partition");
  // The number is noted before the network may be restricted or the variable replaced, for the
  // title and the log.
  const std::int32_t netNumber = network->oznaka_tabele;
  const clu1* source = partition;
  const std::string pn = Num(source->oznaka_tabele);
  const std::string l(list);
  // The partition restricted the same way (its values at the selected
  // vertices, in vertex order) is made first: a network restricted in place
  // is then never left without it.
  RangeList ranges;
  ParseRangeList(list, ranges);
  // Counted first, because the new partition needs its dimension when it is made.
  int count = 0;
  for (int v = 1; v <= source->dimen; ++v)
    if (InRangeList(source->p[v], ranges)) ++count;
  clu1* restricted = MakePartition(st, count);
  // The same test in the same order as in the vertex map, so position w here belongs to vertex w
  // of the result.
  int k = 0;
  for (int v = 1; v <= source->dimen; ++v)
    if (InRangeList(source->p[v], ranges)) restricted->p[++k] = source->p[v];
  restricted->vsebina = Num(restricted->oznaka_tabele) + ". Extracting from C" + pn +
                        " vertices determined by C" + pn + " " + l + " (" + Num(count) + ")";
  net1* result;
  if (newNetwork) {
    result = ExtractSubnetwork(st, *network, source->p, source->dimen, list, true);
  } else {
    // The restriction works on the current network, so the given one is made current first.
    st.CurrentNetwork = network;
    result = RestrictNetworkToClasses(st, source->p, source->dimen, list);
  }
  // On failure the new partition is disposed of and the old one made current again; the caller's
  // variables still hold what they held.
  if (result == nullptr) {
    DisposePartition(st, restricted, true, true, false);
    st.CurrentPartition = partition;
    EndCommandNoTime(st);
    return false;
  }
  result->vsebina = Num(result->oznaka_tabele) + ". Extracting N" + Num(netNumber) +
                    " according to C" + pn + " " + l + " (" + Num(result->dimen) + ")";
  // Network 2, partition 3 and the list 1-4, giving a new network 5 of 20 vertices, are logged as
  // "N 5 EXT 2 3 1-4 1 (20)". In place, both network numbers are the same.
  LogLine(st, "N " + Num(result->oznaka_tabele) + " EXT " + Num(netNumber) + " " + pn + " " + l +
                  " " + (newNetwork ? "1" : "0") + " (" + Num(result->dimen) + ")");
  network = result;
  st.CurrentPartition = restricted;
  partition = restricted;
  EndCommand(st);
  return true;
}

}  // namespace vexal
