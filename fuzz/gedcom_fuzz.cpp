// Fuzzing of the GEDCOM readers: each input is a GEDCOM file; its last byte
// chooses the graph (Ore graph, P-graph, bipartite P-graph) and the Ore
// options. A network read is written as GEDCOM (the Ore writer) and read
// again as an Ore graph, which must succeed with the same vertices.
#include <cstdint>
#include <string_view>

#include "network_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzcheck::Session s(std::uint64_t{1} << 20);  // small record numbers: each input runs fast
  vexal::State& st = s.st;
  vexal::Options& o = st.options;
  if (size > 0) {
    const std::uint8_t b = data[size - 1];
    o.GedcomPgraph = (b & 1) != 0;
    o.GedcomBipartite = (b & 2) != 0;
    o.GedcomPgraphLabels = (b & 4) != 0;
    o.OreSexRelations = (b & 8) != 0;
    o.OreGodparents = (b & 16) != 0;
    o.EqualLineLabelsCheck = (b & 32) != 0;
  }
  int kind = 0;
  std::int32_t m = 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool ok = vexal::ReadNetworkFromMemory(st, bytes, "fuzz.ged", kind, m);
  fuzzcheck::CheckAfterRead(st, s.platform, ok);
  if (!ok || kind != vexal::kGedcom) return 0;
  const int n = st.CurrentNetwork->dimen;
  o.GedcomPgraph = false;
  const vexal::net1& back =
      fuzzcheck::WriteAndReadBack(st, vexal::FileGedcom, "tree.ged", vexal::kGedcom);
  fuzzcheck::Check(back.dimen == n);
  return 0;
}
