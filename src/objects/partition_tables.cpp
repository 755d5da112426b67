// Counting helpers of the commands that pair two partitions (intersection, crosstabulation).
#include "objects/partition_tables.h"

#include <algorithm>

#include "core/memory.h"

namespace vexal {

namespace {

// Tables up to this many entries per value counted are used directly.
std::size_t DirectLimit(std::size_t m) { return 4 * m + (std::size_t{1} << 20); }

// Sorts keys by their upper 32 bits (least significant digit first, a byte
// per pass; passes whose byte is the same in every key are skipped).
void RadixSortByUpperHalf(std::vector<std::uint64_t>& keys) {
  std::vector<std::uint64_t> tmp(keys.size());
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t count[257] = {};
    for (const std::uint64_t k : keys) ++count[((k >> shift) & 0xFF) + 1];
    bool trivial = false;
    for (int b = 1; b <= 256; ++b)
      if (count[b] == keys.size()) trivial = true;
    if (trivial) continue;
    for (int b = 1; b <= 256; ++b) count[b] += count[b - 1];
    for (const std::uint64_t k : keys) tmp[count[(k >> shift) & 0xFF]++] = k;
    keys.swap(tmp);
  }
}

}  // namespace

void NumberDistinctValues(const std::int32_t* a, std::size_t m, std::vector<std::int32_t>& index,
                          std::vector<std::int32_t>& values) {
  AssignWithHugePages(index, m, std::int32_t{0});
  values.clear();
  if (m == 0) return;
  const auto [lo, hi] = std::minmax_element(a, a + m);
  const std::int64_t low = *lo;
  const std::uint64_t range = static_cast<std::uint64_t>(std::int64_t{*hi} - low) + 1;
  if (range <= DirectLimit(m)) {
    std::vector<std::int32_t> number(range, -1);
    for (std::size_t i = 0; i < m; ++i) number[static_cast<std::size_t>(a[i] - low)] = 0;
    for (std::size_t x = 0; x < range; ++x)
      if (number[x] == 0) {
        number[x] = static_cast<std::int32_t>(values.size());
        values.push_back(static_cast<std::int32_t>(low + static_cast<std::int64_t>(x)));
      }
    for (std::size_t i = 0; i < m; ++i) index[i] = number[static_cast<std::size_t>(a[i] - low)];
    return;
  }
  // Values spread far wider than their number: sort (value, position).
  std::vector<std::uint64_t> keys(m);
  for (std::size_t i = 0; i < m; ++i)
    keys[i] = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a[i]) ^ 0x80000000u) << 32) |
              static_cast<std::uint64_t>(i);
  RadixSortByUpperHalf(keys);
  std::uint64_t previous = ~std::uint64_t{0};
  for (const std::uint64_t k : keys) {
    const std::uint64_t value = k >> 32;
    if (value != previous) {
      values.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^ 0x80000000u));
      previous = value;
    }
    index[static_cast<std::size_t>(k & 0xFFFFFFFFu)] = static_cast<std::int32_t>(values.size() - 1);
  }
}

void GroupPairs(const std::int32_t* r, const std::int32_t* c, std::size_t m, std::int32_t rows,
                std::int32_t columns, PairCells& cells, std::vector<std::int32_t>* group) {
  cells.row.clear();
  cells.column.clear();
  cells.count.clear();
  if (group != nullptr) AssignWithHugePages(*group, m, std::int32_t{0});
  if (m == 0 || rows <= 0 || columns <= 0) return;

  // A table of all pairs while it is no larger than the positions (or small).
  const std::uint64_t product = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns);
  if (product <= m + (std::size_t{1} << 20)) {
    std::vector<std::int32_t> number;
    AssignWithHugePages(number, static_cast<std::size_t>(product), std::int32_t{-1});
    // Room for every pair that can occur, taken at once.
    const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(product, m));
    auto room = [most](auto& v) {
      v.reserve(most);
      AdviseHugePages(v);
    };
    room(cells.row);
    room(cells.column);
    room(cells.count);
    for (std::size_t i = 0; i < m; ++i) {
      std::int32_t& g = number[static_cast<std::size_t>(r[i]) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(c[i])];
      if (g < 0) {
        g = static_cast<std::int32_t>(cells.count.size());
        cells.row.push_back(r[i]);
        cells.column.push_back(c[i]);
        cells.count.push_back(0);
      }
      ++cells.count[static_cast<std::size_t>(g)];
      if (group != nullptr) (*group)[i] = g;
    }
    return;
  }

  // Too many row and column pairs for a table: bucket the positions by row
  // (keeping their order), then number the columns met within each row.
  std::vector<std::size_t> start(static_cast<std::size_t>(rows) + 1, 0);
  for (std::size_t i = 0; i < m; ++i) ++start[static_cast<std::size_t>(r[i]) + 1];
  for (std::size_t x = 1; x < start.size(); ++x) start[x] += start[x - 1];
  std::vector<std::uint32_t> order(m);
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < m; ++i) order[next[static_cast<std::size_t>(r[i])]++] = static_cast<std::uint32_t>(i);
  }
  std::vector<std::int32_t> seenInRow(static_cast<std::size_t>(columns), -1);
  std::vector<std::int32_t> slot(static_cast<std::size_t>(columns), 0);
  std::vector<std::int32_t> provisional(m);
  PairCells byRow;
  for (std::int32_t row = 0; row < rows; ++row) {
    for (std::size_t x = start[static_cast<std::size_t>(row)]; x < start[static_cast<std::size_t>(row) + 1]; ++x) {
      const std::size_t i = order[x];
      const std::size_t col = static_cast<std::size_t>(c[i]);
      if (seenInRow[col] != row) {
        seenInRow[col] = row;
        slot[col] = static_cast<std::int32_t>(byRow.count.size());
        byRow.row.push_back(row);
        byRow.column.push_back(c[i]);
        byRow.count.push_back(0);
      }
      ++byRow.count[static_cast<std::size_t>(slot[col])];
      provisional[i] = slot[col];
    }
  }
  // Renumber the pairs in the order of their first occurrence.
  std::vector<std::int32_t> renumbered(byRow.count.size(), -1);
  const std::size_t k = byRow.count.size();
  cells.row.resize(k);
  cells.column.resize(k);
  cells.count.resize(k);
  std::int32_t next = 0;
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t p = static_cast<std::size_t>(provisional[i]);
    if (renumbered[p] < 0) {
      renumbered[p] = next;
      cells.row[static_cast<std::size_t>(next)] = byRow.row[p];
      cells.column[static_cast<std::size_t>(next)] = byRow.column[p];
      cells.count[static_cast<std::size_t>(next)] = byRow.count[p];
      ++next;
    }
    if (group != nullptr) (*group)[i] = renumbered[p];
  }
}

}  // namespace vexal
