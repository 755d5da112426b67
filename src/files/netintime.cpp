// Networks in time.
#include "files/netintime.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/timeevents.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

// One generation: the source, its parsed time records and the vertices
// selected for the network being made.
class TimeCutter {
 public:
  // Member order matters here: both record lists are parsed in the initialiser list, before
  // lineOf_ is filled in the body. number_ gets one slot more than there are vertices, because
  // vertices count from 1 and slot 0 stays unused.
  TimeCutter(State& st, net1& source, bool interval, std::int64_t first, std::int64_t last)
      : st_(st), source_(source), interval_(interval), first_(first), last_(last),
        vertexLists_(ParseVertexTimeLists(source)), lineLists_(ParseLineTimeLists(source)),
        number_(static_cast<std::size_t>(source.dimen) + 1, 0) {
    // lineLists_[k] holds the records of the line lineOf_[k]. The two are matched by position
    // alone, so this walk must meet the lines in the order in which ParseLineTimeLists met them.
    lineOf_.reserve(lineLists_.size());
    ForEachLine(source, [&](linesp x) { lineOf_.push_back(x); });
  }

  // Does the element exist at t (for an interval: at some time of it)?
  bool Exists(const RangeList& list, std::int64_t t) const {
    if (!interval_) return InRangeList(t, list);
    // An interval typed backwards (first after last) contains no time, so no vertex and no line
    // exists in it.
    return first_ <= last_ && RangesMeet(list, first_, last_);
  }

  // The last time point any record names (its finite ends and its starts).
  std::int64_t LastPoint() const {
    return std::max(LastTimePoint(vertexLists_, 0), LastTimePoint(lineLists_, 0));
  }

  // Compares t with number_, that is with the set of the last Select, not with an explicit earlier
  // time. That set still holds for the previous time point, since Select is skipped only when
  // nothing changed.
  bool VertexSetChanged(std::int64_t t) const {
    for (int v = 1; v <= source_.dimen; ++v)
      if (Exists(vertexLists_[static_cast<std::size_t>(v)], t) != (number_[static_cast<std::size_t>(v)] != 0))
        return true;
    return false;
  }

  // Meaningful only while the vertex set is the same at both times, so it is asked after
  // VertexSetChanged said no. Lines with an unselected end are passed over: they cannot appear in
  // either network.
  bool LinesChanged(std::int64_t t, std::int64_t previous) const {
    for (std::size_t k = 0; k < lineOf_.size(); ++k) {
      const lines& r = source_.L(lineOf_[k]);
      if (number_[static_cast<std::size_t>(r.i())] == 0 || number_[static_cast<std::size_t>(r.j())] == 0)
        continue;
      if (InRangeList(t, lineLists_[k]) != InRangeList(previous, lineLists_[k])) return true;
    }
    return false;
  }

  // Numbers the existing vertices 1, 2, ... in source order, so the first mode stays in front.
  // With 5 vertices, 2 of them in the first mode, and vertices 2, 4 and 5 existing, they become 1,
  // 2 and 3, selected_ is 3 and firstMode_ is 1.
  void Select(std::int64_t t) {
    selected_ = firstMode_ = 0;
    for (int v = 1; v <= source_.dimen; ++v) {
      const bool in = Exists(vertexLists_[static_cast<std::size_t>(v)], t);
      number_[static_cast<std::size_t>(v)] = in ? ++selected_ : 0;
      if (in && v <= source_.dimen2) ++firstMode_;
    }
  }

  // Uses the numbering left by the last Select, while the lines are tested against t afresh. This
  // lets a network be built for changed lines alone, without selecting again.
  net1& Build(std::int64_t t) {
    // A 2-mode network needs vertices in both modes.
    const std::int32_t split = firstMode_ > 0 && firstMode_ < selected_ ? firstMode_ : 0;
    net1& g = *st_.NewEmptyNetwork(selected_, split);
    g.mulnet = source_.mulnet;
    const std::string what = interval_ ? " in time interval [" + std::to_string(first_) + "-" +
                                             std::to_string(last_) + "]"
                                       : " in time " + std::to_string(t);
    g.vsebina = std::to_string(g.oznaka_tabele) + ". Network N" +
                std::to_string(source_.oznaka_tabele) + what + " (" + std::to_string(selected_) + ")";
    if (g.HasVertexData() && source_.HasVertexData()) {
      // Maps a description cell of the source to its copy in g, 0 meaning not copied yet. Vertices
      // that shared a cell in the source therefore share one in the new network too.
      std::vector<std::uint32_t> cellOf(source_.descCells.size(), 0);
      for (int v = 1; v <= source_.dimen; ++v) {
        const std::int32_t k = number_[static_cast<std::size_t>(v)];
        if (k == 0) continue;
        const datav& from = source_.vd[static_cast<std::size_t>(v)];
        datav& to = g.vd[static_cast<std::size_t>(k)];
        to.id = from.id;
        to.x = from.x;
        to.y = from.y;
        to.z = from.z;
        if (from.opis != 0) {
          std::uint32_t& cell = cellOf[from.opis];
          if (cell == 0) cell = g.NewDescriptionCell(source_.descCells[from.opis]);
          to.opis = cell;
        }
        // The extra coordinates are not taken over by copying koord from the source; they are
        // added to g one by one, starting from none.
        to.koord = 0;
        for (double c : source_.ExtraCoordinates(v)) g.AddExtraCoordinate(k, c);
      }
    }
    for (std::size_t k = 0; k < lineOf_.size(); ++k) {
      const linesp x = lineOf_[k];
      const lines& r = source_.L(x);
      const std::int32_t a = number_[static_cast<std::size_t>(r.i())];
      const std::int32_t b = number_[static_cast<std::size_t>(r.j())];
      // A line is kept when both ends were selected and its own record covers the time; a record
      // on the line does not bring back a missing vertex.
      if (a == 0 || b == 0 || !Exists(lineLists_[k], t)) continue;
      // The stored ends i and j need not give the direction, so tail and head are asked for before
      // they are translated to the new numbers.
      int tail, head;
      LineTailHead(r, tail, head);
      AddLine(g, number_[static_cast<std::size_t>(tail)], number_[static_cast<std::size_t>(head)],
              r.k, r.nnum, r.val, r.edge(), {}, source_.LineOpis(x));
    }
    return g;
  }

  // The class (value) of each selected vertex.
  template <class Object, class Make>
  void Cut(const Object& from, Make make, const char* kind, char letter, std::int64_t t) {
    Object* to = make(selected_);
    // The partition or vector may be shorter than the network. Selected vertices beyond its end
    // keep the value that make gave them.
    for (int v = 1; v <= source_.dimen && v <= from.dimen; ++v) {
      const std::int32_t k = number_[static_cast<std::size_t>(v)];
      if (k != 0) to->p[static_cast<std::size_t>(k)] = from.p[static_cast<std::size_t>(v)];
    }
    to->vsebina = std::to_string(to->oznaka_tabele) + ". " + kind + " " + letter +
                  std::to_string(from.oznaka_tabele) + " in time " + std::to_string(t) + " (" +
                  std::to_string(selected_) + ")";
  }

 private:
  State& st_;
  net1& source_;
  bool interval_;
  // Read in interval mode alone; for time points the time arrives as the argument t.
  std::int64_t first_, last_;
  // vertexLists_ is indexed by vertex number, from 1; lineLists_ by position in lineOf_, from 0.
  std::vector<RangeList> vertexLists_, lineLists_;
  std::vector<linesp> lineOf_;
  std::vector<std::int32_t> number_;  // new number of each source vertex; 0: left out
  // Set together by Select: the size of the network to build and how many of its vertices come
  // from the first mode.
  std::int32_t selected_ = 0, firstMode_ = 0;
};

}  // namespace

bool GenerateNetworksInTimeDialog(State& st, bool withPartition, bool withVector,
                                  bool onlyDifferent, bool interval) {
  const std::string caption =
      interval ? "Generate network in interval" : "Generate networks in time points";
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int32_t first = 1;
  if (!InputIntegerInRange(st, caption, "Select first time point", first, 0, kMax)) return false;
  // The second question proposes the first answer, so accepting it gives a single time point.
  std::int32_t last = first;
  if (!InputIntegerInRange(st, caption, "Select last time point", last, 0, kMax)) return false;
  std::int32_t step = 1;
  // An interval makes one network, so no step is asked and it stays 1.
  if (!interval && !InputIntegerInRange(st, caption, "Select step (>0)", step, 1, 999999999))
    return false;
  // Every time point of a long range makes a network: the user decides.
  const std::int64_t count = (std::max(first, last) - std::int64_t{std::min(first, last)}) / step + 1;
  // From 1 to 5000 with step 2 the count is 4999 / 2 + 1 = 2500, which is asked about. With
  // onlyDifferent the count is merely an upper bound, so no question is put.
  if (!interval && !onlyDifferent && count > 1000 &&
      !AskYesNo(st, std::to_string(count) + " networks will be generated. Continue?"))
    return false;
  // The parameters run step, last, first, which is not the order of the questions; all three are
  // plain integers, so a swap would compile unnoticed.
  return GenerateNetworksInTime(st, withPartition, withVector, onlyDifferent, step, last, first,
                                interval);
}

bool GenerateNetworksInTime(State& st, bool withPartition, bool withVector, bool onlyDifferent,
                            std::int32_t step, std::int32_t last, std::int32_t first,
                            bool interval) {
  // Source, partition and vector are fetched once, before anything is made, because the networks
  // made below become current themselves.
  net1* source = st.CurrentNetwork;
  if (source == nullptr) return false;
  clu1* partition = withPartition ? st.CurrentPartition : nullptr;
  vec* vector = withVector ? st.CurrentVector : nullptr;
  // A partition or vector that was asked for but is not there counts as not asked for, so the log
  // line does not name one that was not cut.
  withPartition = partition != nullptr;
  withVector = vector != nullptr;
  // The loop below advances by step: 0 would keep it at the same point for good, and a negative
  // one would turn its direction round.
  if (step < 1 || interval) step = 1;
  // All time points of a range each make a network: a range of a billion
  // points (typed after the question, or from a damaged log) is refused
  // before the networks fill the memory. Each network is counted at the
  // least it takes, so that no range that fits is refused.
  if (!interval && !onlyDifferent) {
    // The difference is taken in 64 bits, since the span of two 32-bit numbers can exceed 32 bits.
    // From 10 down to 2 with step 3 it gives 8 / 3 + 1 = 3 networks, at 10, 7 and 4.
    const std::uint64_t count =
        static_cast<std::uint64_t>((std::max(first, last) - std::int64_t{std::min(first, last)}) / step + 1);
    const std::string shortage = MemoryShortage(st, "The networks do not fit in memory", count,
                                                "networks", count * (sizeof(net1) + sizeof(datav)));
    if (!shortage.empty()) {
      // Refused before BeginCommand, so there is no command to end.
      ShowWarning(st, shortage);
      return false;
    }
  }
  BeginCommand(st, interval ? "Generating networks in time interval"
                            : "Generating networks in time points");
  TimeCutter cut(st, *source, interval, first, last);
  const std::int64_t low = std::min(first, last), high = std::max(first, last);
  std::int64_t t = first, previous = 0;
  // Both start true so that the first time point makes a network. Without onlyDifferent they are
  // not touched again, and every point is selected and built.
  bool verticesChanged = true, linesChanged = true;
  // Not null after the loop: first is itself low or high, so the body runs at least once and
  // builds.
  net1* made = nullptr;
  // After the last time point a record names nothing changes: only
  // different time points need not be looked at there.
  const std::int64_t settled = cut.LastPoint() + 1;
  while (t >= low && t <= high) {
    // previous >= settled means that the unchanging stretch has already been compared or built.
    // Going up, nothing new can follow. Going down, t jumps over the rest: with settled 11, first
    // 100 and step 7, t = 93 drops by (82 + 6) / 7 * 7 = 84 to 9, still a point of the sequence
    // 100, 93, ...
    if (onlyDifferent && t != first && t > settled && previous >= settled) {
      if (first < last) break;
      t -= (t - settled + step - 1) / step * step;  // down to the first point at or below it
      continue;
    }
    if (onlyDifferent && t != first) {
      verticesChanged = cut.VertexSetChanged(t);
      // When the vertices changed, linesChanged may keep an older value; that does no harm, as the
      // network is built anyway.
      if (!verticesChanged) linesChanged = cut.LinesChanged(t, previous);
    }
    if (verticesChanged) cut.Select(t);
    if (verticesChanged || linesChanged) {
      made = &cut.Build(t);
      const std::int64_t when = interval ? first : t;
      if (partition != nullptr)
        cut.Cut(*partition, [&](int n) { return NewPartition(st, n, true); }, "Partition", 'C',
                when);
      if (vector != nullptr)
        cut.Cut(*vector, [&](int n) { return NewVector(st, n); }, "Vector", 'V', when);
    }
    // Moves on even when no network was made: the skipped point equals the last one built, so
    // comparing neighbours is enough.
    previous = t;
    // With first equal to last t steps down and leaves the range after one pass. t has 64 bits, so
    // it can pass the largest 32-bit time point.
    t += first < last ? step : -step;
    if (interval) break;
  }
  std::string code = interval ? "INT" : onlyDifferent ? "DIF" : "ALL";
  code += withPartition ? "PAR" : "XXX";
  code += withVector ? "VEC" : "XXX";
  // Names the last network made; the earlier ones of the same run are covered by the range and
  // step at the end of the line.
  std::string line = "N " + std::to_string(made->oznaka_tabele) + " TIME" + code + " " +
                     std::to_string(source->oznaka_tabele);
  if (withPartition) line += " " + std::to_string(partition->oznaka_tabele);
  if (withVector) line += " " + std::to_string(vector->oznaka_tabele);
  line += " [" + std::to_string(first) + "," + std::to_string(last) + "," + std::to_string(step) +
          "] (" + std::to_string(made->dimen) + ")";
  LogLine(st, line);
  EndCommand(st);
  return true;
}

bool HoldsTimeRecords(const net1& net) {
  // Looks at the first vertex alone and takes a "[" in its description as the sign of a record.
  return net.HasVertexData() && net.dimen >= 1 && net.VertexDescription(1).find('[') != std::string::npos;
}

bool AddTimeIntervalsFromPartitions(State& st, const clu1& second) {
  net1* net = st.CurrentNetwork;
  const clu1* first = st.CurrentPartition;
  if (net == nullptr || first == nullptr || !net->HasVertexData()) return false;
  BeginCommand(st, "Adding time intervals determined by the two Partitions");
  const int n = net->dimen;
  // The new descriptions of the vertices and the lines are all made before
  // the first is given: a network that runs out of memory midway keeps its
  // own, and the cells and nodes made for it go again.
  std::vector<std::uint32_t> cellOf(static_cast<std::size_t>(n) + 1, 0);
  // Indexed by the line's place in the pool, hence sized by pool.top() and not by the number of
  // lines.
  std::vector<kazlinelab> nodeOf(net->pool.top(), 0);
  std::vector<std::pair<kazlinelab, kazlinelab>> pushed;  // node made, the one its text named before
  const std::size_t cellsBefore = net->descCells.size();
  LineDescriptions& list = st.LineDescriptionList;
  try {
    const bool shareCells = st.options.EqualVertexLabelsCheck;
    std::unordered_map<std::string, std::uint32_t> cells;
    for (int v = 1; v <= n; ++v) {
      // A vertex beyond the end of a partition counts as class 0. Classes 3 and 7 turn the
      // description "a" into "a [3-7]".
      const std::int32_t a = v <= first->dimen ? first->p[static_cast<std::size_t>(v)] : 0;
      const std::int32_t b = v <= second.dimen ? second.p[static_cast<std::size_t>(v)] : 0;
      std::string text = net->VertexDescription(v) + " [" + std::to_string(a) + "-" +
                         std::to_string(b) + "]";
      if (shareCells) {
        auto it = cells.find(text);
        if (it == cells.end()) {
          // The cell is made from text before text is moved into the map as its key; the other
          // order would store an emptied string.
          const std::uint32_t cell = net->NewDescriptionCell(text);
          it = cells.emplace(std::move(text), cell).first;
        }
        cellOf[static_cast<std::size_t>(v)] = it->second;
      } else {
        cellOf[static_cast<std::size_t>(v)] = net->NewDescriptionCell(std::move(text));
      }
      // Vertices fill the first half of the progress, lines the second.
      if (v % 10000 == 0) ReportProgress(st, static_cast<double>(v) / (2.0 * n));
    }
    const bool shareLabels = st.options.EqualLineLabelsCheck;
    const double m = static_cast<double>(net->LineCount());
    std::int64_t done = 0;
    ForEachLine(*net, [&](linesp x) {
      const std::string text = net->LineLabel(x) + " [1-*]";
      // Looked up even when labels are not shared, because undoing a Push needs the node that the
      // text named before.
      const kazlinelab found = list.Find(text);
      kazlinelab node = shareLabels ? found : 0;
      if (node == 0) {
        // Room is made before the Push, so that emplace_back cannot fail after it. Otherwise a
        // node could exist that pushed does not know and the undoing would miss.
        if (pushed.size() == pushed.capacity())
          pushed.reserve(std::max<std::size_t>(64, 2 * pushed.size()));
        node = list.Push(text);
        pushed.emplace_back(node, found);
      }
      nodeOf[x] = node;
      if (++done % 10000 == 0) ReportProgress(st, 0.5 + static_cast<double>(done) / (2.0 * m));
    });
    // Done inside the try, so that a failure here is still undone with the rest.
    net->pool.EnsureDescriptions();
  } catch (...) {
    // Backwards, since PopNewest takes off the newest node and the earlier ones must still be
    // beneath it.
    for (auto p = pushed.rbegin(); p != pushed.rend(); ++p) list.PopNewest(p->second);
    net->descCells.resize(cellsBefore);
    throw;
  }
  // From here the network itself changes: the vertices and then the lines get the cells and nodes
  // prepared above.
  for (std::size_t v = 1; v < cellOf.size(); ++v) net->vd[v].opis = cellOf[v];
  ForEachLine(*net, [&](linesp x) { net->pool.set_opis(x, nodeOf[x]); });
  net->vsebina = std::to_string(net->oznaka_tabele) + ". Time intervals determined by C" +
                 std::to_string(first->oznaka_tabele) + " and C" +
                 std::to_string(second.oznaka_tabele) + " added to N" +
                 std::to_string(net->oznaka_tabele) + " (" + std::to_string(n) + ")";
  LogLine(st, "N " + std::to_string(net->oznaka_tabele) + " ADDTIMEINT " +
                  std::to_string(net->oznaka_tabele) + " " + std::to_string(first->oznaka_tabele) +
                  " " + std::to_string(second.oznaka_tabele) + " (" + std::to_string(n) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
