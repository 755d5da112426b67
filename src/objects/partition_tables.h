// Counting helpers of the partition commands that pair two partitions (the
// intersection, the crosstabulation): dense numbers for the distinct class
// values and the distinct pairs of two numberings. Everything is linear or
// n log n in the number of vertices, whatever the class values are; no table
// grows with the product of the numbers of classes unless it is small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexal {

// Numbers the distinct values of a[0..m) 0, 1, ... in increasing order of
// value: index[i] is the number of a[i], values[j] the value numbered j.
void NumberDistinctValues(const std::int32_t* a, std::size_t m, std::vector<std::int32_t>& index,
                          std::vector<std::int32_t>& values);

// The distinct pairs (r[i], c[i]), 0 <= r[i] < rows, 0 <= c[i] < columns,
// numbered 0, 1, ... in the order of their first occurrence: pair j is
// (row[j], column[j]) and occurs count[j] times.
struct PairCells {
  std::vector<std::int32_t> row, column;
  std::vector<std::int64_t> count;
};
// Fills `cells` and, when `group` is given, group[i] := the number of the
// pair at i.
void GroupPairs(const std::int32_t* r, const std::int32_t* c, std::size_t m, std::int32_t rows,
                std::int32_t columns, PairCells& cells, std::vector<std::int32_t>* group);

}  // namespace vexal
