// Randomly corrupted copies of the network fixtures through the reader: it
// must never crash, hang or read out of bounds (the sanitizer build runs
// this), and every read either makes one sound network or leaves the State as
// it was. An input on which the fuzzer finds a fault goes under
// data/netread/found/, which this test reads with the other fixtures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "files/netread.h"
#include "platform/scripted.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every line lies within 1..n, the ring of all lines holds each line once,
// and the vertex rings hold every end once.
void ExpectSound(const net1& net, const std::string& input) {
  const std::size_t count = net.LineCount();
  std::size_t seen = 0, ends = 0;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    ++seen;
    ASSERT_LE(seen, count) << input;
    ASSERT_GE(r.i(), 1) << input;
    ASSERT_LE(r.j(), net.dimen) << input;
    ASSERT_LE(r.i(), r.j()) << input;
    ends += r.loop() ? 1 : 2;
  });
  EXPECT_EQ(seen, count) << input;
  std::size_t inRings = 0;
  for (int v = 1; v <= net.dimen && inRings <= ends; ++v)
    ForEachLineAtVertex(net, v, ModeAll, [&](linesp) { ++inRings; });
  EXPECT_EQ(inRings, ends) << input;
}

std::string Mutate(std::string bytes, std::mt19937& rng) {
  static const std::vector<std::string> tokens = {
      "\n", "\r\n", " ", "  ", "\t", "*", "%", ":", "\"", "'", "-", ".", "0", "1", "9",
      "*Vertices 7", "*Vertices 3 2", "*Vertices 7 9", "*Arcs", "*Edges :2 \"x\"",
      "*Matrix :3 \"m\" w",
      "*Arcslist", "*Edgeslist", "*Network n", "*Partition p", "99999999999", "2147483647",
      "65536:", "-1", "1e999", "nan", "0.5.5", "&#", "&#99999999;", "&#55357;&#56832;",
      "\xEF\xBB\xBF", "\xC3", "\xff", std::string(1, '\0'), "DL", ";", "0 HEAD", "x.mol"};
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    const std::size_t size = bytes.size();
    const std::size_t at = size == 0 ? 0 : rng() % (size + 1);
    switch (rng() % 7) {
      case 0:  // flip a bit
        if (at < size) bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
        break;
      case 1:  // any byte
        if (at < size) bytes[at] = static_cast<char>(rng() % 256);
        break;
      case 2:
      case 3:  // a token of the format, or a hostile one
        bytes.insert(at, tokens[rng() % tokens.size()]);
        break;
      case 4:  // delete a range
        if (at < size) bytes.erase(at, 1 + rng() % 16);
        break;
      case 5:  // repeat a range
        if (at < size) bytes.insert(at, bytes.substr(at, 1 + rng() % 40));
        break;
      case 6:  // cut the input
        bytes.resize(at);
        break;
    }
  }
  return bytes;
}

TEST(NetReadCorrupt, CorruptedInputsNeverCrash) {
  std::vector<std::pair<std::string, std::string>> seeds;  // name, bytes
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VEXAL_TEST_DATA) / "netread"))
    if (e.is_regular_file()) seeds.emplace_back(e.path().filename().string(), ReadBytes(e.path()));
  ASSERT_GE(seeds.size(), 5u);

  std::string pattern = (fs::temp_directory_path() / "vexal-corrupt-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;

  ScriptedPlatform platform;
  // A small memory, so that a corrupted vertex count is refused quickly.
  platform.memory.totalPhys = std::uint64_t{1} << 30;
  platform.memory.availPhys = std::uint64_t{16} << 20;
  State st(platform);
  ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  int kind = 0;
  std::int32_t m = 0;
  ASSERT_TRUE(ReadNetworkFromMemory(st, "*Vertices 2\n", "loaded", kind, m));

  // The fixtures themselves first (the found ones among them), then corrupted copies.
  std::mt19937 rng(20261212);
  const int kCases = 4000;
  int read = 0;
  const int fixtures = static_cast<int>(seeds.size());
  for (int c = -fixtures; c < kCases; ++c) {
    const auto& [name, seed] = seeds[static_cast<std::size_t>((c + fixtures) % fixtures)];
    const std::string input = c < 0 ? seed : Mutate(seed, rng);
    const std::string label = name + " case " + std::to_string(c) + ": " +
                              ::testing::PrintToString(input.substr(0, 300));
    net1* const current = st.CurrentNetwork;
    const std::int32_t counter = st.NetworkCounter;
    const std::size_t networks = st.Networks.size();
    const bool ok = ReadNetworkFromMemory(st, input, "case", kind, m);
    EXPECT_FALSE(platform.busy) << label;
    if (ok) {
      ++read;
      ASSERT_EQ(st.Networks.size(), networks + 1) << label;
      ASSERT_EQ(st.CurrentNetwork, st.Networks.back().get()) << label;
      ExpectSound(*st.CurrentNetwork, label);
      // Back to the state before, so that memory stays small.
      st.Networks.pop_back();
      st.CurrentNetwork = current;
      st.NetworkCounter = counter;
    } else {
      ASSERT_EQ(st.Networks.size(), networks) << label;
      ASSERT_EQ(st.CurrentNetwork, current) << label;
      ASSERT_EQ(st.NetworkCounter, counter) << label;
    }
    if (c % 200 == 0) {
      st.report.Clear();
      platform.messages.clear();
    }
  }
  // Both roads are taken often.
  EXPECT_GT(read, kCases / 10);
  EXPECT_LT(read, kCases * 9 / 10);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vexal
