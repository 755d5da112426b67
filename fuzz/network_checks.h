// What every fuzz target of the network readers checks: a platform that
// answers every question without ending the run, a State with little memory
// (so that a large count is refused rather than slow), and the soundness of
// the networks made or the absence of anything after a failed read.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "platform/scripted.h"

namespace fuzzcheck {

// Answers every question with its first button or Cancel: the readers ask
// none, but a question must never end the run.
class AnsweringPlatform : public vexal::ScriptedPlatform {
 public:
  AnsweringPlatform() {
    memory.totalPhys = std::uint64_t{1} << 30;
    memory.availPhys = std::uint64_t{8} << 20;
  }
  vexal::Button Message(const vexal::MessageRequest& r) override {
    ++shown;
    return r.buttons.empty() ? vexal::Button::Ok : r.buttons.front();
  }
  std::optional<std::string> InputQuery(const vexal::InputRequest&) override { return {}; }
  std::optional<vexal::FileAnswer> OpenFile(const vexal::FileRequest&) override { return {}; }
  std::optional<vexal::FileAnswer> SaveFile(const vexal::FileRequest&) override { return {}; }
  std::optional<std::string> SelectDirectory(const std::string&, const std::string&) override {
    return {};
  }
  std::optional<std::uint32_t> ChooseColour(std::uint32_t) override { return {}; }
  std::optional<vexal::FontSpec> ChooseFont(const vexal::FontSpec&) override { return {}; }
  int shown = 0;
};

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Every line within 1..n, each once in the ring of all lines, every end once
// in a vertex ring.
inline void CheckNetwork(const vexal::net1& net) {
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
  if (net.HasVertexData()) {
    Check(net.vd.size() == static_cast<std::size_t>(net.dimen) + 1);
    for (int v = 1; v <= net.dimen; ++v) Check(net.vd[v].opis < net.descCells.size());
  }
}

// After a read: either every network is sound and the objects made belong
// to the current network's dimension, or nothing was made at all.
inline void CheckAfterRead(const vexal::State& st, const AnsweringPlatform& p, bool ok) {
  Check(!p.busy);
  if (!ok) {
    Check(st.Networks.empty() && st.CurrentNetwork == nullptr && st.NetworkCounter == 1);
    Check(st.Partitions.empty() && st.Vectors.empty());
    Check(st.PartitionCounter == 1 && st.VectorCounter == 1);
    return;
  }
  Check(!st.Networks.empty() && st.CurrentNetwork == st.Networks.back().get());
  Check(st.NetworkCounter == static_cast<std::int32_t>(st.Networks.size()) + 1);
  for (const auto& net : st.Networks) CheckNetwork(*net);
  for (const auto& c : st.Partitions)
    Check(c->dimen == st.CurrentNetwork->dimen && c->p.size() == static_cast<std::size_t>(c->dimen) + 1);
  for (const auto& v : st.Vectors)
    Check(v->dimen == st.CurrentNetwork->dimen && v->p.size() == static_cast<std::size_t>(v->dimen) + 1);
}

// One input's program: a fresh State over the answering platform, with
// `availBytes` of memory available and the session log going nowhere.
struct Session {
  explicit Session(std::uint64_t availBytes = std::uint64_t{8} << 20) {
    platform.memory.availPhys = availBytes;
    st.log.Assign("/dev/null");
  }
  AnsweringPlatform platform;
  vexal::State st{platform};
};

// Writes the current network as a file of the type, reads it again (it
// must be read as the format `kind`) and returns the network read.
inline const vexal::net1& WriteAndReadBack(vexal::State& st, int type, std::string_view name,
                                           int kind) {
  const std::string file =
      "/tmp/vexal-fuzz-" + std::to_string(::getpid()) + "-" + std::string(name);
  Check(vexal::WriteNetworkFile(st, *st.CurrentNetwork, file, type));
  const std::size_t networks = st.Networks.size();
  int kindRead = 0;
  std::int32_t firstMode = 0;
  const bool again = vexal::ReadNetworkFile(st, file, kindRead, firstMode);
  std::remove(file.c_str());
  Check(again && kindRead == kind && st.Networks.size() == networks + 1);
  CheckNetwork(*st.CurrentNetwork);
  return *st.CurrentNetwork;
}

// A label as a file of the encoding gives it back: a UTF-8 file, read as it
// stands, holds a line break as a blank.
inline std::string LabelAsWritten(std::string label, bool utf8) {
  if (utf8)
    for (char& c : label)
      if (c == '\r' || c == '\n') c = ' ';
  return label;
}

// Every vertex of `read` has the label of the same vertex of `written`, as
// the file that it was read from holds it.
inline void CheckSameLabels(const vexal::net1& written, const vexal::net1& read, bool utf8) {
  if (!written.HasVertexData() || !read.HasVertexData()) return;
  Check(written.dimen == read.dimen);
  for (int v = 1; v <= written.dimen; ++v)
    Check(read.vd[v].id == LabelAsWritten(written.vd[v].id, utf8));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the network as a native file of the type, reads that and writes
// what was read again: the same labels, and the same network file, byte for
// byte.
inline void CheckStableNativeFile(vexal::State& st, const vexal::net1& net, int type) {
  const std::string base = "/tmp/vexal-fuzz-" + std::to_string(::getpid()) + "-stable";
  const std::string ext(vexal::NetworkFileExtension(type));
  const std::string first = base + "1" + ext, second = base + "2" + ext;
  Check(vexal::WriteNetworkFile(st, net, first, type));
  int kind = 0;
  std::int32_t firstMode = 0;
  const bool again = vexal::ReadNetworkFile(st, first, kind, firstMode);
  Check(again && kind == vexal::kNativeNetwork);
  CheckNetwork(*st.CurrentNetwork);
  // Without "Read - Save vertices labels?" no labels are written.
  if (st.options.ReadSaveVertexLabels) CheckSameLabels(net, *st.CurrentNetwork, st.options.SaveUnicode);
  Check(vexal::WriteNetworkFile(st, *st.CurrentNetwork, second, type));
  const bool same = ReadBytes(first) == ReadBytes(second);
  std::remove(first.c_str());
  std::remove(second.c_str());
  Check(same);
}

}  // namespace fuzzcheck
