// Coverage-guided fuzzing of the network reader: each input is the bytes of a
// network file, read from memory into a fresh State. Besides the sanitizers'
// findings, a read must either make sound networks or leave nothing; a
// network read, written in the native format, read and written again, gives
// the same file. Each input is read a second time with its lines parsed in
// tiny pieces on several threads, which must give the same network, report
// and messages.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "network_checks.h"

namespace {

// What a read leaves, as text.
std::string Outcome(const vexal::State& st, const vexal::ScriptedPlatform& p, bool ok, int kind,
                    std::int32_t m) {
  std::string s = std::to_string(ok) + " " + std::to_string(kind) + " " + std::to_string(m) +
                  " [" + st.CurrentLine + "]\n";
  for (const auto& net : st.Networks) {
    s += net->vsebina + " [" + net->mulnet + "] " + std::to_string(net->l) + "\n";
    for (std::size_t v = 1; v < net->vl.size(); ++v) s += std::to_string(net->vl[v]) + ",";
    for (vexal::linesp x = 1; x < net->pool.top(); ++x) {
      const vexal::lines& r = net->L(x);
      char buf[160];
      std::snprintf(buf, sizeof buf, "\n%u %u %u %u %u %u %d %a %u", r.ii, r.jj, r.nexti, r.nextj,
                    r.nextl, r.nnum, r.k, r.val, net->LineOpis(x));
      s += buf;
    }
    for (std::size_t v = 1; v < net->vd.size(); ++v) {
      const vexal::datav& d = net->vd[v];
      char buf[120];
      std::snprintf(buf, sizeof buf, " %a %a %a %u %u\n", d.x, d.y, d.z, d.opis, d.koord);
      s += d.id + buf;
    }
    for (const std::string& c : net->descCells) s += c + "\n";
  }
  for (std::size_t k = 1; k <= st.LineDescriptionList.size(); ++k)
    s += st.LineDescriptionList.op(static_cast<vexal::kazlinelab>(k)) + "\n";
  for (const std::string& line : st.report.Lines()) s += line + "\n";
  for (const auto& msg : p.messages) s += msg.text + "\n";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The lines in pieces: threads, window and piece sizes from the first byte.
  std::string inPieces;
  for (int pass = 0; pass < 2; ++pass) {
    fuzzcheck::Session s;
    vexal::State& st = s.st;
    const std::uint8_t b = size > 0 ? data[size - 1] : 0;
    st.options.EqualLineLabelsCheck = (b & 1) != 0;
    st.options.EqualVertexLabelsCheck = (b & 2) != 0;
    st.options.ReadSaveVertexLabels = (b & 4) == 0;
    st.VertexDataKept = (b & 8) == 0;
    st.options.LineReadThreshold = (b & 16) != 0 ? 1.5 : 0;
    const std::uint8_t f = size > 0 ? data[0] : 0;
    vexal::SetNetworkReadParallelism(
        pass == 0 ? vexal::NetworkReadParallelism{1, ~0ull, 0, 0}
                  : vexal::NetworkReadParallelism{2 + f % 3, 1, 1u + f % 97, 1u + f % 13});
    int kind = 0;
    std::int32_t m = 0;
    const bool ok = vexal::ReadNetworkFromMemory(
        st, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", kind, m);
    const std::string outcome = Outcome(st, s.platform, ok, kind, m);
    if (pass == 0) inPieces = outcome;
    else if (outcome != inPieces) std::abort();  // read otherwise in pieces
  }
  vexal::SetNetworkReadParallelism({});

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
