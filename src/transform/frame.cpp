// Shared helpers of the network transformations.
#include "transform/frame.h"

#include <algorithm>
#include <limits>

#include "core/dialogs.h"
#include "core/memory.h"
#include "core/netops.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

std::string NumText(std::int64_t x) { return std::to_string(x); }

// The source number is read before the copy is made. The frame then takes whatever network is
// current: the copy, or the source itself when working in place.
TransformFrame BeginTransform(State& st, bool makeNew) {
  TransformFrame f;
  f.source = st.CurrentNetwork->oznaka_tabele;
  if (makeNew) CopyNetworkAddVertices(st, *st.CurrentNetwork, 0, true);
  f.net = st.CurrentNetwork;
  return f;
}

TransformFrame ResultFrame(std::int32_t source, net1* result) {
  TransformFrame f;
  f.source = source;
  f.net = result;
  return f;
}

// Source 2, result 4 with 10 vertices, text "Reordering of N" and tail " according to P3" give "4.
// Reordering of N2 according to P3 (10)". The size is read here, so the result must already have
// its final vertices.
void SetTransformTitle(const TransformFrame& f, std::string_view text, std::string_view tail) {
  std::string title = NumText(f.net->oznaka_tabele);
  title += ". ";
  title += text;
  title += NumText(f.source);
  title += tail;
  title += " (" + NumText(f.net->dimen) + ")";
  f.net->vsebina = std::move(title);
}

// The operands are appended straight after the source number and must bring their own leading
// space: " 3" gives "N 4 REOR 2 3 (10)".
void LogTransform(State& st, const TransformFrame& f, std::string_view keyword,
                  std::string_view operands) {
  std::string line = "N " + NumText(f.net->oznaka_tabele) + " ";
  line += keyword;
  line += " " + NumText(f.source);
  line += operands;
  line += " (" + NumText(f.net->dimen) + ")";
  LogLine(st, line);
}

bool OutputFits(State& st, std::uint64_t lineCount, std::uint64_t extraBytes) {
  // One network holds fewer than 2^31 lines (the width of a line link).
  const std::uint64_t maxLines = lines::kMask - 1;
  // Tested before the memory estimate, which multiplies the count by the bytes per line and so
  // works on a bounded number.
  if (lineCount > maxLines) {
    ShowWarning(st, "The result does not fit in memory: " +
                        NumText(static_cast<std::int64_t>(std::min<std::uint64_t>(lineCount, INT64_MAX))) +
                        " lines, more than one network can hold (" +
                        NumText(static_cast<std::int64_t>(maxLines)) + ").");
    return false;
  }
  const std::string shortage = MemoryShortage(st, "The result does not fit in memory", lineCount, "lines",
                                              lineCount * kBytesPerLine + extraBytes);
  if (!shortage.empty()) ShowWarning(st, shortage);
  return shortage.empty();
}

kazlinelab InternLineDescription(net1& net, std::string_view text) {
  if (text.empty() || net.descList == nullptr) return 0;
  // Looked up first, so that lines with equal text share one node; 0 stands for no description.
  kazlinelab node = net.descList->Find(text);
  if (node == 0) node = net.descList->Push(text);
  return node;
}

net1* NewNetworkOfVerticesBase(State& st, const net1& source, int n, int dimen2, bool relationNames) {
  net1* t = st.NewNetwork(n, dimen2);
  ClearVertexPointers(*t);
  if (relationNames) t->mulnet = source.mulnet;
  if (t->HasVertexData() && !source.HasVertexData()) CreateDefaultVertices(*t, "");
  return t;
}

// Stores the record without entering it in the rings of its end vertices; the links stay nil until
// Flush builds all rings at once.
void LineAdder::Write(int from, int to, int k, int nnum, double val, bool edge, kazlinelab node) {
  const linesp x = net_.pool.Allocate();
  lines& r = net_.L(x);
  FillLineRecord(r, from, to, k, nnum, val, edge);
  r.nexti = r.nextj = r.nextl = NilLine;
  if (node != 0 || net_.pool.HasDescriptions()) net_.pool.set_opis(x, node);
}

void LineAdder::Drop() {
  // Written lines without their rings would be counted but never walked.
  if (unlinked_) net_.pool.Clear();
  unlinked_ = false;
  batch_.clear();
}

// Lines stored by Write are linked in one pass, after which the adder goes over to batches.
// Otherwise the waiting batch is added line by line, in order.
void LineAdder::Flush() {
  if (unlinked_) {
    try {
      LinkRingsInSlotOrder(net_);
      // Inside the try, with unlinked_ still set, so that a failure here also makes Drop clear the
      // pool.
      batch_.reserve(kBatch);
    } catch (...) {
      Drop();
      throw;
    }
    unlinked_ = false;
    return;
  }
  const std::size_t count = batch_.size();
  auto prefetch = [&](std::size_t b) {
    const linesp a = net_.vl[batch_[b].from], c = net_.vl[batch_[b].to];
    if (a != NilLine) __builtin_prefetch(&net_.L(a), 1);
    if (c != NilLine) __builtin_prefetch(&net_.L(c), 1);
  };
  // The first kAhead entries are fetched here and each later one kAhead steps before its use, so
  // every entry is fetched once. This affects speed only.
  for (std::size_t b = 0; b < count && b < kAhead; ++b) prefetch(b);
  try {
    for (std::size_t b = 0; b < count; ++b) {
      if (b + kAhead < count) prefetch(b + kAhead);
      const Pending& p = batch_[b];
      AddLine(net_, p.from, p.to, p.k, p.nnum, p.val, p.edge, {}, p.node);
    }
  } catch (...) {
    // Forgets the whole batch, so a later Flush cannot add its first lines twice; the lines
    // already linked stay in the network.
    Drop();
    throw;
  }
  batch_.clear();
}

namespace {

inline std::size_t HashKey(std::uint64_t ab, std::uint32_t tag) {
  std::uint64_t h = ab * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(tag) + 0x632BE59BD9B4E019ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

// Sizes start at 1024 and double, so they remain powers of two and size - 1 works as a mask. Every
// entry is placed anew, because its slot depends on the mask.
void LineKeyTable::Grow() {
  std::vector<Slot> old(slots_.empty() ? 0 : slots_.size());
  old.swap(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{0, 0, 0});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.value == 0) continue;
    std::size_t h = HashKey(s.ab, s.tag) & mask;
    while (slots_[h].value != 0) h = (h + 1) & mask;
    slots_[h] = s;
  }
}

void LineKeyTable::Reserve(std::size_t count) {
  std::size_t size = 1024;
  while (size < 2 * count) size *= 2;
  if (size <= slots_.size()) return;
  // Entries already present must be carried over, which Grow does; an empty table is allocated at
  // its full size directly.
  if (count_ != 0) {
    while (slots_.size() < size) Grow();
    return;
  }
  slots_.assign(size, Slot{0, 0, 0});
}

void LineKeyTable::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{0, 0, 0});
  count_ = 0;
}

// Returns the value stored earlier when the key is known and ignores the new one. Values are
// stored plus one because 0 marks a free slot, so value must be below 2^32 - 1.
std::uint32_t LineKeyTable::FindOrInsert(std::uint32_t a, std::uint32_t b, std::uint32_t tag,
                                         std::uint32_t value, bool& inserted) {
  // At most half the slots are filled: with 1024 slots, the call after 512 entries doubles the
  // table. This gives an empty table its first slots and guarantees the probe below a free slot to
  // stop at.
  if (2 * (count_ + 1) > slots_.size()) Grow();
  // The order of the pair counts: (1, 2) and (2, 1) are different keys.
  const std::uint64_t ab = (static_cast<std::uint64_t>(a) << 32) | b;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t h = HashKey(ab, tag) & mask;; h = (h + 1) & mask) {
    Slot& s = slots_[h];
    if (s.value == 0) {
      s = {ab, tag, value + 1};
      ++count_;
      inserted = true;
      return value;
    }
    if (s.ab == ab && s.tag == tag) {
      inserted = false;
      return s.value - 1;
    }
  }
}

void VertexCopier::Copy(int v, int w) {
  const datav& s = source_.vd[v];
  datav& d = target_.vd[w];
  d.id = s.id;
  d.x = s.x;
  d.y = s.y;
  d.z = s.z;
  d.opis = 0;
  if (s.opis != 0) {
    if (cells_.size() < source_.descCells.size()) cells_.resize(source_.descCells.size(), 0);
    std::uint32_t& cell = cells_[s.opis];
    // cells_ maps a source cell to its copy, 0 meaning not copied yet, so vertices sharing a
    // description in the source share one in the target.
    if (cell == 0) cell = target_.NewDescriptionCell(source_.descCells[s.opis]);
    d.opis = cell;
  }
  d.koord = 0;
  if (s.koord != 0) {
    target_.koordLists.push_back(source_.koordLists[s.koord]);
    d.koord = static_cast<std::uint32_t>(target_.koordLists.size() - 1);
  }
}

}  // namespace vexal
