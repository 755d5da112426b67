// A state with a small drawn network in a fresh folder, and helpers to run
// Ghostscript on the pictures the tests write.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "export/export.h"
#include "platform/scripted.h"

namespace vexal::testing_export {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The standard output of a command (its errors dropped; empty when it could
// not run).
inline std::string CommandOutput(const std::string& cmd) {
  std::string out;
  FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline bool HaveGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// A rendered picture: RGB pixels, row 0 at the top.
struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Dark(int x, int y) const;  // any channel below 100
  unsigned char R(int x, int y) const { return rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
  unsigned char G(int x, int y) const { return rgb[3 * (static_cast<std::size_t>(y) * width + x) + 1]; }
  unsigned char B(int x, int y) const { return rgb[3 * (static_cast<std::size_t>(y) * width + x) + 2]; }
};

// Renders the file with Ghostscript to a PPM at 72 dpi (one pixel per point)
// and returns its stderr (empty when all went well). `eps` crops to the
// bounding box. For PS files without prolog, `prolog` is run first.
std::string RenderWithGhostscript(const fs::path& file, const fs::path& work, Png& out, bool eps = true,
                                  const fs::path& prolog = {});

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vexal_export_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    st.WorkingDirectory = dir.string();
    ASSERT_TRUE(CreateSessionLogFile(st, dir.string()));
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  std::string Log() { return ReadAll(st.log.FileName()); }
  // A file of the test's folder with its line ends read as "\n".
  std::string ReadText(const fs::path& p) {
    std::string t = ReadAll(p);
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    return t;
  }
  // The inputs of a writer whose file is `name` in the test's folder.
  template <class In>
  In Named(const std::string& name) {
    In in;
    in.FileName = (dir / name).string();
    return in;
  }
  // n vertices at the given layout positions.
  net1* Net(std::initializer_list<std::pair<double, double>> pos) {
    net1* net = st.NewNetwork(static_cast<int>(pos.size()), 0);
    int v = 1;
    for (auto [x, y] : pos) {
      net->vd[v].x = x;
      net->vd[v].y = y;
      net->vd[v].id = "v" + std::to_string(v);
      ++v;
    }
    return net;
  }
  ExportInputs Inputs(const std::string& name, int mode = 3) {
    ExportInputs in = EpsExportInputs(st, (dir / name).string(), mode, 500, 500);
    return in;
  }

  ScriptedPlatform p;
  State st{p};
  fs::path dir;
};

}  // namespace vexal::testing_export
