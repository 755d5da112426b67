// Coverage-guided fuzzing of the network reader: each input is the bytes of a
// network file, read from memory into a fresh State. Besides the sanitizers'
// findings, a read must either make one sound network or leave no network.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "fuzz_common.h"

namespace {

using fuzz::Check;

// Every line within 1..n, each once in the ring of all lines, every end once
// in a vertex ring.
void CheckNetwork(const vexal::net1& net) {
  const std::size_t count = net.LineCount();
  std::size_t seen = 0, ends = 0;
  vexal::ForEachLine(net, [&](vexal::linesp x) {
    const vexal::lines& r = net.L(x);
    Check(++seen <= count);
    Check(r.i() >= 1 && r.i() <= r.j() && r.j() <= net.dimen);
    ends += r.loop() ? 1 : 2;
  });
  Check(seen == count);
  std::size_t inRings = 0;
  for (int v = 1; v <= net.dimen; ++v) {
    vexal::ForEachLineAtVertex(net, v, vexal::ModeAll, [&](vexal::linesp) { ++inRings; });
    Check(inRings <= ends);
  }
  Check(inRings == ends);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::AnsweringPlatform platform;
  // Little memory, so that a large vertex count is refused rather than slow.
  platform.memory.totalPhys = std::uint64_t{1} << 30;
  platform.memory.availPhys = std::uint64_t{8} << 20;
  vexal::State st(platform);
  st.log.Assign("/dev/null");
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
  Check(!platform.busy);
  if (ok) {
    Check(st.Networks.size() == 1 && st.CurrentNetwork == st.Networks[0].get());
    Check(st.NetworkCounter == 2);
    CheckNetwork(*st.CurrentNetwork);
  } else {
    Check(st.Networks.empty() && st.CurrentNetwork == nullptr && st.NetworkCounter == 1);
  }
  return 0;
}
