// Fragment search.
#include "analysis/fragments.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "objects/subnet.h"
#include "objects/vectors.h"

namespace vexal {

namespace {

std::string Str(std::int64_t x) { return std::to_string(x); }
std::string Flag(bool b) { return b ? "TRUE" : "FALSE"; }

// Accept sets stopped_ once this many occurrences are counted, which ends the search with the
// results found so far kept.
constexpr std::int64_t kMostOccurrences = 10000000;

// A sorted vertex set as a key of the sets already taken.
struct SetHash {
  // The hash depends on the order of the elements, so a set must be sorted before it is used as a
  // key, as Accept does.
  std::size_t operator()(const std::vector<std::int32_t>& s) const {
    std::size_t h = s.size();
    for (std::int32_t v : s) h = (h ^ static_cast<std::size_t>(v)) * 0x100000001b3ull;
    return h;
  }
};

// Backtracking search for the images of fragment F in target T. OrderPatternLines must succeed
// first, because MarkingVertex and Run walk the line order it builds; count, stopped and used are
// read after Run. The per-line arrays share one index k from 1 to m_, with slot 0 as filler. The
// networks and the options are held by reference and must outlive the object.
class Search {
 public:
  Search(State& st, const net1& F, const net1& T, const clu1* C1, const clu1* C2,
         const FragmentOptions& o)
      : st_(st), F_(F), T_(T), C1_(C1), C2_(C2), o_(o) {}

  // The fragment's lines in breadth-first order from vertex 1; false when
  // the fragment is not connected.
  bool OrderPatternLines() {
    // Needs at least one vertex, since the walk begins at vertex 1. In the resulting order the
    // from_ end of a line is vertex 1 or an end of an earlier line, so it already has an image
    // when the search comes to that line.
    const int n = F_.dimen;
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0), ordered(F_.pool.top(), 0);
    std::vector<std::int32_t> queue{1};
    seen[1] = 1;
    lines_.push_back(NilLine);
    from_.push_back(0);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const std::int32_t u = queue[head];
      ForEachLineAtVertex(F_, u, ModeAll, [&](linesp x) {
        const int w = OtherEnd(F_.L(x), u);
        if (!seen[w]) {
          seen[w] = 1;
          queue.push_back(w);
        }
        // A line is met from both of its ends but takes one place in the order, under the end that
        // the walk reached first.
        if (!ordered[x]) {
          ordered[x] = 1;
          lines_.push_back(x);
          from_.push_back(u);
        }
      });
    }
    m_ = static_cast<int>(lines_.size()) - 1;
    // An unreached vertex leaves the queue short, and a line in an unreached part leaves m_ short.
    if (m_ != static_cast<int>(F_.LineCount()) || static_cast<int>(queue.size()) != n) return false;
    to_.assign(lines_.size(), 0);
    mode_.assign(lines_.size(), ModeAll);
    introduces_.assign(lines_.size(), 0);
    std::vector<char> met(static_cast<std::size_t>(n) + 1, 0);
    met[1] = 1;
    for (int k = 1; k <= m_; ++k) {
      const lines& l = F_.L(lines_[k]);
      to_[k] = OtherEnd(l, from_[k]);
      if (!l.edge()) {
        int t, h;
        LineTailHead(l, t, h);
        // The direction is taken as seen from from_[k], since the target's lines are walked from
        // the image of that vertex. An edge keeps ModeAll.
        mode_[k] = t == from_[k] ? ModeOutput : ModeInput;
      }
      met[from_[k]] = 1;
      // True when line k is the first to reach its far end. In a triangle ordered 1-2, 1-3, 2-3
      // the values are 1, 1, 0: the third line only closes the cycle, so it must not clear the
      // image of vertex 3 when the search steps back.
      introduces_[k] = !met[to_[k]];
      met[to_[k]] = 1;
    }
    return true;
  }

  // The fragment vertex whose label first reads as a positive number, in
  // the order of the lines; 0 when none.
  int MarkingVertex() const {
    // Within a line the from_ end is tried before the to_ end. A fragment of one vertex has no
    // lines, so that vertex is tested directly.
    auto numbered = [&](int v) { return F_.HasVertexData() && StrToIntOrZero(F_.vd[v].id) > 0; };
    if (m_ == 0) return numbered(1) ? 1 : 0;
    for (int k = 1; k <= m_; ++k) {
      if (numbered(from_[k])) return from_[k];
      if (numbered(to_[k])) return to_[k];
    }
    return 0;
  }

  void Run(clu1& P, hier* H, vec* M, int markVertex) {
    P_ = &P;
    H_ = H;
    M_ = M;
    markVertex_ = markVertex;
    const int nT = T_.dimen;
    map_.assign(static_cast<std::size_t>(F_.dimen) + 1, 0);
    start_.assign(lines_.size(), NilLine);
    cand_.assign(lines_.size(), NilLine);
    // Indexed by line handle rather than by a running count, hence the size of the pool.
    used_.assign(T_.pool.top(), 0);
    image_.assign(static_cast<std::size_t>(nT) + 1, 0);
    auto root = [&](std::int32_t t) {
      // The range test comes before LabelsMatch, which uses t as an index; a cluster member may
      // lie outside the network and is passed over.
      if (stopped_ || t < 1 || t > nT || !LabelsMatch(t, 1)) return;
      CheckStop();
      // MatchPatternLine takes a start_ entry other than NilLine as a walk to resume and a nonzero
      // map_ entry as a fixed image, so neither may carry over from the previous root.
      std::fill(map_.begin(), map_.end(), 0);
      std::fill(start_.begin(), start_.end(), NilLine);
      std::fill(cand_.begin(), cand_.end(), NilLine);
      MatchFromRoot(t);
    };
    if (o_.clusterOnly) {
      // The members in ring order, the oldest first.
      std::vector<std::int32_t> members;
      // The ring is circular and k points at its newest member, so the oldest is the one after it.
      // The test for the end follows the push, which lets a ring of one member work; an empty
      // cluster has a null k.
      if (const stacktype* tail = st_.CurrentCluster->k)
        for (const stacktype* x = tail->nasl;; x = x->nasl) {
          members.push_back(x->id);
          if (x == tail) break;
        }
      for (std::int32_t t : members) root(t);
    } else {
      for (std::int32_t t = 1; t <= nT; ++t) root(t);
    }
  }

  std::int64_t count() const { return counter_; }
  bool stopped() const { return stopped_; }
  const std::vector<char>& used() const { return used_; }

 private:
  bool LabelsMatch(std::int32_t t, int v) const {
    // The partitions are touched only with labeled set, as they may be null otherwise.
    return !o_.labeled || C2_->p[t] == C1_->p[v];
  }

  // Depth-first search without recursion, where k is the fragment line being matched. A match
  // moves on to the next line and a failure steps back to the one before, which then resumes after
  // its last candidate; k = 0 means the root is exhausted. An unlabeled triangle of edges searched
  // in a triangle gives two matches from each of three roots, so 6 occurrences, or 1 with
  // sameOnce.
  void MatchFromRoot(std::int32_t t) {
    map_[1] = t;
    if (m_ == 0) {
      Accept();
      return;
    }
    int k = 1;
    while (k >= 1 && !stopped_) {
      CheckStop();  // a search from one root can take long (the steps back)
      if (MatchPatternLine(k)) {
        // After an accepted occurrence k stays where it is, so the next call looks for another
        // candidate for the last line.
        if (k == m_)
          Accept();
        else
          ++k;
      } else {
        // With start_ cleared, line k begins a fresh walk when the search reaches it again,
        // perhaps from a different image of from_[k].
        start_[k] = cand_[k] = NilLine;
        --k;
      }
    }
  }

  // Finds the next target line that can stand for fragment line k and records it in cand_[k], with
  // its far end in map_. Different fragment vertices may get the same image here; Accept deals
  // with that.
  bool MatchPatternLine(int k) {
    const int u = from_[k], w = to_[k];
    const std::int32_t mu = map_[u];
    linesp c;
    if (start_[k] == NilLine) {
      start_[k] = T_.vl[mu];
      c = FirstLineAtVertex(T_, start_[k], mu, mode_[k]);
      if (c == NilLine) start_[k] = NilLine;
    } else {
      // Only the line that gave w its image may take it back. Clearing it for a closing line would
      // let that line end at a vertex other than the one already chosen.
      if (introduces_[k]) map_[w] = 0;
      c = NextLineAtVertex(T_, start_[k], cand_[k], mu, mode_[k]);
    }
    const lines& f = F_.L(lines_[k]);
    for (; c != NilLine; c = NextLineAtVertex(T_, start_[k], c, mu, mode_[k])) {
      const lines& l = T_.L(c);
      const int other = OtherEnd(l, mu);
      if (l.edge() != f.edge()) continue;
      if (o_.values && l.val != f.val) continue;
      if (o_.relations && l.nnum != f.nnum) continue;
      // A target line stands for at most one fragment line. Without this the path 1-2-3 could go
      // out along a line and come back along the same one.
      if (std::find(cand_.begin() + 1, cand_.begin() + k, c) != cand_.begin() + k) continue;
      if (!LabelsMatch(other, w)) continue;
      // A vertex that already has an image must be met again at that image, which is what closes
      // cycles.
      if (map_[w] != 0 && other != map_[w]) continue;
      cand_[k] = c;
      map_[w] = other;
      return true;
    }
    cand_[k] = NilLine;
    return false;
  }

  void Accept() {
    const int nF = F_.dimen;
    // The stamp marks the current images without clearing image_ for each occurrence. With no
    // loops in the target, a line among distinct images is counted from both ends, hence 2 * m_. A
    // path of two lines found in a triangle counts 6 against 4 and is refused.
    if (o_.induced) {
      // No target line among the matched vertices beyond the matched ones.
      ++stamp_;
      for (int v = 1; v <= nF; ++v) image_[map_[v]] = stamp_;
      std::int64_t lines = 0;
      for (int v = 1; v <= nF; ++v)
        ForEachLineAtVertex(T_, map_[v], ModeAll, [&](linesp x) {
          if (image_[OtherEnd(T_.L(x), map_[v])] == stamp_) ++lines;
        });
      if (lines != 2 * static_cast<std::int64_t>(m_)) return;
    }
    std::vector<std::int32_t> set;
    // The set is otherwise gathered from line ends, and a fragment of one vertex has none.
    if (m_ == 0) set.push_back(map_[1]);
    for (int k = 1; k <= m_; ++k) {
      const lines& l = T_.L(cand_[k]);
      set.push_back(l.i());
      set.push_back(l.j());
    }
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    // Fewer distinct vertices than nF means that fragment vertices share an image. The path 1-2-3
    // laid on two parallel lines between a and b gives the set {a, b}, 2 against 3, and counts
    // only with repeat.
    if (!o_.repeat && static_cast<int>(set.size()) != nF) return;
    // This comes after the other tests, so a rejected match does not block a later valid one on
    // the same vertices.
    if (o_.sameOnce && !taken_.insert(set).second) return;

    for (int k = 1; k <= m_; ++k) used_[cand_[k]] = 1;
    ++counter_;
    // The set has no duplicates, so a vertex gains 1 per occurrence however many matched lines
    // meet there.
    for (std::int32_t t : set) ++P_->p[t];
    if (H_ != nullptr) {
      vozel* node = AddHierarchyChild(H_->k, Str(counter_), "", 0, Plain, 1.0,
                                      static_cast<std::int32_t>(counter_));
      for (std::int32_t t : set) AddToRing(node->cluster, t);
      node->num = nF;
      H_->k->num += nF;
    }
    if (counter_ % 100 == 0) ReportLine(st_, " " + Str(counter_) + " fragments found.");
    if (M_ != nullptr && markVertex_ != 0) M_->p[map_[markVertex_]] += 1;
    if (counter_ >= kMostOccurrences) stopped_ = true;
  }

  State& st_;
  const net1& F_;
  const net1& T_;
  const clu1* C1_;
  const clu1* C2_;
  const FragmentOptions& o_;
  int m_ = 0;
  std::vector<linesp> lines_, start_, cand_;
  std::vector<int> from_, to_, mode_;
  std::vector<char> introduces_, used_;
  std::vector<std::int32_t> map_;
  std::vector<std::int64_t> image_;
  std::int64_t stamp_ = 0;
  std::unordered_set<std::vector<std::int32_t>, SetHash> taken_;
  clu1* P_ = nullptr;
  hier* H_ = nullptr;
  vec* M_ = nullptr;
  int markVertex_ = 0;
  std::int64_t counter_ = 0;
  bool stopped_ = false;
};

bool Refused(State& st, const std::string& text) {
  ShowWarning(st, text);
  return false;
}

}  // namespace

FragmentOptions CurrentFragmentOptions(const State& st) {
  const auto& s = st.options;
  FragmentOptions o;
  o.induced = s.CheckBox5;
  o.labeled = s.CheckBox4;
  o.values = s.CheckBox6;
  o.relations = s.CheckBox16;
  o.clusterOnly = s.CheckBox7;
  o.extract = s.CheckBox11;
  o.retain = s.CheckBox14;
  o.sameOnce = s.CheckBox13;
  o.repeat = s.CheckBox15;
  o.hierarchy = s.ProdHier;
  return o;
}

// Checks the input, runs the search, then names and logs the results. Refusals before BeginCommand
// return at once and leave the result slot alone; after it, each return must pass through
// EndCommand.
bool FindFragments(State& st, net1* F, net1* T, clu1* C1, clu1* C2, const FragmentOptions& o) {
  if (o.sameOnce && !o.hierarchy)
    return Refused(st, "Checking \"Same vertices determine one fragment at most\"\n"
                       "cannot be performed without creating Hieararchy as a result.");
  if (F == nullptr || T == nullptr) return Refused(st, "Select first and second network!");
  if (o.labeled) {
    if (C1 == nullptr || C2 == nullptr)
      return Refused(st, "Select first and second partition in partitions menu to determine labels (colors)!");
    // Labels are looked up by vertex number, so each partition has to cover its own network.
    if (C1->dimen != F->dimen) return Refused(st, "First network and first partition must be of the same dimension!");
    if (C2->dimen != T->dimen) return Refused(st, "Second network and second partition must be of the same dimension!");
  }
  if (o.clusterOnly && st.CurrentCluster == nullptr) return Refused(st, "Select Cluster first!");

  // A refusal for loops or a disconnected fragment leaves this value in the slot; a completed
  // search replaces it with the count.
  st.CommandResults[0] = -999999999;
  BeginCommand(st, "Searching fragments");
  Search search(st, *F, *T, C1, C2, o);
  bool loops = false;
  ForEachLine(*T, [&](linesp x) { loops = loops || T->L(x).loop(); });
  // The order matters: OrderPatternLines runs only when the fragment has a vertex, and its success
  // also prepares the line order used by MarkingVertex and Run.
  const char* problem = loops ? "In fragment searching loops are not allowed. Remove them first."
                        : F->dimen < 1 || !search.OrderPatternLines()
                            ? "Fragment must be a connected graph!"
                            : nullptr;
  if (problem != nullptr) {
    ShowWarning(st, problem);
    EndCommand(st);
    return false;
  }
  const int nT = T->dimen;
  hier* H = nullptr;
  if (o.hierarchy) {
    H = NewHierarchy(st);
    H->dimen = nT;
  }
  const int markVertex = search.MarkingVertex();
  // The marking vector is made only when some fragment vertex has a numeric label. It counts, per
  // target vertex, the occurrences in which that vertex is the image of the marked one.
  vec* M = markVertex != 0 ? NewVector(st, nT) : nullptr;
  clu1* P = NewPartition(st, nT, true);
  search.Run(*P, H, M, markVertex);
  const std::int64_t count = search.count();
  st.CommandResults[0] = static_cast<double>(count);
  if (search.stopped())
    ReportLine(st, "The search stopped after " + Str(kMostOccurrences) + " fragments; these are kept.");
  ReportLine(st, Str(count) + " fragments found.");

  const std::string prefix = std::string(o.induced ? "Ind" : "Sub") + (o.labeled ? "/Lab" : "") +
                             (o.values ? "/Val" : "") + (o.relations ? "/Rel" : "") +
                             (o.clusterOnly ? "/Clu" : "") + " ";
  const std::string like = prefix + "fragments like N" + Str(F->oznaka_tabele) + " in N" +
                           Str(T->oznaka_tabele);
  if (o.extract) {
    // The lines of the occurrences are told apart by their marks while the
    // subnetwork is copied; the target's own marks are put back.
    std::vector<std::int16_t> marks(T->pool.top(), 0);
    const std::vector<char>& used = search.used();
    ForEachLine(*T, [&](linesp x) {
      marks[x] = T->L(x).k;
      T->L(x).k = used[x] ? LineMarkKeep : 1;
    });
    // P holds the number of occurrences at each vertex, so a lower bound of 1 keeps the matched
    // vertices and 0 also those in no occurrence.
    net1* sub = ExtractSubnetwork(st, *T, P->p, nT, RangeText(o.retain ? 0 : 1, 2000000), true);
    // The marks go back before sub is tested, so the target is restored even when no subnetwork
    // was made.
    ForEachLine(*T, [&](linesp x) { T->L(x).k = marks[x]; });
    if (sub != nullptr) {
      RemoveLinesMarkedBelow(*sub, LineMarkKeep);
      MarkAllLines(*sub);
      sub->vsebina = Str(sub->oznaka_tabele) + ". Subnetwork induced by " + like + " (" +
                     Str(sub->dimen) + ")";
    }
  }
  const std::string tail = " (" + Str(nT) + ")";
  if (H != nullptr) H->vsebina = Str(H->oznaka_tabele) + ". " + like + tail;
  P->vsebina = Str(P->oznaka_tabele) + ". " + like + tail;
  if (M != nullptr) M->vsebina = Str(M->oznaka_tabele) + ". " + like + " [Marking]" + tail;
  // An induced search without labels gives FRAGNSNL, a plain one with labels FRAGSL.
  const std::string keyword = std::string("FRAG") + (o.induced ? "NS" : "S") + (o.labeled ? "L" : "NL");
  std::string line = "C " + Str(P->oznaka_tabele) + " " + keyword + "  " + Str(F->oznaka_tabele) +
                     " " + Str(T->oznaka_tabele) + " ";
  // C1 and C2 may be null without labels, so their numbers are logged only in this case.
  if (o.labeled) line += Str(C1->oznaka_tabele) + " " + Str(C2->oznaka_tabele) + " ";
  line += Flag(o.values) + " " + Flag(o.clusterOnly) + " " + Flag(o.extract) + " " +
          Flag(o.sameOnce) + " " + Flag(o.retain) + " " + Flag(o.repeat) + " 1 " +
          Flag(o.relations) + " " + Flag(o.hierarchy) + tail;
  LogLine(st, line);
  st.CurrentPartition = P;
  EndCommand(st);
  return true;
}

}  // namespace vexal
