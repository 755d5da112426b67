// A fresh state in a temporary working folder with its own session log, and
// small helpers shared by the tests of partitions and permutations.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "objects/partitions.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal::testing_partitions {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// The values 1..n of an object.
inline std::vector<std::int32_t> Values(const clu1& c) {
  return std::vector<std::int32_t>(c.p.begin() + 1, c.p.begin() + 1 + c.dimen);
}

// Runs a shell command and returns what it printed; `ok` false when it could
// not be run or failed.
inline std::string RunCommand(const std::string& command, bool& ok) {
  std::string out;
  std::FILE* f = popen(command.c_str(), "r");
  if (f == nullptr) {
    ok = false;
    return out;
  }
  char buf[4096];
  std::size_t k;
  while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, k);
  ok = pclose(f) == 0;
  return out;
}

class PartitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexal-partitions-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
    headerLines = LogLines().size();
  }
  void TearDown() override { fs::remove_all(dir); }

  // The session-log lines written since the test began.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(st.log.FileName()));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> NewLogLines() const {
    std::vector<std::string> all = LogLines();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(headerLines), all.end());
  }
  // Command lines only (no "Msg ..." lines of the bracket).
  std::vector<std::string> CommandLogLines() const {
    std::vector<std::string> out;
    for (const std::string& l : NewLogLines())
      if (l.rfind("Msg ", 0) != 0) out.push_back(l);
    return out;
  }

  clu1* Make(std::initializer_list<std::int32_t> values, bool partition = true) {
    return Make(std::vector<std::int32_t>(values), partition);
  }
  clu1* Make(const std::vector<std::int32_t>& values, bool partition = true) {
    clu1* c = NewPartition(st, static_cast<int>(values.size()), partition);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    SetObjectTitle(*c, partition ? "test partition" : "test permutation");
    return c;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
  ScriptedPlatform platform;
  State st{platform};
  std::size_t headerLines = 0;
};

}  // namespace vexal::testing_partitions
