/*
 * Helpers that the analysis tests share: they fill clusters, run Python scripts, compare adjacency
 * snapshots and read back what a command wrote. The log is read from its file on each call, so a
 * test sees the lines written up to then. The check for bad numbers goes over the report, that log
 * and the result slots together.
 */
#include "fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <utility>

#include "analysis/adjacency.h"
#include "core/intlists.h"
#include "objects/clusters.h"

namespace vexal {

std::string RunPythonScript(const std::string& file, const char* script) {
  FILE* f = std::fopen(file.c_str(), "w");
  if (f == nullptr) return {};
  std::fputs(script, f);
  // Closing flushes the text, so Python finds the whole script when it starts.
  std::fclose(f);
  FILE* pipe = popen(("/usr/bin/python3 " + file + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return {};
  char buf[1 << 16];
  std::string all;
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) all += buf;
  pclose(pipe);
  return all;
}

void AnalysisTest::ExpectOutInSnapshotsAsApart(const net1& g) {
  Adjacency out, in, outApart, inApart;
  BuildOutInAdjacency(g, out, in);
  BuildAdjacency(g, ModeOutput, WalkOrder::Any, outApart);
  BuildAdjacency(g, ModeInput, WalkOrder::Any, inApart);
  for (auto [one, apart] : {std::pair{&out, &outApart}, std::pair{&in, &inApart}}) {
    EXPECT_EQ(one->start, apart->start);
    // The form with four iterators also fails when the lengths differ.
    EXPECT_TRUE(std::equal(one->adj.begin(), one->adj.end(), apart->adj.begin(), apart->adj.end()));
  }
}

skupina& AnalysisTest::Cluster(std::initializer_list<int> members) {
  skupina* c = NewCluster(st);
  for (int v : members) AddToRing(c->k, v);
  // Counts the members as listed, even those that are not vertices: {4, 9, 2} gives 3.
  c->dimen = static_cast<std::int32_t>(members.size());
  return *c;
}

std::vector<std::string> AnalysisTest::LogLines() const {
  std::ifstream in(st.log.FileName());
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the '\n', so a line ended by "\r\n" would keep its '\r' and fail exact
    // comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// A number written as "Nan", "+Inf" or "-Inf" (a word of its own).
static bool HasNanInf(const std::string& s) {
  static const std::regex number(R"((^|[^A-Za-z])([+-]?[Ii][Nn][Ff]|[Nn][Aa][Nn])([^A-Za-z]|$))");
  return std::regex_search(s, number);
}

void AnalysisTest::ExpectNoNanInf() const {
  for (const auto& l : st.report.Lines()) {
    EXPECT_FALSE(HasNanInf(l)) << l;
  }
  for (const auto& l : LogLines()) EXPECT_FALSE(HasNanInf(l)) << l;
  for (double x : st.CommandResults) EXPECT_TRUE(std::isfinite(x));
}

}  // namespace vexal
