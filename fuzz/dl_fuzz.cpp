// Fuzzing of the UCINET DL reader: each input is a DL file (the reader is
// the network reader, which tells the format from the content). A network
// read is written as DL and read again, which must give the same vertices
// and first mode.
#include <cstdint>
#include <string_view>

#include "network_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::Session s(std::uint64_t{1} << 20);  // few vertices: each input runs fast
  vexal::State& st = s.st;
  if (size > 0) {
    const std::uint8_t b = data[size - 1];
    st.options.SaveUnicode = (b & 1) != 0;
    st.VertexDataKept = (b & 2) == 0;
    st.options.LineReadThreshold = (b & 4) != 0 ? 1.5 : 0;
  }
  int kind = 0;
  std::int32_t m = 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool ok = vexal::ReadNetworkFromMemory(st, bytes, "fuzz.dat", kind, m);
  fuzzcheck::CheckAfterRead(st, s.platform, ok);
  // A full matrix has n * n entries: only small networks are written back.
  if (!ok || kind != vexal::kUcinetDl || st.CurrentNetwork->dimen > 300) return 0;
  const int n = st.CurrentNetwork->dimen, firstMode = st.CurrentNetwork->dimen2;
  const vexal::net1& back =
      fuzzcheck::WriteAndReadBack(st, vexal::FileUcinetDl, "dl.dat", vexal::kUcinetDl);
  fuzzcheck::Check(back.dimen == n && back.dimen2 == firstMode);
  return 0;
}
