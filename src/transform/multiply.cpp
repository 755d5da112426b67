// Networks as sparse matrices.
#include "transform/multiply.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/parallel.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "core/text.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// The rings of `net` sorted by neighbour into `order`, threaded into the
// network only by pending.Thread().
void SortRings(State& st, net1& net, SortedRings& order, PendingRingSorts& pending) {
  net1* keep = st.CurrentNetwork;
  st.CurrentNetwork = &net;
  SortLineRingsByNeighbour(st, false, false, false, &order, 0, &pending);
  st.CurrentNetwork = keep;
}

// The lines of v from the first position of its sorted ring, read from the
// order the sort gives rather than by walking the ring line by line. The
// records of the lines a little further on in that order (the next
// vertices' too) are asked for ahead of time: they lie anywhere.
template <class F>
void ForEachSortedLine(const net1& net, const SortedRings& order, int v, F&& f) {
  constexpr std::size_t kAhead = 16;
  const std::size_t size = order.lines.size();
  for (std::size_t k = order.start[v - 1]; k < order.start[v]; ++k) {
    if (k + kAhead < size) __builtin_prefetch(&net.L(order.lines[k + kAhead]));
    f(order.lines[k]);
  }
}

// Per row a list of (column, value), rows 1..rows, in one flat array.
struct RowLists {
  std::vector<std::size_t> start{0, 0};  // row r: [start[r], start[r + 1])
  std::vector<std::int32_t> column;
  std::vector<double> value;

  void BeginRow() { start.push_back(column.size()); }  // call once per row, in order
  void Add(std::int32_t c, double v) {
    column.push_back(c);
    value.push_back(v);
    ++start.back();
  }
  // The rows of `other` as the next rows.
  void Append(const RowLists& other) {
    const std::size_t base = column.size();
    for (std::size_t r = 2; r < other.start.size(); ++r) start.push_back(base + other.start[r]);
    column.insert(column.end(), other.column.begin(), other.column.end());
    value.insert(value.end(), other.value.begin(), other.value.end());
  }
  std::size_t Begin(int r) const { return start[static_cast<std::size_t>(r)]; }
  std::size_t End(int r) const { return start[static_cast<std::size_t>(r) + 1]; }
};

// The entries of each middle vertex c of a product, the lines leaving c in
// the second network by ascending other end as result columns and values,
// each in c's own stretch of that network's sorted ring order (room for
// all its lines): consecutive middle vertices are listed several threads
// at a time straight into place.
struct MiddleEntries {
  const std::vector<std::size_t>* start = nullptr;  // c's stretch begins at (*start)[c - 1]
  std::vector<std::size_t> end;                     // and its entries end at end[c]
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> column;
  std::vector<double, UninitializedAllocator<double>> value;
  std::size_t Begin(int c) const { return (*start)[static_cast<std::size_t>(c) - 1]; }
  std::size_t End(int c) const { return end[static_cast<std::size_t>(c)]; }
};

// A dense accumulator over the columns 1..width of one result row at a time:
// sums and the columns touched, which come out in ascending order.
class RowAccumulator {
 public:
  // The cells lie on huge pages where the system offers them: they are
  // read at random, and on small pages nearly every product would also
  // miss the address translation.
  explicit RowAccumulator(int width)
      : cells_(static_cast<Cell*>(AllocateHugePageBlock(Bytes(width), true)), Free{Bytes(width)}) {}
  // The memory of an accumulator of that width.
  static std::size_t Bytes(int width) { return (static_cast<std::size_t>(width) + 1) * sizeof(Cell); }
  void Begin(int row) {
    row_ = row;
    touched_.clear();
  }
  void Add(int column, double v) {
    Cell& c = cells_[column];
    if (c.stamp != row_) {
      c.stamp = row_;
      c.sum = 0;
      touched_.push_back(column);
    }
    c.sum += v;
  }
  // The touched columns in ascending order.
  const std::vector<std::int32_t>& Columns() {
    std::sort(touched_.begin(), touched_.end());
    return touched_;
  }
  double Sum(int column) const { return cells_[column].sum; }
  void AskAhead(int column) const { __builtin_prefetch(&cells_[column]); }

 private:
  // A column's sum beside the row that last touched it: one place in
  // memory for each product.
  struct Cell {
    double sum = 0;
    std::int32_t stamp = 0;
  };
  struct Free {
    std::size_t bytes;
    void operator()(Cell* p) const { FreeHugePageBlock(p, bytes); }
  };
  std::unique_ptr<Cell[], Free> cells_;
  std::vector<std::int32_t> touched_;
  std::int32_t row_ = 0;
};

// The sums of one result row of few products, in a small table of open
// addressing that stays in the nearest cache, where a dense accumulator
// would miss the cache at nearly every product. The cells come out by
// ascending column, each sum added up in the order of its products, as the
// dense accumulator gives them.
class SmallRowSums {
 public:
  // Below this many products a row is summed here.
  static constexpr std::uint64_t kMaxProducts = 4096;
  // Up to this many, the products themselves are sorted by column (an
  // insertion sort, which keeps the order of the products of a column) and
  // summed, which costs less than placing them in the table.
  static constexpr std::uint64_t kFewProducts = 32;

  void Begin(std::uint64_t products) {
    few_ = products <= kFewProducts;
    cells_.clear();
    if (few_) return;
    std::size_t size = 16;
    while (size < 2 * products) size <<= 1;
    if (slots_.size() < size) slots_.resize(size);
    mask_ = size - 1;
  }
  void Add(std::int32_t column, double v) {
    if (few_) {
      cells_.push_back({column, v});
      return;
    }
    std::size_t h = static_cast<std::size_t>(
                        (static_cast<std::uint64_t>(column) * 0x9E3779B97F4A7C15ull) >> 40) &
                    mask_;
    for (;;) {
      Slot& s = slots_[h];
      if (s.column == column) break;
      if (s.column == 0) {  // columns count from 1
        s.column = column;
        s.sum = 0;  // as the dense accumulator: 0 + v (a sum of -0 is 0)
        used_.push_back(h);
        break;
      }
      h = (h + 1) & mask_;
    }
    slots_[h].sum += v;
  }
  // Calls f(column, sum) by ascending column and empties the table.
  template <class F>
  void Take(F&& f) {
    if (few_) {
      const std::size_t count = cells_.size();
      for (std::size_t k = 1; k < count; ++k) {
        const Slot c = cells_[k];
        std::size_t q = k;
        for (; q > 0 && cells_[q - 1].column > c.column; --q) cells_[q] = cells_[q - 1];
        cells_[q] = c;
      }
      for (std::size_t k = 0; k < count;) {
        const std::int32_t column = cells_[k].column;
        double sum = 0;  // as the table: 0 + v
        for (; k < count && cells_[k].column == column; ++k) sum += cells_[k].sum;
        f(column, sum);
      }
      return;
    }
    for (const std::size_t h : used_) {
      cells_.push_back(slots_[h]);
      slots_[h].column = 0;
    }
    used_.clear();
    std::sort(cells_.begin(), cells_.end(),
              [](const Slot& a, const Slot& b) { return a.column < b.column; });
    for (const Slot& c : cells_) f(c.column, c.sum);
  }

 private:
  struct Slot {
    std::int32_t column = 0;
    double sum = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::size_t> used_;
  std::vector<Slot> cells_;  // the products of a row of few, or the cells taken
  std::size_t mask_ = 0;
  bool few_ = false;
};

// The cells of a product, the columns of each row ascending with their
// sums, each part of consecutive rows in a stretch of its own (room for as
// many cells as its rows have products): one block for all parts spares the
// page faults of a list per part.
struct ProductCells {
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> column;
  std::vector<double, UninitializedAllocator<double>> sum;
};

// Consecutive rows of a product, firstRow..lastRow, and where their cells
// lie.
struct RowPart {
  int firstRow = 1, lastRow = 0;
  std::size_t first = 0, cells = 0;   // cells first .. first + cells - 1
  std::vector<std::uint32_t> perRow;  // the number of cells of each row
};

// Writes the cells of the parts, in order, as lines (row -> column) of a
// network that never had a line.
void WriteRowParts(net1& net, std::vector<RowPart>& parts, const ProductCells& cells, bool edges) {
  std::vector<std::size_t> counts(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) counts[p] = parts[p].cells;
  WriteLinesInParts(net, counts, [&](int p, linesp x) {
    RowPart& part = parts[static_cast<std::size_t>(p)];
    std::size_t k = part.first;
    for (int a = part.firstRow; a <= part.lastRow; ++a)
      for (std::uint32_t c = part.perRow[static_cast<std::size_t>(a - part.firstRow)]; c > 0;
           --c, ++k, ++x)
        FillLineRecord(net.L(x), a, cells.column[k], 1, 1, cells.sum[k], edges);
    part = RowPart{};
  });
}

// The vertices of `source` from..to as vertices 1.. of `target` (from
// `offset` + 1 on).
void CopyVertices(const net1& source, int from, int to, net1& target, int offset) {
  if (!target.HasVertexData()) return;
  if (!source.HasVertexData()) {
    for (int v = from; v <= to; ++v) target.vd[offset + v - from + 1].id = "v" + NumText(offset + v - from + 1);
    return;
  }
  VertexCopier copier(source, target);
  for (int v = from; v <= to; ++v) copier.Copy(v, offset + v - from + 1);
}

}  // namespace

bool ProductKindFits(const net1& first, const net1& second, int kind) {
  const int nA = first.dimen, rA = first.dimen2, nB = second.dimen, rB = second.dimen2;
  switch (kind) {
    case ProductOneMode: return rA == 0 && rB == 0 && nA == nB;
    case ProductTwoModeSquare: return rA > 0 && rB > 0 && nA == nB && nA - rA == rB;
    case ProductTwoMode: return rA > 0 && rB > 0 && nA - rA == rB;
    default: return false;
  }
}

bool MultiplyNetworks(State& st, net1& first, net1& second, int kind) {
  if (!ProductKindFits(first, second, kind)) {
    ShowWarning(st, "Selected two Networks cannot be multiplied!");
    return false;
  }
  const int nA = first.dimen, rA = first.dimen2, nB = second.dimen, rB = second.dimen2;
  const bool oneMode = kind == ProductOneMode;
  const int rows = oneMode ? nA : rA;
  const int middle = oneMode ? nA : nA - rA;
  const int width = kind == ProductOneMode ? nA : kind == ProductTwoModeSquare ? nB - rB
                                                                                : rA + nB - rB;

  BeginCommand(st, "Multiplying matrices");
  ReportLine(st, "Lines around vertices in input networks sorted in ascending order");
  // The product reads its inputs in the sorted order, and their rings stay
  // sorted; they are threaded so only once the product is made, so that a
  // refusal for want of room, or the memory running out on the way, leaves
  // the inputs as they were.
  PendingRingSorts sorted;
  SortedRings firstOrder, secondOrder;
  if (&second != &first) {
    SortLineRingsOfTwoNetworks(st, second, secondOrder, first, firstOrder, "", 1000000, &sorted);
  } else {
    ReportLine(st, "");
    SortRings(st, first, firstOrder, sorted);
    ReportLine(st, "");
  }
  const SortedRings& bOrder = &second != &first ? secondOrder : firstOrder;

  // The lines leaving each middle vertex c in the second network, by
  // ascending other end, as result columns: consecutive middle vertices
  // several threads at a time.
  const int threads = ThreadCountFor(0, static_cast<double>(first.LineCount() + second.LineCount()));
  constexpr int kVerticesPerPiece = 8192;
  const int pieces = middle / kVerticesPerPiece + 1;
  MiddleEntries b;
  b.start = &bOrder.start;
  b.end.resize(static_cast<std::size_t>(middle) + 1);
  b.column.resize(bOrder.start[static_cast<std::size_t>(middle)]);
  b.value.resize(b.column.size());
  ForSources(threads, 0, pieces - 1, [&](int, int piece) {
    const int to = std::min(middle, (piece + 1) * kVerticesPerPiece - 1);
    for (int c = std::max(1, piece * kVerticesPerPiece); c <= to; ++c) {
      std::size_t k = b.Begin(c);
      auto add = [&](std::int32_t column, double value) {
        b.column[k] = column;
        b.value[k++] = value;
      };
      ForEachSortedLine(second, bOrder, c, [&](linesp x) {
        const lines& l = second.L(x);
        int tail, head;
        LineTailHead(l, tail, head);
        if (!l.edge() && tail != c) return;
        const int f = OtherEnd(l, c);
        if (oneMode) add(f, l.val);
        else if (f > rB) add(kind == ProductTwoModeSquare ? f - rB : rA + f - rB, l.val);
      });
      b.end[static_cast<std::size_t>(c)] = k;
    }
  });
  // The middle index of a line of the first network leaving row a; 0 when
  // the line is no matrix entry (a 2-mode line that does not reach a column).
  auto middleOf = [&](const lines& l, int a) -> int {
    int tail, head;
    LineTailHead(l, tail, head);
    if (!l.edge() && tail != a) return 0;
    const int x = OtherEnd(l, a);
    if (oneMode) return x;
    return x > rA ? x - rA : 0;
  };

  // The lines of the rows of the first network, row by row from the first
  // position of each ring: middle index (0: no matrix entry) and value, read
  // from the records once.
  const std::size_t rowEnd = firstOrder.start[static_cast<std::size_t>(rows)];
  // The products of each row are counted on the way: they measure its
  // share of the work.
  std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> mid(rowEnd);
  std::vector<double, UninitializedAllocator<double>> val(rowEnd);
  std::vector<std::uint64_t> rowWork(static_cast<std::size_t>(rows) + 1, 0);
  ForSources(threads, 0, rows / kVerticesPerPiece, [&](int, int piece) {
    const int to = std::min(rows, (piece + 1) * kVerticesPerPiece - 1);
    for (int a = std::max(1, piece * kVerticesPerPiece); a <= to; ++a) {
      std::size_t k = firstOrder.start[a - 1];
      std::uint64_t work = 0;
      ForEachSortedLine(first, firstOrder, a, [&](linesp x) {
        const lines& l = first.L(x);
        const int c = middleOf(l, a);
        if (c > 0) work += b.End(c) - b.Begin(c);
        mid[k] = c;
        val[k++] = l.val;
      });
      rowWork[static_cast<std::size_t>(a)] = work;
    }
  });
  // What the products of line k will read lies anywhere: it is asked for
  // ahead of time, in stages (the list of its middle vertex, then that
  // list, then the result cells it adds to).
  auto askAhead = [&](std::size_t k, const RowAccumulator* acc) {
    if (k + 16 < rowEnd && mid[k + 16] > 0) {
      __builtin_prefetch(&b.end[static_cast<std::size_t>(mid[k + 16])]);
      __builtin_prefetch(&(*b.start)[static_cast<std::size_t>(mid[k + 16]) - 1]);
    }
    if (k + 8 < rowEnd && mid[k + 8] > 0) {
      const std::size_t p = b.Begin(mid[k + 8]);
      __builtin_prefetch(b.column.data() + p);
      __builtin_prefetch(b.value.data() + p);
    }
    if (acc != nullptr && k + 4 < rowEnd && mid[k + 4] > 0)
      for (std::size_t q = b.Begin(mid[k + 4]); q < b.End(mid[k + 4]); ++q)
        acc->AskAhead(b.column[q]);
  };

  // The products are counted first: when even their number does not fit,
  // the distinct cells are counted exactly, row by row. Either bounds the
  // cells of each row. Until the lines are written, each cell is kept
  // (column and sum) in one block beside the records written from it, the
  // count of each row's cells and the result's vertices; each thread that
  // meets a row of many products sums it in an accumulator as wide as the
  // result.
  std::uint64_t bound = 0, denseRows = 0;
  for (int a = 1; a <= rows; ++a) {
    bound += rowWork[static_cast<std::size_t>(a)];
    if (rowWork[static_cast<std::size_t>(a)] >= SmallRowSums::kMaxProducts) ++denseRows;
  }
  constexpr std::uint64_t kCellBytes = sizeof(std::int32_t) + sizeof(double);
  const std::uint64_t resultVertices = static_cast<std::uint64_t>(oneMode ? nA : width) + 1;
  const std::uint64_t fixedBytes =
      std::min<std::uint64_t>(denseRows, static_cast<std::uint64_t>(ThreadCount(0))) *
          RowAccumulator::Bytes(width) +
      static_cast<std::uint64_t>(rows) * sizeof(std::uint32_t) +
      resultVertices * (sizeof(linesp) + (st.VertexDataKept ? sizeof(datav) : 0));
  auto needed = [&](std::uint64_t cells) { return cells * (kBytesPerLine + kCellBytes) + fixedBytes; };
  std::vector<std::uint64_t> rowCells;
  if (needed(bound) > MemoryRoom(st.platform.QueryMemory())) {
    RowAccumulator acc(width);
    rowCells.assign(static_cast<std::size_t>(rows) + 1, 0);
    std::uint64_t cells = 0;
    for (int a = 1; a <= rows; ++a) {
      acc.Begin(a);
      for (std::size_t k = firstOrder.start[a - 1]; k < firstOrder.start[a]; ++k)
        if (mid[k] > 0)
          for (std::size_t q = b.Begin(mid[k]); q < b.End(mid[k]); ++q) acc.Add(b.column[q], 0);
      rowCells[static_cast<std::size_t>(a)] = acc.Columns().size();
      cells += rowCells[static_cast<std::size_t>(a)];
    }
    bound = cells;
  }
  const std::vector<std::uint64_t>& rowRoom = rowCells.empty() ? rowWork : rowCells;
  if (!OutputFits(st, bound, needed(bound) - bound * kBytesPerLine)) {
    EndCommand(st);
    return false;
  }

  net1* result;
  if (oneMode) {
    result = CopyNetworkAddVertices(st, first, 0, false);
  } else if (kind == ProductTwoModeSquare) {
    result = st.NewNetwork(rA, 0);
    ClearVertexPointers(*result);
    CopyVertices(first, 1, rA, *result, 0);
  } else {
    result = st.NewNetwork(rA + nB - rB, rA);
    ClearVertexPointers(*result);
    CopyVertices(first, 1, rA, *result, 0);
    CopyVertices(second, rB + 1, nB, *result, rA);
  }

  // The rows in consecutive parts of about equal work, computed several
  // threads at a time, each part's cells kept apart; the parts are then
  // written as line records in the order of the rows, so the result is the
  // same however the threads ran.
  const int productThreads = ThreadCountFor(0, static_cast<double>(bound + rowEnd));
  const int partCount = std::max(1, std::min(rows, 16 * productThreads));
  std::vector<RowPart> parts(static_cast<std::size_t>(partCount));
  {
    const double total = static_cast<double>(bound) + rows;
    int a = 1;
    double done = 0;
    for (int p = 0; p < partCount; ++p) {
      RowPart& part = parts[static_cast<std::size_t>(p)];
      part.firstRow = a;
      const double until = total * (p + 1) / partCount;
      while (a <= rows && (p == partCount - 1 || done < until)) {
        done += static_cast<double>(rowWork[static_cast<std::size_t>(a)]) + 1;
        ++a;
      }
      part.lastRow = a - 1;
    }
  }
  ProductCells cells;
  {
    std::size_t room = 0;
    for (RowPart& part : parts) {
      part.first = room;
      for (int a = part.firstRow; a <= part.lastRow; ++a) room += rowRoom[static_cast<std::size_t>(a)];
      part.perRow.reserve(static_cast<std::size_t>(part.lastRow - part.firstRow + 1));
    }
    cells.column.resize(room);
    cells.sum.resize(room);
  }
  // Per thread: a small table for the rows of few products, the dense
  // accumulator (made when first needed) for the others.
  struct Summing {
    SmallRowSums small;
    std::unique_ptr<RowAccumulator> dense;
  };
  std::vector<Summing> accumulators(static_cast<std::size_t>(productThreads));
  std::atomic<int> rowsDone{0};
  ForSources(productThreads, 0, partCount - 1, [&](int t, int p) {
    Summing& summing = accumulators[static_cast<std::size_t>(t)];
    RowPart& part = parts[static_cast<std::size_t>(p)];
    auto keep = [&](std::int32_t column, double sum) {
      cells.column[part.first + part.cells] = column;
      cells.sum[part.first + part.cells++] = sum;
    };
    for (int a = part.firstRow; a <= part.lastRow; ++a) {
      const std::size_t before = part.cells;
      const std::uint64_t products = rowWork[static_cast<std::size_t>(a)];
      if (products < SmallRowSums::kMaxProducts) {
        SmallRowSums& acc = summing.small;
        acc.Begin(products);
        for (std::size_t k = firstOrder.start[a - 1]; k < firstOrder.start[a]; ++k) {
          askAhead(k, nullptr);
          const int c = mid[k];
          if (c == 0) continue;
          for (std::size_t q = b.Begin(c); q < b.End(c); ++q) acc.Add(b.column[q], val[k] * b.value[q]);
        }
        acc.Take(keep);
      } else {
        if (!summing.dense) summing.dense = std::make_unique<RowAccumulator>(width);
        RowAccumulator& acc = *summing.dense;
        acc.Begin(a);
        for (std::size_t k = firstOrder.start[a - 1]; k < firstOrder.start[a]; ++k) {
          askAhead(k, &acc);
          const int c = mid[k];
          if (c == 0) continue;
          for (std::size_t q = b.Begin(c); q < b.End(c); ++q) acc.Add(b.column[q], val[k] * b.value[q]);
        }
        for (const std::int32_t column : acc.Columns()) keep(column, acc.Sum(column));
      }
      part.perRow.push_back(static_cast<std::uint32_t>(part.cells - before));
    }
    rowsDone += part.lastRow - part.firstRow + 1;
    // As a walk of the rows in order would, from every 1024th row.
    if (t == 0 && (part.lastRow >> 10) > ((part.firstRow - 1) >> 10))
      ReportProgress(st, static_cast<double>(rowsDone) / rows);
  });
  accumulators.clear();
  WriteRowParts(*result, parts, cells, kind == ProductTwoMode);
  ReportLine(st, " " + RealToStr(7, 2, 100) + "% finished.");
  const std::string d = " (" + NumText(result->dimen) + ")";
  result->vsebina = NumText(result->oznaka_tabele) + ". Multiplying N" +
                    NumText(first.oznaka_tabele) + " * N" + NumText(second.oznaka_tabele) +
                    (kind == ProductTwoMode ? " [2-Mode]" : " [1-Mode]") + d;
  LogLine(st, "N " + NumText(result->oznaka_tabele) + " MULTIPLYNET " +
                  NumText(first.oznaka_tabele) + " " + NumText(second.oznaka_tabele) + " " +
                  NumText(kind) + d);
  sorted.Thread();
  EndCommand(st);
  return true;
}

namespace {

// A 2-mode network whose every line joins a row with a column; otherwise
// the warning.
bool IsAffiliationNetwork(State& st, const net1& net) {
  if (net.dimen2 > 0 && IsTwoModeConsistent(net)) return true;
  ShowWarning(st, "Selected network is not a 2-Mode network!");
  return false;
}

// The lines of every middle vertex (the columns when the rows are wanted,
// the rows otherwise), each as the result vertex of its other end and its
// value; `sorted` takes each ring from its first position, otherwise in the
// walk order (the newest line first).
RowLists MiddleLists(const net1& net, bool rows, const SortedRings* sorted) {
  const int r = net.dimen2, n = net.dimen;
  const int from = rows ? r + 1 : 1, to = rows ? n : r;
  RowLists lists;
  for (int g = from; g <= to; ++g) {
    lists.BeginRow();
    auto take = [&](linesp x) {
      const lines& l = net.L(x);
      const int o = OtherEnd(l, g);
      lists.Add(rows ? o : o - r, l.val);
    };
    if (sorted != nullptr) ForEachSortedLine(net, *sorted, g, take);
    else ForEachLineAtVertex(net, g, ModeAll, take);
  }
  return lists;
}

// The number of pairs of lines at a common middle vertex (each line with the
// later ones, and with itself when loops), and, when those do not fit, the
// number of distinct pairs of result vertices they join.
std::uint64_t CountPairs(State& st, const RowLists& lists, int width, bool loops, bool distinct) {
  std::uint64_t pairs = 0;
  const int count = static_cast<int>(lists.start.size()) - 2;
  for (int g = 1; g <= count; ++g) {
    const std::uint64_t d = lists.End(g) - lists.Begin(g);
    pairs += loops ? d * (d + 1) / 2 : d * (d - (d > 0 ? 1 : 0)) / 2;
  }
  if (!distinct || pairs * kBytesPerLine <= MemoryRoom(st.platform.QueryMemory())) return pairs;
  // Each unordered pair {u, w} counted once, at its smaller end.
  std::vector<std::size_t> start(static_cast<std::size_t>(width) + 2, 0);
  std::vector<std::pair<std::int32_t, std::int32_t>> at;  // (middle, position) per end
  std::vector<std::vector<std::int32_t>> sortedEnds(static_cast<std::size_t>(count) + 1);
  for (int g = 1; g <= count; ++g) {
    auto& e = sortedEnds[g];
    e.assign(lists.column.begin() + static_cast<long>(lists.Begin(g)),
             lists.column.begin() + static_cast<long>(lists.End(g)));
    std::sort(e.begin(), e.end());
    for (std::int32_t u : e) ++start[u + 1];
  }
  for (int u = 1; u <= width + 1; ++u) start[u] += start[u - 1];
  at.resize(start[width + 1]);
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (int g = 1; g <= count; ++g)
      for (std::size_t p = 0; p < sortedEnds[g].size(); ++p)
        at[fill[sortedEnds[g][p]]++] = {g, static_cast<std::int32_t>(p)};
  }
  RowAccumulator acc(width);
  std::uint64_t cells = 0;
  for (int u = 1; u <= width; ++u) {
    acc.Begin(u);
    for (std::size_t k = start[u]; k < start[u + 1]; ++k) {
      const auto& e = sortedEnds[at[k].first];
      for (std::size_t q = static_cast<std::size_t>(at[k].second) + (loops ? 0 : 1); q < e.size(); ++q)
        acc.Add(e[q], 0);
    }
    cells += acc.Columns().size();
  }
  return cells;
}

net1* AffiliationResult(State& st, const net1& s, bool rows) {
  const int r = s.dimen2, n = s.dimen;
  const int m = rows ? r : n - r;
  net1* result = st.NewNetwork(m, 0);
  ClearVertexPointers(*result);
  CopyVertices(s, rows ? 1 : r + 1, rows ? r : n, *result, 0);
  return result;
}

void TitleAffiliation(State& st, net1& result, const net1& s, bool rows, const std::string& relations,
                      const std::string& keyword, const std::string& operands) {
  const std::string d = " (" + NumText(result.dimen) + ")";
  result.vsebina = NumText(result.oznaka_tabele) + ". Network from " + (rows ? "ROWS" : "COLS") +
                   " in affiliation network N" + NumText(s.oznaka_tabele) + relations + d;
  LogLine(st, "N " + NumText(result.oznaka_tabele) + " " + keyword + " " +
                  NumText(s.oznaka_tabele) + operands + d);
}

const char* Truth(bool b) { return b ? "TRUE" : "FALSE"; }

}  // namespace

bool AffiliationToOneModeValued(State& st, bool rows, bool loops) {
  net1& s = *st.CurrentNetwork;
  if (!IsAffiliationNetwork(st, s)) return false;
  const int r = s.dimen2, n = s.dimen;
  const int m = rows ? r : n - r;
  // Read in sorted order, the rings threaded so once the network is made
  // (as in the product of two networks).
  PendingRingSorts sorted;
  SortedRings order;
  SortRings(st, s, order, sorted);
  const RowLists lists = MiddleLists(s, rows, &order);
  if (!OutputFits(st, CountPairs(st, lists, m, loops, true))) return false;
  BeginCommand(st, "Generating 1-mode network from 2-mode network");
  const double started = st.platform.Now();
  net1& source = s;  // the result becomes current
  net1* result = AffiliationResult(st, source, rows);

  // For every result vertex u, the entries (lines) that end at u, in the
  // order of their middle vertices and their places there.
  const std::size_t entries = lists.column.size();
  std::vector<std::size_t> start(static_cast<std::size_t>(m) + 2, 0);
  for (std::size_t k = 0; k < entries; ++k) ++start[lists.column[k] + 1];
  for (int u = 1; u <= m + 1; ++u) start[u] += start[u - 1];
  std::vector<std::size_t> at(entries), endOf(entries);
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    const int count = static_cast<int>(lists.start.size()) - 2;
    for (int g = 1; g <= count; ++g)
      for (std::size_t k = lists.Begin(g); k < lists.End(g); ++k) {
        at[fill[lists.column[k]]++] = k;
        endOf[k] = lists.End(g);
      }
  }
  ReportLine(st, " Generating lines....." + RealToStr(7, 2, 100) + "% finished. Time spent: " +
                     ElapsedText(started, st.platform.Now()).substr(0, 50));
  RowAccumulator acc(m);
  {
    LineAdder add(*result);
    for (int u = 1; u <= m; ++u) {
      acc.Begin(u);
      for (std::size_t k = start[u]; k < start[u + 1]; ++k) {
        const std::size_t p = at[k];
        const double x = lists.value[p];
        for (std::size_t q = p + (loops ? 0 : 1); q < endOf[p]; ++q)
          acc.Add(lists.column[q], x * lists.value[q]);
      }
      for (const std::int32_t w : acc.Columns())
        if (acc.Sum(w) != 0) add.Add(u, w, 1, 1, acc.Sum(w), true, 0);
    }
  }
  ReportLine(st, " Generating network..." + RealToStr(7, 2, 100) + "% finished. Time spent: " +
                     ElapsedText(started, st.platform.Now()).substr(0, 50));
  TitleAffiliation(st, *result, source, rows, "", "AFFILMULT",
                   std::string(" ") + Truth(rows) + " " + Truth(loops));
  sorted.Thread();
  EndCommand(st);
  return true;
}

bool AffiliationToOneModeMultipleLines(State& st, bool rows, bool loops, bool multipleLines,
                                       bool multiRelational) {
  net1& s = *st.CurrentNetwork;
  if (!IsAffiliationNetwork(st, s)) return false;
  const int r = s.dimen2, n = s.dimen;
  const int m = rows ? r : n - r;
  const int from = rows ? r + 1 : 1;
  const clu1* c = multiRelational ? st.CurrentPartition : nullptr;
  if (multiRelational) {
    if (c == nullptr || c->dimen != n) {
      ShowWarning(st, "Network and Partition of equal size needed!");
      return false;
    }
    for (int v = from; v < from + (rows ? n - r : r); ++v)
      if (c->p[v] < 0 || c->p[v] > 65535) {
        ShowWarning(st, "The class " + NumText(c->p[v]) + " of vertex " + NumText(v) +
                            " is no relation number (0..65535)!");
        return false;
      }
  }
  const RowLists lists = MiddleLists(s, rows, nullptr);
  const std::uint64_t pairs = CountPairs(st, lists, m, loops, !multipleLines);
  if (!OutputFits(st, pairs)) return false;
  BeginCommand(st, "Generating 1-mode network from 2-mode network");
  net1& source = s;
  net1* result = AffiliationResult(st, source, rows);
  {
    LineAdder add(*result);
    // Without multiple lines: the edges in the order of their first pair,
    // counted up as their pairs recur, and added once all are known. The
    // table has room at once for as many edges as there are pairs (or
    // distinct pairs, where CountPairs counted those), which the lines made
    // of them outweigh.
    LineKeyTable made;
    if (!multipleLines) made.Reserve(static_cast<std::size_t>(pairs));
    std::vector<std::pair<std::int32_t, std::int32_t>> edgeEnds;
    std::vector<double> edgeCount;
    const int count = static_cast<int>(lists.start.size()) - 2;
    for (int g = 1; g <= count; ++g) {
      ReportProgress(st, static_cast<double>(g) / count);
      const int i = from + g - 1;
      kazlinelab label = 0;
      int relation = 1;
      if (multipleLines) {
        const std::string name = source.HasVertexData() ? source.vd[i].id : NumText(i);
        label = InternLineDescription(*result, " l \"" + name + "\"");
        if (multiRelational) relation = c->p[i];
      }
      for (std::size_t p = lists.Begin(g); p < lists.End(g); ++p)
        for (std::size_t q = p + (loops ? 0 : 1); q < lists.End(g); ++q) {
          const int u = lists.column[p], w = lists.column[q];
          if (multipleLines) {
            add.Add(u, w, 1, relation, lists.value[p] * lists.value[q], true, label);
            continue;
          }
          bool inserted = false;
          const std::uint32_t e =
              made.FindOrInsert(static_cast<std::uint32_t>(std::min(u, w)),
                                static_cast<std::uint32_t>(std::max(u, w)), 0,
                                static_cast<std::uint32_t>(edgeEnds.size()), inserted);
          if (inserted) {
            edgeEnds.push_back({u, w});
            edgeCount.push_back(1);
          } else {
            edgeCount[e] += 1;
          }
        }
    }
    for (std::size_t e = 0; e < edgeEnds.size(); ++e)
      add.Add(edgeEnds[e].first, edgeEnds[e].second, 1, 1, edgeCount[e], true, 0);
  }
  ReportLine(st, " " + RealToStr(7, 2, 100) + "% finished.");
  const std::string flags = std::string(" ") + Truth(rows) + " " + Truth(loops) + " " +
                            Truth(multipleLines);
  if (multiRelational)
    TitleAffiliation(st, *result, source, rows,
                     " relations determined by C" + NumText(c->oznaka_tabele), "AFFILMRN",
                     " " + NumText(c->oznaka_tabele) + flags);
  else
    TitleAffiliation(st, *result, source, rows, "", "AFFIL", flags);
  EndCommand(st);
  return true;
}

}  // namespace vexal
