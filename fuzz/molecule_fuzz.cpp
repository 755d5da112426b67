// Fuzzing of the readers of graphs given by coordinates and adjacency: Zint
// graphs, molecule lists, ball-and-stick and MDL MOL files. The last byte of
// an input chooses the file's name (".zgr", ".bs", ".mol", or ending like
// the first line, as a molecule title does), which the detection of
// molecule titles compares with. A Zint graph read is written as a Zint
// graph and read again, with the same vertices and lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "network_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::Session s;
  vexal::State& st = s.st;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string name = "fuzz.zgr";
  if (size > 0) {
    const std::uint8_t b = data[size - 1];
    const char* names[] = {"fuzz.zgr", "fuzz.bs", nullptr, "fuzz.mol"};
    if (names[b & 3] != nullptr) {
      name = names[b & 3];
    } else {
      std::string_view first = bytes.substr(0, bytes.find('\n'));
      if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
      name = "x" + std::string(first.substr(first.size() > 4 ? first.size() - 4 : 0));
    }
    st.options.EqualLineLabelsCheck = (b & 4) != 0;
    st.options.LineReadThreshold = (b & 8) != 0 ? 1.5 : 0;
  }
  int kind = 0;
  std::int32_t m = 0;
  const bool ok = vexal::ReadNetworkFromMemory(st, bytes, name, kind, m);
  fuzzcheck::CheckAfterRead(st, s.platform, ok);
  if (!ok || kind != vexal::kAdjacencyLines) return 0;
  const int n = st.CurrentNetwork->dimen;
  const std::size_t lines = st.CurrentNetwork->LineCount();
  const vexal::net1& back =
      fuzzcheck::WriteAndReadBack(st, vexal::FileZint, "graph.zgr", vexal::kAdjacencyLines);
  fuzzcheck::Check(back.dimen == n && back.LineCount() == lines);
  return 0;
}
