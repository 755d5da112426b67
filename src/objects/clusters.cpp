// Clusters.
#include "objects/clusters.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/safesave.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "objects/objectio.h"
#include "objects/partitions.h"
#include "core/reportfile.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"

namespace vexal {


namespace {

// Makes, reads, writes, lists and edits sets of vertex numbers, and combines them with partitions
// and hierarchy nodes. A set is a circular list held by its newest node, and ForEachMember walks
// it from the oldest. The functions that make a cluster check their input first, call NewCluster,
// which also makes the result current, append members with AddToRing and keep dimen in step
// themselves. The title and the log line come last because both print dimen. The dialog functions
// gather the input and pass it to the function that does the work. State owns the clusters and
// holds the current one and the number counter.
std::string Num(std::int64_t x) { return std::to_string(x); }

// Calls f(member) for the members of a ring, oldest first.
template <class F>
void ForEachMember(const stacktype* tail, F f) {
  // A null tail is the empty ring. Otherwise the node after the newest one is the oldest, so the
  // walk starts there and ends once the tail itself has been visited; a ring of one node, linked
  // to itself, is visited once.
  if (tail == nullptr) return;
  const stacktype* x = tail->nasl;
  for (;;) {
    f(x->id);
    // The end test comes after the call, so that the newest member is not left out. The link is
    // read after f returns, so f must not free the node it was called for.
    if (x == tail) break;
    x = x->nasl;
  }
}

// Counts the nodes by walking them instead of relying on dimen; used where a wrong count would
// spoil a file or run past an array.
std::int64_t RingLength(const stacktype* tail) {
  std::int64_t count = 0;
  ForEachMember(tail, [&](std::int32_t) { ++count; });
  return count;
}

// Uses the number and dimen as they are now, so dimen must be final before the call. Number 3 with
// 5 members and the text "a.cls" gives "3. a.cls (5)".
void SetClusterTitle(skupina& c, const std::string& what) {
  c.vsebina = Num(c.oznaka_tabele) + ". " + what + " (" + Num(c.dimen) + ")";
}

// Compares only the start of the line and folds only a-z, so "*properties x" matches too. The
// length test keeps the index inside a shorter line.
bool IsPropertiesLine(std::string_view line) {
  static constexpr std::string_view kWord = "*PROPERTIES";
  if (line.size() < kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    const char c = line[i] >= 'a' && line[i] <= 'z' ? static_cast<char>(line[i] - 'a' + 'A')
                                                     : line[i];
    if (c != kWord[i]) return false;
  }
  return true;
}

}  // namespace

// ---- Objects ----

skupina* NewCluster(State& st) {
  auto c = std::make_unique<skupina>();
  c->oznaka_tabele = st.ClusterCounter++;
  c->vsebina = std::string(12, ' ');
  c->dimen = 0;
  // The list owns the object from here on, and callers get a plain pointer. The cluster stays at
  // its address when the list grows, because the list holds pointers.
  st.Clusters.push_back(std::move(c));
  st.CurrentCluster = st.Clusters.back().get();
  return st.CurrentCluster;
}

void DisposeCluster(State& st, skupina*& var, bool log, bool giveBack) {
  skupina* c = var;
  if (c == nullptr) return;
  // The number and size are copied out first, since the object is gone after RemoveClusterFromList
  // and both are still needed for the log line and the counter.
  const std::int32_t number = c->oznaka_tabele;
  const std::int32_t d = c->dimen;
  RemoveClusterFromList(st, c);
  if (log) LogLine(st, "S " + Num(number) + " DS" + (giveBack ? "1" : "") + "  (" + Num(d) + ")");
  // The counter steps back only for the newest number: with the counter at 8, disposing of cluster
  // 7 lets the next one be 7 again, while disposing of cluster 5 leaves a gap. Stepping back in
  // that case would hand out a number still in use.
  if ((giveBack || !log) && number == st.ClusterCounter - 1) --st.ClusterCounter;
  skupina* head = st.Clusters.empty() ? nullptr : st.Clusters.front().get();
  var = head;
  if (st.CurrentCluster == nullptr) st.CurrentCluster = head;
}

bool ConfirmDisposeCluster(State& st, skupina*& var) {
  if (var == nullptr) return false;
  const Button b =
      st.platform.Message({MessageKind::Warning, "Dispose cluster " + var->vsebina + " ?",
                           {Button::Yes, Button::No}, false});
  // An answer other than Yes leaves the cluster and the variable as they were.
  if (b != Button::Yes) return false;
  DisposeCluster(st, var, true, false);
  return true;
}

// ---- Files ----

bool ReadClusterFile(State& st, const std::string& fileName, bool ownFile, TextReader* open) {
  BeginObjectRead(st, "Cluster", fileName);
  ObjectLineSource src;
  // Opening comes before NewCluster, so a file that cannot be opened uses up no number and leaves
  // the current cluster alone.
  if (!OpenObjectSource(st, src, fileName, ".cls", ownFile, open)) return false;
  const bool utf8 = src.Utf8();
  // Kept for the failure path: DisposeCluster would make the first cluster of the list current,
  // not the one that was current before the read.
  skupina* previous = st.CurrentCluster;
  skupina* c = NewCluster(st);
  std::int64_t count = 0;
  // The line still holds the header that led here. Without clearing it, a source already at its
  // end would skip the loop and the header would be judged as the ending line below.
  st.CurrentLine.clear();
  while (!src.Eof()) {
    src.ReadLine(st);
    const std::string& line = st.CurrentLine;
    if (IsPropertiesLine(line) || IsBlockEnd(line)) break;
    if (IsCommentLine(line)) {
      ReportLine(st, CommentEcho(line, utf8));
      continue;
    }
    // A line may hold several members; pos carries the place from one token to the next, and an
    // empty token ends the line.
    std::size_t pos = 0;
    for (;;) {
      const std::string_view token = NextMemberToken(line, pos);
      if (token.empty()) break;
      std::int32_t v = 0;
      if (!ParseIntToken(token, v)) {
        return FailObjectRead(st, src, line, [&] {
          // Nothing is logged and the number is given back, so a failed read leaves no gap in the
          // numbering.
          DisposeCluster(st, c, false, true);
          st.CurrentCluster = previous;
        });
      }
      // The number goes in as read: neither its range nor a repeat is checked here, and count
      // rises by one per token.
      AddToRing(c->k, v);
      ++count;
    }
  }
  // When the file ends without a closing line, the last member or comment line is wiped, so that
  // the caller does not take it for the line that ended the cluster. A real closing line that
  // happens to be the last one is kept.
  if (src.Eof() && !IsPropertiesLine(st.CurrentLine) && !IsBlockEnd(st.CurrentLine))
    st.CurrentLine.clear();
  // The tokens are counted in 64 bits and capped at the largest value dimen can hold.
  c->dimen = static_cast<std::int32_t>(std::min<std::int64_t>(count, 0x7fffffff));
  SetClusterTitle(*c, fileName);
  // A reader passed in by the caller stays open, since the caller reads on from it; its read is
  // not logged either.
  if (ownFile) {
    src.Close();
    LogLine(st, "S " + Num(c->oznaka_tabele) + " RDS \"" + LoggedFileName(st, fileName) + "\" (" +
                    Num(c->dimen) + ")");
  }
  EndCommand(st);
  return true;
}

std::uint64_t ClusterBodyBytes(const skupina& c) {
  std::uint64_t bytes = 0;
  ForEachMember(c.k, [&](std::int32_t v) {
    // The magnitude is taken in unsigned 64-bit arithmetic, so the smallest 32-bit number does not
    // overflow when negated. For -5 this gives one digit plus the sign, 2.
    const std::uint64_t digits = v < 0 ? 1 + DecimalWidth(0 - static_cast<std::uint64_t>(v))
                                       : DecimalWidth(static_cast<std::uint64_t>(v));
    // Short numbers are padded to the column width and longer ones written whole: 42 counts 10
    // bytes and -2147483648 counts 11, each plus the line end. This must stay in step with the
    // lines WriteClusterFile writes, which pass this size to Open.
    bytes += std::max<std::uint64_t>(digits, VertexNumberWidth) + kLineEnd.size();
  });
  return bytes;
}

bool WriteClusterFile(State& st, skupina* c, const std::string& fileName, bool ownFile,
                      TextWriter* open) {
  if (c == nullptr) return false;
  ObjectLineTarget target;
  const std::uint64_t body = ClusterBodyBytes(*c);
  if (!target.Open(st, fileName, ".cls", ownFile, open, "*Cluster", c->vsebina,
                   {static_cast<std::uint64_t>(std::max(c->dimen, 0)), "members", body, 0}, [&] { return body; }))
    return false;
  BeginCommand(st, "Saving cluster to file   ---    " + target.Name());
  std::string line;
  ForEachMember(c->k, [&](std::int32_t v) {
    line.clear();
    AppendRight(line, Num(v), VertexNumberWidth);
    target.Out().WriteOutputLine(line);
  });
  if (ownFile) {
    // The log line is written only after a successful Close, so a save that failed at the end is
    // not recorded as done.
    if (!target.Close(st)) return false;
    LogLine(st, "S " + Num(c->oznaka_tabele) + " WS \"" + LoggedQuotedText(target.Name()) + "\" (" +
                    Num(c->dimen) + ")");
  }
  EndCommand(st);
  return true;
}

bool OpenClusterDialog(State& st) {
  FileRequest request;
  request.filter = "Vexal cluster (*.cls)|*.cls";
  request.defaultExt = "cls";  // a name typed without it is found
  request.initialDir = st.Net_Dir;
  const auto answer = st.platform.OpenFile(request);
  // Cancelling returns before Net_Dir is touched; after a choice the folder is remembered even
  // when the read fails.
  if (!answer || answer->files.empty()) return false;
  const std::string file = answer->files.front();
  const bool read = ReadClusterFile(st, file, true);
  if (read) {
    Selector& sel = st.selectors.Cluster;
    sel.Add(st.CurrentCluster->vsebina);
    sel.Select(static_cast<int>(sel.items.size()) - 1);
  }
  st.Net_Dir = std::filesystem::path(file).parent_path().string();
  return read;
}

// ---- Listing and member edits ----

std::string VertexListCaption(const std::string& text) {
  return "Viewing Cluster   ---    " + text;
}

bool ShowVertexList(State& st, const stacktype* ring, const std::string& text,
                    std::vector<std::string>& lines) {
  lines.clear();
  const net1* net = st.CurrentNetwork;
  const bool labels = net != nullptr && net->HasVertexData();
  std::int64_t i = 0;
  bool stopped = false;
  ForEachMember(ring, [&](std::int32_t v) {
    // The walk cannot be broken off from inside the callback, so after a No the remaining members
    // are passed over by this flag.
    if (stopped) return;
    ++i;
    // The first 1000 lines come without a question. After a No here, lines keeps those 1000, but
    // the result is false and nothing goes to the report.
    if (i == 1001 || i == 10001) {
      const Button b = st.platform.Message(
          {MessageKind::Confirmation, "Still want to continue?", {Button::Yes, Button::No}, false});
      if (b != Button::Yes) {
        stopped = true;
        return;
      }
    }
    std::string line = IntToStrWidth(i, VertexNumberWidth) + ". " + IntToStrWidth(v, VertexNumberWidth);
    // Members are not tied to the current network, so the range is tested before the label is
    // looked up; others are listed by number alone.
    if (labels && v >= 1 && v <= net->dimen) line += " - " + net->vd[v].id;
    lines.push_back(std::move(line));
  });
  if (stopped) return false;
  if (st.options.AutoReport && !lines.empty())
    AppendLinesToReport(st, VertexListCaption(text), lines, "", false);
  return true;
}

bool ViewCluster(State& st, const skupina& c, std::vector<std::string>& lines) {
  return ShowVertexList(st, c.k, c.vsebina, lines);
}

void RenewClusterCountInTitle(skupina& c) {
  // Searches from the end so that brackets inside a file name survive: "3. a(b).cls (5)" becomes
  // "3. a(b).cls (6)" when dimen is 6. Text after the last "(" is replaced.
  const std::size_t open = c.vsebina.rfind('(');
  if (open == std::string::npos) c.vsebina += " (" + Num(c.dimen) + ")";
  else c.vsebina = c.vsebina.substr(0, open + 1) + Num(c.dimen) + ")";
}

bool AddVertexToCurrentCluster(State& st, std::int32_t v) {
  skupina* c = st.CurrentCluster;
  // AddToRingUnique changes the ring when it succeeds, so the tests that may refuse v must stand
  // before it.
  if (c == nullptr || v <= 0 || !AddToRingUnique(*c, v)) return false;
  ++c->dimen;
  RenewClusterCountInTitle(*c);
  LogLine(st, "S " + Num(c->oznaka_tabele) + " ADDCLS " + Num(v));
  return true;
}

bool RemoveVertexFromCurrentCluster(State& st, std::int32_t v) {
  skupina* c = st.CurrentCluster;
  // A vertex that is not a member leaves the size, the title and the log untouched.
  if (c == nullptr || !RemoveFromRing(*c, v)) return false;
  --c->dimen;
  RenewClusterCountInTitle(*c);
  LogLine(st, "S " + Num(c->oznaka_tabele) + " DELCLS " + Num(v));
  return true;
}

// ---- Clusters made from other objects ----

skupina* ClusterFromPartition(State& st, const clu1& partition, std::string_view list) {
  // Checked before NewCluster, so a refused list leaves no empty cluster behind.
  if (!SelectionListValid(list)) {
    ShowWarning(st, BadSelectionListMessage(list));
    return nullptr;
  }
  RangeList ranges;
  ParseRangeList(list, ranges);
  skupina* c = NewCluster(st);
  for (int v = 1; v <= partition.dimen; ++v) {
    // Classes 2, 1, 2, 3 with the list "[2-3]" give the members 1, 3, 4.
    if (InRangeList(partition.p[v], ranges)) {
      AddToRing(c->k, v);
      ++c->dimen;
    }
  }
  const std::string cn = Num(partition.oznaka_tabele);
  SetClusterTitle(*c, "From Partition C" + cn + " " + std::string(list));
  LogLine(st, "S " + Num(c->oznaka_tabele) + " MCLS " + cn + " " + std::string(list) + " (" +
                  Num(c->dimen) + ")");
  return c;
}

bool ClusterFromPartitionDialog(State& st, std::string& listText) {
  if (st.CurrentPartition == nullptr) return false;
  if (!InputRangeList(st, "Select clusters", std::string(kRangeListPrompt), listText)) return false;
  // The list is asked for without brackets, and they are put on here because the check and the
  // parser get the bracketed form.
  return ClusterFromPartition(st, *st.CurrentPartition, "[" + listText + "]") != nullptr;
}

bool ClusterFromHierarchyNode(State& st, const std::string& name) {
  hier* h = st.CurrentHierarchy;
  vozel* start = nullptr;
  if (h != nullptr) FindHierarchyNodeByName(h->k, start, name);
  // Covers both a missing hierarchy and an unknown name, so h is not null from here on.
  if (start == nullptr) {
    ShowWarning(st, "Cluster " + name + " not found!");
    return false;
  }
  skupina* c = NewCluster(st);
  auto passedOver = [](const vozel* n) { return n->tip == Close || n->tip == Cut; };
  auto childOf = [](const vozel* n) { return ChildLinkOk(n, n->naprej) ? n->naprej : nullptr; };
  auto nextOf = [](const vozel* n) { return SiblingLinkOk(n, n->desno) ? n->desno : nullptr; };
  // A Close or Cut child (or sibling) is passed over in favour of its next
  // sibling, which is walked whatever its type; members are taken from plain
  // and Border nodes only. The start node's own siblings are not walked.
  std::vector<const vozel*> stack{start};
  while (!stack.empty()) {
    const vozel* n = stack.back();
    stack.pop_back();
    if (n->tip == Plain || n->tip == Border) {
      ForEachMember(n->cluster, [&](std::int32_t v) {
        AddToRing(c->k, v);
        ++c->dimen;
      });
    }
    // The sibling is pushed before the child, and the stack gives back the newest entry, so a
    // whole subtree is finished before the next sibling. A start node with children A and B, where
    // A has a child A1, yields the members of the start node, A, A1, B in that order.
    if (n != start) {
      const vozel* r = nextOf(n);
      // Only one node is stepped over. With the siblings Close, Cut, Plain the Cut node is pushed:
      // it gives no members itself, but its children and the Plain node are still reached through
      // it.
      if (r != nullptr && passedOver(r)) r = nextOf(r);
      if (r != nullptr) stack.push_back(r);
    }
    const vozel* ch = childOf(n);
    if (ch != nullptr && passedOver(ch)) ch = nextOf(ch);
    if (ch != nullptr) stack.push_back(ch);
  }
  SetClusterTitle(*c, "From hierarchy " + Num(h->oznaka_tabele) + " [" + name + "]");
  LogLine(st, "S " + Num(c->oznaka_tabele) + " HIECLS " + Num(h->oznaka_tabele) + " [" + LoggedText(name) +
                  "] (" + Num(c->dimen) + ")");
  return true;
}

skupina* CreateEmptyCluster(State& st) {
  skupina* c = NewCluster(st);
  c->vsebina = Num(c->oznaka_tabele) + ". Empty Cluster  (0)";
  LogLine(st, "S " + Num(c->oznaka_tabele) + " EMPTYCLS  (0)");
  return c;
}

skupina* CreateCompleteCluster(State& st, int n) {
  // Asked before anything is made, so a refusal leaves the list and the counter unchanged.
  if (!EnoughMemoryForValues(st, n, sizeof(stacktype))) return nullptr;
  skupina* c = NewCluster(st);
  for (int v = 1; v <= n; ++v) AddToRing(c->k, v);
  c->dimen = std::max(n, 0);
  c->vsebina = Num(c->oznaka_tabele) + ". Complete Cluster (" + Num(c->dimen) + ")";
  LogLine(st, "S " + Num(c->oznaka_tabele) + " COMCLS (" + Num(c->dimen) + ")");
  return c;
}

bool InCurrentCluster(const State& st, std::int32_t v) {
  const skupina* c = st.CurrentCluster;
  if (c == nullptr) return true;
  return RingContains(c->k, v);
}

std::vector<char> CurrentClusterMask(const State& st, int n) {
  const skupina* c = st.CurrentCluster;
  // One entry more than n, so that vertex numbers index it directly. Without a current cluster all
  // vertices count as members, as in InCurrentCluster.
  std::vector<char> mask(static_cast<std::size_t>(std::max(n, 0)) + 1, c == nullptr ? 1 : 0);
  if (c != nullptr)
    ForEachMember(c->k, [&](std::int32_t v) {
      // Members beyond n are dropped: members 2, 5, 9 with n = 5 set entries 2 and 5.
      if (v >= 1 && v <= n) mask[v] = 1;
    });
  mask[0] = 0;
  return mask;
}

bool WriteClusterAsNetwork(State& st, const std::string& fileName) {
  bool ok = true;
  const skupina* c = st.CurrentCluster;
  if (c == nullptr) return false;
  std::string name = fileName;
  // ".net" unless one of the last three characters before the end is ".".
  {
    std::size_t i = name.size();
    bool dot = false;
    for (int chars = 0; chars < 4 && i > 0; ++chars) {
      do {
        // Steps back over the continuation bytes of UTF-8, so that the loop counts characters and
        // not bytes.
        --i;
      } while (i > 0 && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80);
      // A dot in the very last place is not taken as an extension. "a.net" meets its dot as the
      // fourth character from the end and stays; "a.html" does not reach it and becomes
      // "a.html.net".
      if (chars >= 1 && name[i] == '.') dot = true;
    }
    if (!dot) name += ".net";
  }
  // The count in the header must equal the number of vertex lines, so it is taken from the ring
  // itself.
  const std::int64_t m = RingLength(c->k);
  // Its size is known exactly: refused at once where it would not fit.
  SaveLimit limit;
  if (!RoomForFile(st, name, NumberedVerticesNeed([&](auto emit) { ForEachMember(c->k, emit); }), limit))
    return false;
  TextWriter out;
  if (!out.Create(name, false)) {
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  out.Limit(limit);
  out.WriteOutputLine("*Vertices " + Num(m));
  std::int64_t j = 0;
  // Vertices are renumbered from 1 and keep their old number in the label: members 4 and 9 become
  // "1 v4" and "2 v9".
  ForEachMember(c->k, [&](std::int32_t v) { out.WriteOutputLine(Num(++j) + " v" + Num(v)); });
  out.WriteOutputLine("");
  if (!out.Close()) {
    WarnWriteFailure(st, out.FailureMessage());
    return false;
  }
  LogLine(st, "S " + Num(c->oznaka_tabele) + " WDEFLC \"" + LoggedQuotedText(name) + "\" (" + Num(c->dimen) + ")");
  return true;
}

// ---- The current cluster with a partition ----

clu1* PartitionFromCluster(State& st, int n) {
  const skupina* c = st.CurrentCluster;
  if (c == nullptr) return nullptr;
  if (n < 0) n = 0;
  // The dimension is typed (or read from a log line): it may not fit.
  clu1* p = TryNewPartition(st, n, true);
  if (p == nullptr) return nullptr;
  // Members beyond the dimension (or not positive) are left out.
  ForEachMember(c->k, [&](std::int32_t v) {
    if (v >= 1 && v <= n) p->p[v] = 1;
  });
  p->vsebina = Num(p->oznaka_tabele) + ". From cluster " + Num(c->oznaka_tabele) + " (" + Num(n) + ")";
  LogLine(st, "C " + Num(p->oznaka_tabele) + " MPAR " + Num(c->oznaka_tabele) + " (" + Num(n) + ")");
  return p;
}

bool PartitionFromClusterDialog(State& st) {
  if (st.CurrentCluster == nullptr) return false;
  std::int32_t n = 1;
  if (!InputInteger(st, "Dimension of partition", "", n)) return false;
  // The dialog refuses a negative dimension, whereas PartitionFromCluster itself treats it as 0.
  if (n < 0) {
    ShowWarning(st, "Dimension of partition must not be negative!");
    return false;
  }
  return PartitionFromCluster(st, n) != nullptr;
}

clu1* BinarizePartitionByCluster(State& st) {
  const skupina* s = st.CurrentCluster;
  const clu1* c = st.CurrentPartition;
  if (s == nullptr || c == nullptr) {
    ShowWarning(st, "Cluster and Partition needed!");
    return nullptr;
  }
  std::unordered_set<std::int32_t> members;
  ForEachMember(s->k, [&](std::int32_t v) { members.insert(v); });
  const int n = c->dimen;
  clu1* p = MakePartition(st, n);
  // The class of vertex i is looked up among the members, not i itself: with the member 2, the
  // classes 1, 2, 2 become 0, 1, 1. The set spares a walk of the ring per vertex.
  for (int i = 1; i <= n; ++i) p->p[i] = members.count(c->p[i]) ? 1 : 0;
  p->vsebina = Num(p->oznaka_tabele) + ". Binarized C" + Num(c->oznaka_tabele) +
               " according to Cluster" + Num(s->oznaka_tabele) + " (" + Num(n) + ")";
  LogLine(st, "C " + Num(p->oznaka_tabele) + " BINCLS " + Num(c->oznaka_tabele) + " " +
                  Num(s->oznaka_tabele) + " (" + Num(n) + ")");
  return p;
}

skupina* SubclusterByPartition(State& st, const clu1& partition, std::string_view list) {
  const skupina* s = st.CurrentCluster;
  if (s == nullptr) return nullptr;
  // Compared with the real length of the ring, because the loop below reads one partition value
  // per node and would otherwise run past the values.
  if (partition.dimen <= 0 || partition.dimen != RingLength(s->k)) {
    ShowWarning(st, "Partition and Cluster of equal size needed!");
    return nullptr;
  }
  if (!SelectionListValid(list)) {
    ShowWarning(st, BadSelectionListMessage(list));
    return nullptr;
  }
  RangeList ranges;
  ParseRangeList(list, ranges);
  const std::int32_t sn = s->oznaka_tabele;
  const stacktype* ring = s->k;
  skupina* r = NewCluster(st);
  int i = 0;
  ForEachMember(ring, [&](std::int32_t v) {
    ++i;
    // The value belongs to the place in the ring, not to the vertex number: members 7, 3, 9 with
    // the values 1, 2, 1 and the list "[1]" give 7, 9.
    if (InRangeList(partition.p[i], ranges)) {
      AddToRing(r->k, v);
      ++r->dimen;
    }
  });
  SetClusterTitle(*r, "Cluster S" + Num(sn) + " adjusted to Partition C" +
                          Num(partition.oznaka_tabele) + " " + std::string(list));
  LogLine(st, "S " + Num(r->oznaka_tabele) + " CLSADJ " + Num(sn) + " " +
                  Num(partition.oznaka_tabele) + " " + std::string(list) + " (" + Num(r->dimen) +
                  ")");
  return r;
}

bool SubclusterByPartitionDialog(State& st, std::string& proposal) {
  const skupina* s = st.CurrentCluster;
  const clu1* c = st.CurrentPartition;
  // The same size test as in SubclusterByPartition, made here too so that the user is not asked
  // for classes in vain.
  if (s == nullptr || c == nullptr || c->dimen <= 0 || c->dimen != RingLength(s->k)) {
    ShowWarning(st, "Partition and Cluster of equal size needed!");
    return false;
  }
  if (!InputRangeList(st, "Select clusters", std::string(kRangeListPrompt), proposal)) return false;
  return SubclusterByPartition(st, *c, "[" + proposal + "]") != nullptr;
}

}  // namespace vexal
