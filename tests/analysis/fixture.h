// A state over a scripted platform with small networks built line by line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "platform/scripted.h"

namespace vexal {

// Writes the script to `file` and runs it with /usr/bin/python3; its
// standard output (empty when it could not be started).
std::string RunPythonScript(const std::string& file, const char* script);

class AnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() /
          ("vexal-analysis-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    CreateSessionLogFile(st, dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A new current network of n vertices; dimen2 for 2-mode.
  net1& Net(int n, int dimen2 = 0) {
    net1* net = st.NewEmptyNetwork(n, dimen2);
    net->vsebina = std::to_string(net->oznaka_tabele) + ". test (" + std::to_string(n) + ")";
    return *net;
  }
  // A new current cluster of these members, in this ring order.
  skupina& Cluster(std::initializer_list<int> members);
  static void Arc(net1& g, int a, int b, double v = 1) { AddLine(g, a, b, 1, 1, v, false, {}, 0); }
  static void Edge(net1& g, int a, int b, double v = 1) { AddLine(g, a, b, 1, 1, v, true, {}, 0); }
  // Makes m random lines among n vertices, about edgeShare in a hundred of
  // them edges (loops and multiple lines as they come).
  static std::function<void(net1&, std::mt19937&)> RandomLineMaker(int n, int m, int edgeShare) {
    return [=](net1& g, std::mt19937& rng) {
      for (int k = 0; k < m; ++k) {
        const int a = static_cast<int>(rng() % n) + 1, b = static_cast<int>(rng() % n) + 1;
        AddLine(g, a, b, 1, 1, 1, static_cast<int>(rng() % 100) < edgeShare, {}, 0);
      }
    };
  }

  // The session-log lines written so far after the header.
  std::vector<std::string> LogLines() const;
  // The report lines since `from`.
  std::vector<std::string> Report(std::size_t from = 0) const {
    const auto& l = st.report.Lines();
    return std::vector<std::string>(l.begin() + static_cast<long>(std::min(from, l.size())), l.end());
  }
  bool ReportHas(const std::string& text) const {
    for (const auto& l : st.report.Lines())
      if (l == text) return true;
    return false;
  }
  // The snapshots out of and into every vertex that BuildOutInAdjacency
  // makes in one pass are the ones BuildAdjacency makes apart.
  static void ExpectOutInSnapshotsAsApart(const net1& g);
  // No "nan" or "inf" anywhere in the report or the log.
  void ExpectNoNanInf() const;

  ScriptedPlatform p;
  State st{p};
  std::filesystem::path dir;
};

}  // namespace vexal
