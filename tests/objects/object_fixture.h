// A test state for the object commands: a scripted platform, a fresh
// temporary folder as working directory with the session log in it, and
// small helpers to write fixture files and read back logs and files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "objects/clusters.h"
#include "core/intlists.h"
#include "objects/objectio.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/vectors.h"
#include "platform/scripted.h"

namespace vexal::objtest {

namespace fs = std::filesystem;

// Declaration order matters in this fixture: the platform is built before the state that takes it,
// and the constructor body runs when both exist. The destructor body runs before any member is
// destroyed, so the folder is removed while the state is still alive.
class ObjectTest : public ::testing::Test {
 protected:
  ObjectTest() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folder.
    dir_ = fs::temp_directory_path() /
           ("vexal_obj_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    fs::create_directories(dir_);
    st.WorkingDirectory = dir_.string();
    CreateSessionLogFile(st, dir_.string());
    // Creating the log already writes lines to it. Their count is kept so that Logged() can start
    // behind them, which is why this must follow CreateSessionLogFile and come before any command.
    headerLines_ = ReadLines(st.log.FileName()).size();
  }
  ~ObjectTest() override {
    std::error_code ec;
    // The error_code overload is used because an exception must not leave a destructor.
    fs::remove_all(dir_, ec);
  }

  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string f = File(name);
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
  static std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    TextReader r;
    // A file that cannot be opened reads as no lines, the same as an empty one.
    if (!r.Open(file)) return lines;
    std::string line;
    while (r.ReadLine(line)) lines.push_back(line);
    return lines;
  }
  // The session-log lines written since the test began, without the
  // "Msg <title>" lines of the command bracket.
  std::vector<std::string> Logged() const {
    std::vector<std::string> all = ReadLines(st.log.FileName()), out;
    for (std::size_t i = headerLines_; i < all.size(); ++i)
      if (all[i].rfind("Msg ", 0) != 0) out.push_back(all[i]);
    return out;
  }
  std::vector<std::string> Messages() const { return platform.MessageTexts(); }

  // Vectors, partitions and clusters from values.
  vec* MakeVec(const std::vector<double>& values) {
    vec* v = NewVector(st, static_cast<int>(values.size()));
    // Values live in places 1..n and place 0 is not filled from the list, hence the offset of one
    // in this and the next two helpers.
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    // The title carries the object's own number and size: number 1 with three values gives "1.
    // test (3)".
    v->vsebina = std::to_string(v->oznaka_tabele) + ". test (" + std::to_string(v->dimen) + ")";
    return v;
  }
  clu1* MakePart(const std::vector<std::int32_t>& values) {
    clu1* c = MakePartition(st, static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = std::to_string(c->oznaka_tabele) + ". part (" + std::to_string(c->dimen) + ")";
    return c;
  }
  clu1* MakePerm(const std::vector<std::int32_t>& values) {
    clu1* c = MakePermutation(st, static_cast<int>(values.size()));
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = std::to_string(c->oznaka_tabele) + ". perm (" + std::to_string(c->dimen) + ")";
    return c;
  }
  skupina* MakeCluster(const std::vector<std::int32_t>& members) {
    skupina* c = NewCluster(st);
    for (std::int32_t v : members) AddToRing(c->k, v);
    // The size is set by hand to the count of values passed in.
    c->dimen = static_cast<std::int32_t>(members.size());
    c->vsebina = std::to_string(c->oznaka_tabele) + ". cls (" + std::to_string(c->dimen) + ")";
    return c;
  }

  ScriptedPlatform platform;
  State st{platform};

 private:
  fs::path dir_;
  std::size_t headerLines_ = 0;
};

// Values 1..n of an object as a plain list.
template <class T>
std::vector<T> ValuesOf(const std::vector<T>& p, int n) {
  // Needs n + 1 entries in the list: {0, 4, 5} with n = 2 gives {4, 5}.
  return std::vector<T>(p.begin() + 1, p.begin() + 1 + n);
}

// Lists a circular chain from the element after the tail round to the tail itself, so a ring 1, 2,
// 3 with tail 3 gives {1, 2, 3}. A null tail is the empty ring. The test for the end comes after
// the push, so a single element that points to itself is listed once.
inline std::vector<std::int32_t> RingValues(const stacktype* tail) {
  std::vector<std::int32_t> out;
  if (tail == nullptr) return out;
  const stacktype* x = tail->nasl;
  for (;;) {
    out.push_back(x->id);
    if (x == tail) break;
    x = x->nasl;
  }
  return out;
}

}  // namespace vexal::objtest
