// Partition and permutation files: read, write back what was read, read that
// again: the same values, and the same file when written once more.
#include "fuzz_common.h"
#include "objects/partitions.h"

// Splits the input into file content and a last control byte, then passes the content through two
// sessions: the second reads only what the first wrote. Content the first read rejects ends the
// run quietly; later failures trip a check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Bit value 2 picks the kind: a last byte of 5 gives a partition, 6 a permutation.
  const bool partition = (data[size - 1] & 2) == 0;
  const std::string ext = partition ? ".clu" : ".per";
  const std::string input = fuzz::PathOf("in" + ext), first = fuzz::PathOf("first" + ext),
                    second = fuzz::PathOf("second" + ext);
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size - 1));

  fuzz::Session a;
  a.OptionsFrom(data[size - 1]);
  if (!vexal::ReadPartitionFile(a.st, input, partition)) return 0;
  fuzz::Check(!a.platform.busy);
  const vexal::clu1& read = partition ? *a.st.CurrentPartition : *a.st.CurrentPermutation;
  // One slot more than dimen: 3 needs 4.
  fuzz::Check(read.p.size() == static_cast<std::size_t>(read.dimen) + 1);
  fuzz::Check(vexal::WritePartitionFile(a.st, read, first, partition));

  fuzz::Session b;
  // Same options as the first session, so they cannot cause a difference.
  b.OptionsFrom(data[size - 1]);
  fuzz::Check(vexal::ReadPartitionFile(b.st, first, partition));
  const vexal::clu1& again = partition ? *b.st.CurrentPartition : *b.st.CurrentPermutation;
  fuzz::Check(again.dimen == read.dimen && again.p == read.p);
  fuzz::Check(vexal::WritePartitionFile(b.st, again, second, partition));
  // Compared with first, not input, whose layout may differ.
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
  return 0;
}
