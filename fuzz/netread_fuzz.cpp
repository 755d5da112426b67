// Coverage-guided fuzzing of the network reader: each input is the bytes of a
// network file, read from memory into a fresh State. Besides the sanitizers'
// findings, a read must either make sound networks or leave nothing; a
// network read, written in the native format, read and written again, gives
// the same file.
#include <cstdint>
#include <string_view>

#include "network_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::Session s;
  vexal::State& st = s.st;
  // The options the reader and the writer read, taken from the last byte.
  int type = vexal::FileArcsEdges;
  if (size > 0) {
    const std::uint8_t b = data[size - 1];
    static constexpr int kTypes[] = {vexal::FileArcsEdges, vexal::FileLists, vexal::FileListsMin,
                                     vexal::FileValuedMatrix};
    type = kTypes[b >> 6];
    if (type == vexal::FileValuedMatrix && (b & 1) == 0) type = vexal::FileBinaryMatrix;
    st.options.SaveUnicode = (b & 32) != 0;
    st.options.EqualLineLabelsCheck = (b & 1) != 0;
    st.options.EqualVertexLabelsCheck = (b & 2) != 0;
    st.options.ReadSaveVertexLabels = (b & 4) == 0;
    st.VertexDataKept = (b & 8) == 0;
    st.options.LineReadThreshold = (b & 16) != 0 ? 1.5 : 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int kind = 0;
  std::int32_t m = 0;
  const bool ok = vexal::ReadNetworkFromMemory(st, bytes, "fuzz", kind, m);
  fuzzcheck::CheckAfterRead(st, s.platform, ok);
  if (!ok) return 0;
  // A matrix has n * n entries: only small networks are written as one.
  const bool matrix = type == vexal::FileValuedMatrix || type == vexal::FileBinaryMatrix;
  if (matrix && st.CurrentNetwork->dimen > 300) return 0;
  // The read threshold drops lines of the input: what was written of those
  // kept is read back whole (a binary matrix writes every value as 1).
  st.options.LineReadThreshold = 0;
  fuzzcheck::CheckStableNativeFile(st, *st.CurrentNetwork, type);
  return 0;
}
