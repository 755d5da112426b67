// Coverage-guided fuzzing of the network reader: each input is the bytes of a
// network file, read from memory into a fresh State. Besides the sanitizers'
// findings, a read must either make sound networks or leave nothing.
#include <cstdint>
#include <string_view>

#include "network_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::Session s;
  vexal::State& st = s.st;
  // The options the reader reads, taken from the last byte.
  if (size > 0) {
    const std::uint8_t b = data[size - 1];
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
  return 0;
}
